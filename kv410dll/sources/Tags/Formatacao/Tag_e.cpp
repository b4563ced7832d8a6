#include "Tags/Formatacao/Tag_e.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_e";
}

Expandido::Expandido() { definirTags("<e>", 3, "</e>", 4); }

char* Expandido::getBytes() {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x1B\x21\x20", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Expandido::getBytes2() {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Limpar posições da memória OK.");
  responder("\x1B\x21\x00", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(Expandido)
