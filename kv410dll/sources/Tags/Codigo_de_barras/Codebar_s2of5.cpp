/*
 * Consists of data for CodebarSemSaida, which provides all of the tag's behaviour.
 */
#include "Tags/Codigo_de_barras/Codebar_s2of5.h"

namespace {
// Keyword lengths 7 and 8 follow the texts beside them and must stay in step.
const CodebarSemSaida::Parametros kS2of5 = {
    "<s2of5>", 7, "</s2of5>", 8, "sources/Tags/Codigo_de_barras/Codebar_s2of5", 15,
    {{LogLevel::DEBUG, "Codebar S2of5: Iniciando"},
     {LogLevel::DEBUG, "Limpar posições da memória OK."},
     {LogLevel::DEBUG, "Retornando bytes."}},
    {LogLevel::DEBUG, " retornando tamanho = 0 e bytes = 0 ."},
    false};
}

CodebarS2of5::CodebarS2of5() : CodebarSemSaida(kS2of5) {}

KV_DEFINE_TAG(CodebarS2of5)
