/*
 * Both keywords answer through semSaida, without reading any argument between them.
 */
#include "Tags/Tag_a.h"

Tag_a::Tag_a() { definirTags("<a>", 3, "</a>", 4); }
char* Tag_a::getBytes() { return semSaida(); }
char* Tag_a::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_a)
