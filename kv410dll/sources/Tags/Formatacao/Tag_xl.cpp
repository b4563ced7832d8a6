/*
 * Carries the same command bytes as <e>, so the two differ only in keywords and log source.
 */
#include "Tags/Formatacao/Tag_xl.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_xl", "<xl>", 4, "</xl>", 5,
                              {"\x1B\x21\x20", 3}, {nullptr, 0}, {"\x1B\x21\x00", 3}, false};
}

ExtraGrande::ExtraGrande() : TagFixa(FORMA) {}

KV_DEFINE_TAG(ExtraGrande)
