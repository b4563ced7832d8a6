/*
 * Configures CodebarGeneric for EAN-8 and adds no logic of its own.
 */
#include "Tags/Codigo_de_barras/Codebar_ean8.h"

namespace {
// The limits 7 and 8 allow data with or without the final check digit; 0x44 is 68 in the GS k
// numbering.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_ean8", "<ean8>", "</ean8>",
    15, 10, 7, 8, 0x44,
    "Codebar Ean8: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar Ean8: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::AO_LOCALIZAR, "Codebar Ean8: Conteudo do codigo de barras armazenado.",
    "Codebar Ean8: Parâmetro inválido.",
    "Codebar Ean8: Retornando bytes.",
    "Codebar Ean8: retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarEan8::CodebarEan8() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarEan8)
