#include "Tags/Formatacao/Tag_da.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_da";
}

DuplaAltura::DuplaAltura() { definirTags("<da>", 4, "</da>", 5); }

char* DuplaAltura::getBytes() {
  openLen = 4;
  closeLen = 5;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x1B\x21\x10", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* DuplaAltura::getBytes2() {
  openLen = 4;
  closeLen = 5;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Limpar posições da memória OK.");
  responder("\x1B\x21\x00", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(DuplaAltura)
