/*
 * Supplies the constants for type 3 and replaces the base's fixed cheque answer with real printing
 * through Cheque.
 */
#include "Devices/iHRD.h"

#include "Cheque/Cheque.h"

iHRD::iHRD() : ModeloBase({3, 56, "<tc>-</tc>", "\x1D\x49\x01", "(", "\x1B\x74\x08", "KV-960", Imagens::KV210}) {}

int iHRD::ImprimirCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) {
  Cheque cheque;
  return cheque.Imprime_Cheque(layout, valor, favorecido, cidade, data, rodape);
}
