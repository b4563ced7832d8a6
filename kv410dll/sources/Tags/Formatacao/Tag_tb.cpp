/*
 * The opening sends one 0x09; the null closing answer takes TagFixa's semSaida path.
 */
#include "Tags/Formatacao/Tag_tb.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_tb", "<tb>", 4, "</tb>", 5,
                              {"\x09", 1}, {nullptr, 0}, {nullptr, 0}, false};
}

Tabulacao::Tabulacao() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Tabulacao)
