#include "Tags/Formatacao/Tag_ce.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_ce";
}

Centralizar::Centralizar() { definirTags("<ce>", 4, "</ce>", 5); }

char* Centralizar::getBytes() {
  openLen = 4;
  closeLen = 5;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  if (skipline)
    responder("\x0A\x1B\x61\x31", 4);
  else
    responder("\x1B\x61\x01", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Centralizar::getBytes2() {
  openLen = 4;
  closeLen = 5;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Alocação de memória OK.");
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Limpar posições da memória OK.");
  responder("\x0A\x1B\x61\x00", 4);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(Centralizar)
