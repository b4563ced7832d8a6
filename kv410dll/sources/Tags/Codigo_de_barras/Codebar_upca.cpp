/*
 * Makes a UPC-A tag out of CodebarGeneric by parameters alone.
 */
#include "Tags/Codigo_de_barras/Codebar_upca.h"

namespace {
// Eleven digits leave the check digit to the printer, twelve include it. 0x41 is 65, the GS k
// type.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_upca", "<upc-a>", "</upc-a>",
    20, 15, 11, 12, 0x41,
    "Codebar Upca: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar Upca: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::NUNCA, nullptr,
    "Codebar Upca: Parâmetro inválido.",
    "Codebar Upca: Retornando bytes.",
    "Codebar Upca: retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarUpca::CodebarUpca() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarUpca)
