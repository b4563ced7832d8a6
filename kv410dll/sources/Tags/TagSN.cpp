/*
 * Fills mybytes with as many 0x1E bytes as the count between the keywords says, once the shared
 * reader has accepted it.
 */
#include "Tags/TagSN.h"

#include <climits>
#include <cstring>

#include "Tags/ArgumentoNumerico.h"

namespace {
const char* const SRC = "sources/Tags/TagSN";

// A negative count sends nothing; the whole run has to fit the output buffer.
const RegrasArgumento kArgumento = {
    SRC, 4, "</sn>", INT_MIN, ProtocolGeneric::TAM_BYTES,
    "Tag_sn: Não há dados em SetBytes.",
    "Tag_sn: Parâmetro inválido",
    LogLevel::ERROR, "Tag_sn: Digite um valor menor.",
    "Tag_sn: Digite um valor menor."};
}  // namespace

TagSN::TagSN() { definirTags("<sn>", 4, "</sn>", 5); }

char* TagSN::getBytes() {
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_sn: Iniciando getBytes()");
  openLen = 4;
  closeLen = 5;
  const ArgumentoNumerico a = lerArgumentoNumerico(ptAux, kArgumento);
  if (a.recusa) return recusar(a.recusa);
  // Zero and negative counts pass the reader's lower limit and end here as an empty answer.
  size = a.valor > 0 ? a.valor : 0;
  // No 0x00 follows the run, so a count of exactly TAM_BYTES still fits.
  memset(mybytes, 0x1E, static_cast<size_t>(size));
  // The digits are consumed with the keyword: <sn>12</sn> gives 4 + 2 = 6.
  openLen += a.comprimento;
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_sn: Retornando mybytes");
  return mybytes;
}

char* TagSN::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(TagSN)
