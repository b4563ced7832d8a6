/*
 * Feeds paper by a number given in the markup. lerArgumentoNumerico reads and checks it under the
 * rules in kArgumento, and getBytes only wraps the result in a command.
 */
#include "Tags/Comandos/Tag_slm.h"

#include <string>

#include "Tags/ArgumentoNumerico.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_slm";

// ESC J takes one byte: a count outside it would wrap into another feed.
const RegrasArgumento kArgumento = {
    SRC, 5, "</slm>", 1, 255,
    "Tag_slm: Não há dados em SetBytes.",
    "Tag_slm: Parâmetro inválido.",
    LogLevel::DEBUG, "Tag_slm: Parâmetro inválido.",
    "Tag_slm: Digite um valor menor."};
}  // namespace

Tag_slm::Tag_slm() { definirTags("<slm>", 5, "</slm>", 6); }

char* Tag_slm::getBytes() {
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__, "Tag_slm: Iniciando getBytes()");
  openLen = 5;
  closeLen = 6;
  const ArgumentoNumerico a = lerArgumentoNumerico(ptAux, kArgumento);
  // A non-zero recusa carries the error kind and is passed on unchanged.
  if (a.recusa) return recusar(a.recusa);
  mybytes[0] = 0x1B;
  mybytes[1] = 0x4A;
  // The cast keeps the bit pattern: 200 goes out as 0xC8.
  mybytes[2] = static_cast<char>(a.valor);
  // For "<slm>30</slm>" openLen becomes 7, taking in the digits.
  openLen += a.comprimento;
  size = 3;
  logTag(LogLevel::INFO, SRC, "getBytes", __LINE__,
         ("Tag_slm: Avanço de " + std::to_string(a.valor) + " unidades.").c_str());
  return mybytes;
}

char* Tag_slm::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_slm)
