/*
 * Gives TagFixa the ESC ! pair; the closing 0 clears the other print modes too.
 */
#include "Tags/Formatacao/Tag_da.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_da", "<da>", 4, "</da>", 5,
                              {"\x1B\x21\x10", 3}, {nullptr, 0}, {"\x1B\x21\x00", 3}, false};
}

DuplaAltura::DuplaAltura() : TagFixa(FORMA) {}

KV_DEFINE_TAG(DuplaAltura)
