/*
 * Copies the local time with its 0x00 into mybytes, and refuses when conversion or formatting
 * yields nothing.
 */
#include "Tags/Tag_hr.h"

#include <cstring>
#include <ctime>

#include "Utils/Seams.h"

HAtual::HAtual() { definirTags("<hr>", 4, "</hr>", 5); }

char* HAtual::getBytes() {
  time_t agora = Seams::wallTime();
  struct tm local;
  char hora[20] = {0};
  size_t n = 0;
  if (localtime_r(&agora, &local)) n = strftime(hora, sizeof hora, "%T", &local);
  if (n == 0) return recusar(TagErro::GENERICO);
  // %T gives 8 characters, so n + 1 is 9, matching size.
  memcpy(mybytes, hora, n + 1);
  size = 9;
  return mybytes;
}

char* HAtual::getBytes2() {
  memset(mybytes, 0, 4);
  size = 1;
  return mybytes;
}

KV_DEFINE_TAG(HAtual)
