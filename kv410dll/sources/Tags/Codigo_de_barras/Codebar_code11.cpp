#include "Tags/Codigo_de_barras/Codebar_code11.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Codigo_de_barras/Codebar_code11";
}

CodebarCode11::CodebarCode11() { definirTags("<code11>", 8, "</code11>", 9); }

char* CodebarCode11::getBytes() {
  openLen = 8;
  closeLen = 9;
  memset(mybytes, 0, 5);
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Codebar code11: Coderregando os bytes à enviar.");
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Codebar code11: Retornando bytes.");
  return mybytes;
}

char* CodebarCode11::getBytes2() {
  openLen = 8;
  closeLen = 9;
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Codebar code11: Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(CodebarCode11)
