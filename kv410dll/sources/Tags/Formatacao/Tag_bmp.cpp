#include "Tags/Formatacao/Tag_bmp.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_bmp";
}

NvBitmap::NvBitmap() { definirTags("<bmp></bmp>", 11, "1", 0); }

char* NvBitmap::getBytes() {
  openLen = 11;
  closeLen = 0;
  memset(mybytes, 0, 5);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Carregando os bytes à enviar.");
  responder("\x1C\x70\x01\x00", 4);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* NvBitmap::getBytes2() {
  openLen = 11;
  closeLen = 0;
  semSaida();
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(NvBitmap)
