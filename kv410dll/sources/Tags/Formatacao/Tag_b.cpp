#include "Tags/Formatacao/Tag_b.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_b";
}

Negrito::Negrito() { definirTags("<b>", 3, "</b>", 4); }

char* Negrito::getBytes() {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x1B\x45\x01", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Negrito::getBytes2() {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Limpar posições da memória OK.");
  responder("\x1B\x45\x00", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(Negrito)
