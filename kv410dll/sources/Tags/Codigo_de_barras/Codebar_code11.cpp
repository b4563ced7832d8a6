/*
 * Describes a tag with no code of its own: kCode11 holds its data and CodebarSemSaida does the
 * work.
 */
#include "Tags/Codigo_de_barras/Codebar_code11.h"

namespace {
// 8 and 9 are the keyword lengths and must change with them.
const CodebarSemSaida::Parametros kCode11 = {
    "<code11>", 8, "</code11>", 9, "sources/Tags/Codigo_de_barras/Codebar_code11", 5,
    {{LogLevel::INFO, "Codebar code11: Coderregando os bytes à enviar."},
     {LogLevel::DEBUG, "Codebar code11: Retornando bytes."},
     {LogLevel::DEBUG, nullptr}},
    {LogLevel::DEBUG, "Codebar code11: Retornando bytes."},
    true};
}

CodebarCode11::CodebarCode11() : CodebarSemSaida(kCode11) {}

KV_DEFINE_TAG(CodebarCode11)
