#pragma once
#include "Protocol/ProtocolGeneric.h"

// <cespl>N</cespl>: line spacing ESC 3 n (N from 1 to 255; halved on model types 1 and 2).
class Tag_cespl : public ProtocolTagGeneric {
 public:
  Tag_cespl();
  char* getBytes() override;
  char* getBytes2() override;
};
