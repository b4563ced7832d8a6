/*
 * Gives TagFixa the ESC ! pair; closing also ends a double height still on.
 */
#include "Tags/Formatacao/Tag_e.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_e", "<e>", 3, "</e>", 4,
                              {"\x1B\x21\x20", 3}, {nullptr, 0}, {"\x1B\x21\x00", 3}, false};
}

Expandido::Expandido() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Expandido)
