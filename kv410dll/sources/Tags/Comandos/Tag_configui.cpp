/*
 * Sets the keywords and lengths, and leaves both answers to semSaida.
 */
#include "Tags/Comandos/Tag_configui.h"

Tag_configui::Tag_configui() { definirTags("<confgui>", 9, "</confgui>", 10); }
char* Tag_configui::getBytes() { return semSaida(); }
char* Tag_configui::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_configui)
