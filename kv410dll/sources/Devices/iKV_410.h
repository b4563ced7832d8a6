/*
 * Declares a ModeloBase model that overrides only the serial number query.
 */
#pragma once
#include "Devices/ModeloBase.h"

class iKV_410 : public ModeloBase {
 public:
  iKV_410();
  int getNumberSerial(char* out) override;
};
