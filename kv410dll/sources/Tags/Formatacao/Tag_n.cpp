/*
 * Both keywords send the same bytes, so closing does not restore an earlier style.
 */
#include "Tags/Formatacao/Tag_n.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_n", "<n>", 3, "</n>", 4,
                              {"\x1B\x21\x00", 3}, {nullptr, 0}, {"\x1B\x21\x00", 3}, false};
}

Normal::Normal() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Normal)
