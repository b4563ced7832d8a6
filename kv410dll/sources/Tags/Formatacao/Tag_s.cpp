#include "Tags/Formatacao/Tag_s.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_s";
}

Sublinhar::Sublinhar() { definirTags("<s>", 3, "</s>", 4); }

char* Sublinhar::getBytes() {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x1B\x2D\x01", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Sublinhar::getBytes2() {
  openLen = 3;
  closeLen = 4;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Alocação de memória OK.");
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Limpar posições da memória OK.");
  responder("\x1B\x2D\x00", 3);
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(Sublinhar)
