#include "Tags/Formatacao/Tag_dti.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_dti";
}

iDataAtual::iDataAtual() { definirTags("<dti></dti>", 11, "1", 0); }

char* iDataAtual::getBytes() {
  openLen = 11;
  closeLen = 0;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* iDataAtual::getBytes2() {
  openLen = 11;
  closeLen = 0;
  semSaida();
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(iDataAtual)
