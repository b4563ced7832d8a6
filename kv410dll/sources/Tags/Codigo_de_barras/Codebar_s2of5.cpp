#include "Tags/Codigo_de_barras/Codebar_s2of5.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Codigo_de_barras/Codebar_s2of5";
}

CodebarS2of5::CodebarS2of5() : conteudo(nullptr), tamConteudo(0) { definirTags("<s2of5>", 7, "</s2of5>", 8); }

char* CodebarS2of5::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Codebar S2of5: Iniciando");
  openLen = 7;
  closeLen = 8;
  conteudo = nullptr;
  tamConteudo = 0;
  memset(mybytes, 0, 15);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* CodebarS2of5::getBytes2() {
  mybytes[0] = 0;
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, " retornando tamanho = 0 e bytes = 0 .");
  return mybytes;
}

KV_DEFINE_TAG(CodebarS2of5)
