/*
 * Turns the generic bar code tag into EAN-13 through its table alone.
 */
#include "Tags/Codigo_de_barras/Codebar_ean13.h"

namespace {
// 12 or 13 characters, because the thirteenth is the check digit, which the printer works out when
// it is left off.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_ean13", "<ean13>", "</ean13>",
    20, 15, 12, 13, 0x43,
    "Codebar Ean13: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar Ean13: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::APOS_VERIFICAR, "Conteudo do codigo de barras armazenado.",
    "Codebar Ean13: Parâmetro inválido.",
    "Retornando bytes.",
    "retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarEan13::CodebarEan13() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarEan13)
