#pragma once
#include "Protocol/ProtocolGeneric.h"

// <hr></hr>: the local time as hh:mm:ss and a 0x00; the closing keyword sends a 0x00.
class HAtual : public ProtocolGeneric {
 public:
  HAtual();
  char* getBytes() override;
  char* getBytes2() override;
};
