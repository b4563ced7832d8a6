/*
 * Gives TagFixa ESC - 1 and ESC - 0, with the extra allocation log line at closing.
 */
#include "Tags/Formatacao/Tag_s.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_s", "<s>", 3, "</s>", 4,
                              {"\x1B\x2D\x01", 3}, {nullptr, 0}, {"\x1B\x2D\x00", 3}, true};
}

Sublinhar::Sublinhar() : TagFixa(FORMA) {}

KV_DEFINE_TAG(Sublinhar)
