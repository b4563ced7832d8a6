/*
 * Gives CodebarGeneric what it needs for Interleaved 2 of 5, and nothing more.
 */
#include "Tags/Codigo_de_barras/Codebar_itf.h"

namespace {
// The keywords say i2of5 while the class says Itf; markup must use the former. 0x46 is 70.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_itf", "<i2of5>", "</i2of5>",
    260, 257, 1, 255, 0x46,
    "Codebar ITF: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar ift: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::AO_LOCALIZAR, "Conteudo do codigo de barras armazenado.",
    "Parâmetro inválido.",
    "Retornando bytes.",
    "retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarItf::CodebarItf() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarItf)
