/*
 * The 9-character pair is a single keyword, answered through semSaida.
 */
#include "Tags/Tag_bm.h"

Tag_bm::Tag_bm() { definirTags("<bm></bm>", 9, "1", 0); }
char* Tag_bm::getBytes() { return semSaida(); }
char* Tag_bm::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_bm)
