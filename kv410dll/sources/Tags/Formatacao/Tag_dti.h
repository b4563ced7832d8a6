#pragma once
#include "Protocol/ProtocolGeneric.h"

// <dti></dti>: recognised and removed, no output.
class iDataAtual : public ProtocolGeneric {
 public:
  iDataAtual();
  char* getBytes() override;
  char* getBytes2() override;
};
