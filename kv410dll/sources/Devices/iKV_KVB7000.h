/*
 * Declares a ModeloBase model that adds only its own constructor.
 */
#pragma once
#include "Devices/ModeloBase.h"

class iKV_KVB7000 : public ModeloBase {
 public:
  iKV_KVB7000();
};
