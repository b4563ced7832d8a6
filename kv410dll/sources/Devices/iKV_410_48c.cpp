#include "Devices/iKV_410_48c.h"

iKV_410_48c::iKV_410_48c() : ModeloBase({4, 64, "<ln></ln>", "\x1D\x49\x43", "_OMBRA75", "\x1B\x74\x10", "KV-410", Imagens::PB}) {}

// The serial number query is not sent to this model: it has none to give,
// so the answer is an empty text rather than whatever the buffer held.
int iKV_410_48c::getNumberSerial(char* out) {
  if (out) out[0] = '\0';
  return 1;
}
