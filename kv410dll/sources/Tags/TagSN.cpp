#include "Tags/TagSN.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/TagSN";
}

TagSN::TagSN() { definirTags("<sn>", 4, "</sn>", 5); }

char* TagSN::getBytes() {
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_sn: Iniciando getBytes()");
  openLen = 4;
  closeLen = 5;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sn: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* arg = ptAux + 4;
  int n = lerNumero(arg);
  if (n == 0) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag_sn: Parâmetro inválido");
    return recusar(TagErro::INVALIDO);
  }
  // The whole run has to fit the output buffer.
  if (n > TAM_BYTES) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sn: Digite um valor menor.");
    return recusar(TagErro::INVALIDO);
  }
  if (n > 0) {
    memset(mybytes, 0x1E, static_cast<size_t>(n));
    size = n;
  } else {
    size = 0;
  }
  int j = 0;
  bool achou = false;
  for (; j <= 255; ++j) {
    if (strncmp(arg + j, "</sn>", 5) == 0) {
      achou = true;
      break;
    }
    if (arg[j] == '\0') break;
  }
  if (!achou) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sn: Digite um valor menor.");
    return recusar(TagErro::INVALIDO);
  }
  openLen += j;
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_sn: Retornando mybytes");
  return mybytes;
}

char* TagSN::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(TagSN)
