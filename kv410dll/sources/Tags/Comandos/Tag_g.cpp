/*
 * Answers with a fixed command, its length explicit because it contains a zero.
 */
#include "Tags/Comandos/Tag_g.h"

Tag_g::Tag_g() { definirTags("<g></g>", 8, "1", 0); }
char* Tag_g::getBytes() { return responder("\x1B\x70\x00\x96\xFF", 5); }
char* Tag_g::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_g)
