/*
 * Sets up the Code 93 tag purely as data for CodebarGeneric, with no method overridden.
 */
#include "Tags/Codigo_de_barras/Codebar_code93.h"

namespace {
// 1 and 255 bound the content length, and 0x48 is 72, the symbology byte that makes this Code 93.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_code93", "<code93>", "</code93>",
    260, 257, 1, 255, 0x48,
    "Codebar Code93: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar Code93: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::AO_LOCALIZAR, "Codebar Code93: Conteudo do codigo de barras armazenado.",
    "Codebar Code93: Parâmetro inválido.",
    "Codebar Code93: Retornando bytes.",
    "Codebar Code93: Retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarCode93::CodebarCode93() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarCode93)
