#include "Tags/Codigo_de_barras/Codebar_msi.h"

namespace {
const char* const SRC = "sources/Tags/Codigo_de_barras/Codebar_msi";
}

CodebarMsi::CodebarMsi() { definirTags("<msi>", 5, "</msi>", 6); }

char* CodebarMsi::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Codebar Msi: Iniciando..");
  openLen = 5;
  closeLen = 6;
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* CodebarMsi::getBytes2() {
  openLen = 5;
  closeLen = 6;
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "Retornando bytes.");
  return mybytes;
}

KV_DEFINE_TAG(CodebarMsi)
