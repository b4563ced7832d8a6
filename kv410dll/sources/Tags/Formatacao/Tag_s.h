#pragma once
#include "Protocol/ProtocolGeneric.h"

// <s></s>: underline on and off (ESC - n).
class Sublinhar : public ProtocolGeneric {
 public:
  Sublinhar();
  char* getBytes() override;
  char* getBytes2() override;
};
