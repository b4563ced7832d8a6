#pragma once
#include "Protocol/ProtocolGeneric.h"

// <da></da>: double height (ESC ! 0x10), closed by ESC ! 0.
class DuplaAltura : public ProtocolGeneric {
 public:
  DuplaAltura();
  char* getBytes() override;
  char* getBytes2() override;
};
