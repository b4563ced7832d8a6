/*
 * Feeds Code 39's keywords, limits and log texts to CodebarGeneric, which does the work.
 */
#include "Tags/Codigo_de_barras/Codebar_code39.h"

namespace {
// 255 is the largest count one byte can hold. NUNCA comes with no stored-content text, hence the
// nullptr.
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_code39", "<code39>", "</code39>",
    260, 257, 1, 255, 0x45,
    "Codebar Code39: Iniciando", nullptr,
    "Limpar posições da memória OK.",
    "Codebar Code39: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::NUNCA, nullptr,
    "Codebar Code39: Parâmetro inválido.",
    "Codebar Code39: Retornando bytes.",
    "Codebar Code39: Retornando tamanho = 0 e bytes = 0 .",
};
}  // namespace

CodebarCode39::CodebarCode39() : CodebarGeneric(PARAMETROS) {}

KV_DEFINE_TAG(CodebarCode39)
