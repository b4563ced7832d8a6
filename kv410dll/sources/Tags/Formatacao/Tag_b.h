#pragma once
#include "Protocol/ProtocolGeneric.h"

// <b></b>: bold on and off (ESC E n).
class Negrito : public ProtocolGeneric {
 public:
  Negrito();
  char* getBytes() override;
  char* getBytes2() override;
};
