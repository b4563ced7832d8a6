#pragma once
#include "Protocol/ProtocolGeneric.h"

// <hri></hri>: recognised and removed, no output.
class iHoraAtual : public ProtocolGeneric {
 public:
  iHoraAtual();
  char* getBytes() override;
  char* getBytes2() override;
};
