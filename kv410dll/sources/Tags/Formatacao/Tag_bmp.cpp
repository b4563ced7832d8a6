/*
 * One 11-character keyword holds the whole pair, so only the opening answer carries bytes.
 */
#include "Tags/Formatacao/Tag_bmp.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_bmp", "<bmp></bmp>", 11, "1", 0,
                              {"\x1C\x70\x01\x00", 4}, {nullptr, 0}, {nullptr, 0}, false};
}

NvBitmap::NvBitmap() : TagFixa(FORMA) {}

KV_DEFINE_TAG(NvBitmap)
