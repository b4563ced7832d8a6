/*
 * Supplies only a parameter table; the Codabar tag's behaviour comes from CodebarGeneric, which
 * receives that table in the constructor.
 */
#include "Tags/Codigo_de_barras/Codebar_codabar.h"

namespace {
// Values are positional, so their order must follow Parametros. 0x47 is 71, the GS k symbology
// byte.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_codabar", "<codabar>", "</codabar>",
    260, 257, 1, 255, 0x47,
    "Codebar Codabar: Iniciando", nullptr,
    "Codebar Codabar: Limpar posições da memória OK.",
    "Codebar Codabar: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::AO_LOCALIZAR, "Codebar Codabar: Conteudo do codigo de barras armazenado.",
    "Codebar Codabar: Parâmetro inválido.",
    "Codebar Codabar: Retornando bytes.",
    "Codebar Codabar: Retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarCodabar::CodebarCodabar() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarCodabar)
