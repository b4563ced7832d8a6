/*
 * Declares a ModeloBase model with its own serial number answer.
 */
#pragma once
#include "Devices/ModeloBase.h"

class iKV_410_48c : public ModeloBase {
 public:
  iKV_410_48c();
  int getNumberSerial(char* out) override;
};
