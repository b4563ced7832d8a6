#include "Tags/Formatacao/Tag_l.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_l";
}

PularUmaLinha::PularUmaLinha() { definirTags("<l></l>", 7, "1", 0); }

char* PularUmaLinha::getBytes() {
  openLen = 7;
  closeLen = 0;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x0A", 1);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* PularUmaLinha::getBytes2() {
  openLen = 7;
  closeLen = 0;
  semSaida();
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(PularUmaLinha)
