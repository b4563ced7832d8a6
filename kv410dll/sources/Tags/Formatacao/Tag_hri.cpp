#include "Tags/Formatacao/Tag_hri.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_hri";
}

iHoraAtual::iHoraAtual() { definirTags("<hri></hri>", 11, "1", 0); }

char* iHoraAtual::getBytes() {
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

char* iHoraAtual::getBytes2() {
  openLen = 11;
  closeLen = 0;
  semSaida();
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(iHoraAtual)
