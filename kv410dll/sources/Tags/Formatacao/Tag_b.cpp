/*
 * Gives TagFixa ESC E 1 and ESC E 0; skipline changes nothing here.
 */
#include "Tags/Formatacao/Tag_b.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_b", "<b>", 3, "</b>", 4,
                              {"\x1B\x45\x01", 3}, {nullptr, 0}, {"\x1B\x45\x00", 3}, false};
}

Negrito::Negrito() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Negrito)
