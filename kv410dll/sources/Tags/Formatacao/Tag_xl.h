#pragma once
#include "Protocol/ProtocolGeneric.h"

// <xl></xl>: large print: the double-width mode (ESC ! 0x20), closed by ESC ! 0.
class ExtraGrande : public ProtocolGeneric {
 public:
  ExtraGrande();
  char* getBytes() override;
  char* getBytes2() override;
};
