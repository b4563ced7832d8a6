/*
 * Turns the count between the keywords into that many spaces in mybytes; the shared argument
 * reader checks it against the limits in kArgumento.
 */
#include "Tags/Comandos/Tag_sp.h"

#include <climits>
#include <cstring>

#include "Tags/ArgumentoNumerico.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_sp";

// A negative count sends nothing; the spaces and the 0x00 behind them have to
// fit the output buffer.
const RegrasArgumento kArgumento = {
    SRC, 4, "</sp>", INT_MIN, ProtocolGeneric::TAM_BYTES - 1,
    "Tag_sp: Não há dados em SetBytes.",
    "Tag_sp: Parâmetro inválido.",
    LogLevel::ERROR, "Tag_sp: Digite um valor menor ou menos numeros.",
    "Tag_sp: Digite um valor menor ou menos numeros."};
}  // namespace

Tag_sp::Tag_sp() { definirTags("<sp>", 4, "</sp>", 5); }

char* Tag_sp::getBytes() {
  // Set again on each call, because the previous call added its argument's length to openLen.
  openLen = 4;
  closeLen = 5;
  const ArgumentoNumerico a = lerArgumentoNumerico(ptAux, kArgumento);
  if (a.recusa) return recusar(a.recusa);
  size = a.valor > 0 ? a.valor : 0;
  memset(mybytes, ' ', static_cast<size_t>(size));
  // Not counted in size: for N = 3 the buffer holds three spaces and a 0x00, and size is 3.
  mybytes[size] = 0;
  openLen += a.comprimento;
  return mybytes;
}

char* Tag_sp::getBytes2() {
  memset(mybytes, 0, 4);
  size = 1;
  return mybytes;
}

KV_DEFINE_TAG(Tag_sp)
