#pragma once
#include "Protocol/ProtocolGeneric.h"

// <ad></ad>: right-aligned text; the closing keyword returns to left alignment.
class AlinharDireita : public ProtocolTagGeneric {
 public:
  AlinharDireita();
  char* getBytes() override;
  char* getBytes2() override;
};
