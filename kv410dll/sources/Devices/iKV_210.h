/*
 * Declares a ModeloBase model that adds only its own constructor.
 */
#pragma once
#include "Devices/ModeloBase.h"

class iKV_210 : public ModeloBase {
 public:
  iKV_210();
};
