/*
 * Defines a tag entirely by the data that it passes to CodebarSemSaida.
 */
#include "Tags/Codigo_de_barras/Codebar_msi.h"

namespace {
// 5 and 6 count the keywords' characters, angle brackets included.
const CodebarSemSaida::Parametros kMsi = {
    "<msi>", 5, "</msi>", 6, "sources/Tags/Codigo_de_barras/Codebar_msi", 0,
    {{LogLevel::DEBUG, "Codebar Msi: Iniciando.."}, {LogLevel::DEBUG, "Retornando bytes."}, {LogLevel::DEBUG, nullptr}},
    {LogLevel::DEBUG, "Retornando bytes."},
    true};
}

CodebarMsi::CodebarMsi() : CodebarSemSaida(kMsi) {}

KV_DEFINE_TAG(CodebarMsi)
