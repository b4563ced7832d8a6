/*
 * Reads the number between the keywords and answers with a three-byte feed command. It scans the
 * argument itself, and refuses a missing, overlong or out-of-range one before any command byte is
 * written.
 */
#include "Tags/Tag_sl.h"

#include <cstring>

namespace {
const char* const SRC = "sources/Tags/Tag_sl";
}

EnterCustom::EnterCustom() : argLen(0) { definirTags("<sl>", 4, "</sl>", 5); }

char* EnterCustom::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Iniciando");
  openLen = 4;
  closeLen = 5;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Alocação de memória OK.");
  memset(mybytes, 0, 20);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  // The scan only increments this member, so it has to start from 0 on each call.
  argLen = 0;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Não há dados em SetBytes");
    return recusar(TagErro::GENERICO);
  }
  const char* arg = ptAux + 4;
  // With a closing keyword known to exist, the scan below can't run past the end of the text.
  if (!strstr(arg, "</sl>")) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sl: Digite um valor menor ou menos numeros.");
    return recusar(TagErro::INVALIDO);
  }
  bool achou = false;
  // j stops at 9, so an argument has at most 9 characters, and a number that long still fits an
  // int.
  for (int j = 0; j < 10; ++j) {
    if (strncmp(arg + j, "</sl>", 5) == 0) {
      achou = true;
      break;
    }
    ++argLen;
  }
  if (!achou) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sl: Digite um valor menor ou menos numeros.");
    return recusar(TagErro::INVALIDO);
  }
  int n = lerNumero(arg);
  if (n < 1 || n > 255) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_sl: Parâmetro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  mybytes[0] = 0x1B;
  mybytes[1] = 0x64;
  mybytes[2] = static_cast<char>(n);
  // For <sl>12</sl> argLen is 2 and openLen becomes 6, taking the digits in with the keyword.
  openLen += argLen;
  size = 3;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* EnterCustom::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(EnterCustom)
