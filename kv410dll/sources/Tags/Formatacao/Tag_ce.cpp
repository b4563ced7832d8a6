/*
 * Gives TagFixa the centring bytes; the skipline form adds a line feed and selects centring with
 * ASCII '1' (0x31).
 */
#include "Tags/Formatacao/Tag_ce.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_ce", "<ce>", 4, "</ce>", 5,
                              {"\x1B\x61\x01", 3}, {"\x0A\x1B\x61\x31", 4}, {"\x0A\x1B\x61\x00", 4}, true};
}

Centralizar::Centralizar() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Centralizar)
