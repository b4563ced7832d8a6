/*
 * Gives TagFixa the right-alignment bytes; with skipline on, the opening answer begins with a line
 * feed.
 */
#include "Tags/Formatacao/Tag_ad.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_ad", "<ad>", 4, "</ad>", 5,
                              {"\x1B\x61\x02", 3}, {"\x0A\x1B\x61\x02", 4}, {"\x0A\x1B\x61\x00", 4}, false};
}

AlinharDireita::AlinharDireita() : TagFixa(FORMA) {}

KV_DEFINE_TAG(AlinharDireita)
