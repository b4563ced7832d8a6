/*
 * Declares a ModeloBase model that overrides only cheque printing.
 */
#pragma once
#include "Devices/ModeloBase.h"

class iHRD : public ModeloBase {
 public:
  iHRD();
  int ImprimirCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) override;
};
