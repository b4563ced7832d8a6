#pragma once
#include "Protocol/ProtocolGeneric.h"

// <e></e>: double width (ESC ! 0x20), closed by ESC ! 0.
class Expandido : public ProtocolGeneric {
 public:
  Expandido();
  char* getBytes() override;
  char* getBytes2() override;
};
