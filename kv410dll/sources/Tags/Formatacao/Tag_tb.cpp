#include "Tags/Formatacao/Tag_tb.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_tb";
}

Tabulacao::Tabulacao() { definirTags("<tb>", 4, "</tb>", 5); }

char* Tabulacao::getBytes() {
  openLen = 4;
  closeLen = 5;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x09", 1);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Tabulacao::getBytes2() {
  openLen = 4;
  closeLen = 5;
  semSaida();
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(Tabulacao)
