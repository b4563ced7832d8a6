/*
 * Formats the local date from Seams::wallTime into mybytes for the opening keyword and leaves the
 * closing one to semSaida.
 */
#include "Tags/Tag_dt.h"

#include <cstring>
#include <ctime>

#include "Utils/Seams.h"

namespace {
const char* const SRC = "sources/Tags/Tag_dt";
}

DataAtual::DataAtual() { definirTags("<dt>", 4, "</dt>", 5); }

char* DataAtual::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Iniciando");
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Struct e vetor OK.");
  time_t agora = Seams::wallTime();
  struct tm local;
  char data[12] = {0};
  size_t n = 0;
  if (localtime_r(&agora, &local)) n = strftime(data, sizeof data, "%d/%m/%y", &local);
  // Zero means either that localtime_r failed or that strftime gave no text, so one test covers
  // both.
  if (n == 0) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Não foi possivel verificar a data no sistema.");
    return recusar(TagErro::GENERICO);
  }
  // Eight characters and their terminator; size counts the 0x00 too, so it is part of the answer.
  memcpy(mybytes, data, 9);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Bytes Ok.");
  size = 9;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* DataAtual::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(DataAtual)
