/*
 * The 7-character pair is one keyword whose opening answer is a single 0x0A.
 */
#include "Tags/Formatacao/Tag_l.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_l", "<l></l>", 7, "1", 0,
                              {"\x0A", 1}, {nullptr, 0}, {nullptr, 0}, false};
}

PularUmaLinha::PularUmaLinha() : TagFixa(FORMA) {}

KV_DEFINE_TAG(PularUmaLinha)
