/*
 * Supplies the constants for type 0 and answers the serial number request through ConsultaStatus,
 * which gets the caller's buffer.
 */
#include "Devices/iKV_410.h"

#include "Status/ConsultaStatus.h"
#include "Utils/Log.h"

iKV_410::iKV_410() : ModeloBase({0, 56, "\n<ln></ln>", "\x1D\x49\x43", "KV-410", "\x1B\x74\x10", "KV-410", Imagens::PB}) {}

int iKV_410::getNumberSerial(char* out) {
  log(LogLevel::INFO, "sources/Devices/iKV_410", "getNumberSerial", __LINE__, "iKV_410::getNumberSerial");
  ConsultaStatus status;
  return status.Consulta_NSerie(out);
}
