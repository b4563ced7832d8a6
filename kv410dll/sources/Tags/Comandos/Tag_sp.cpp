#include "Tags/Comandos/Tag_sp.h"

#include <cstring>

#include "Tags/Comandos/Tag_slm.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_sp";
}

Tag_sp::Tag_sp() { definirTags("<sp>", 4, "</sp>", 5); }

char* Tag_sp::getBytes() {
  openLen = 4;
  closeLen = 5;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sp: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* arg = ptAux + 4;
  int n = lerNumero(arg);
  if (n == 0) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag_sp: Parâmetro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  // The spaces and the 0x00 behind them have to fit the output buffer.
  if (n > TAM_BYTES - 1) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sp: Digite um valor menor ou menos numeros.");
    return recusar(TagErro::INVALIDO);
  }
  if (n > 0) {
    memset(mybytes, ' ', static_cast<size_t>(n));
    mybytes[n] = 0;
  } else {
    mybytes[0] = 0;
  }
  int k = buscarFechamento(arg, "</sp>");
  if (k < 0) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sp: Digite um valor menor ou menos numeros.");
    return recusar(TagErro::INVALIDO);
  }
  openLen += k;
  size = n > 0 ? n : 0;
  return mybytes;
}

char* Tag_sp::getBytes2() {
  memset(mybytes, 0, 4);
  size = 1;
  return mybytes;
}

KV_DEFINE_TAG(Tag_sp)
