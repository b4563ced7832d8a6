#include "Tags/Comandos/Tag_slm.h"

#include <cstring>
#include <string>

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_slm";
}

int buscarFechamento(const char* arg, const char* fechamento) {
  size_t n = strlen(fechamento);
  for (int k = 0; k <= 255; ++k) {
    if (strncmp(arg + k, fechamento, n) == 0) return k;
    if (arg[k] == '\0') break;
  }
  return -1;
}

Tag_slm::Tag_slm() { definirTags("<slm>", 5, "</slm>", 6); }

char* Tag_slm::getBytes() {
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_slm: Iniciando getBytes()");
  openLen = 5;
  closeLen = 6;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_slm: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* arg = ptAux + 5;
  int n = lerNumero(arg);
  // ESC J takes one byte: a count outside it would wrap into another feed.
  if (n <= 0 || n > 255) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag_slm: Parâmetro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  mybytes[0] = 0x1B;
  mybytes[1] = 0x4A;
  mybytes[2] = static_cast<char>(n);
  int k = buscarFechamento(arg, "</slm>");
  if (k < 0) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_slm: Digite um valor menor.");
    return recusar(TagErro::INVALIDO);
  }
  openLen += k;
  size = 3;
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__,
         ("Tag_slm: Avanço de " + std::to_string(n) + " unidades.").c_str());
  return mybytes;
}

char* Tag_slm::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_slm)
