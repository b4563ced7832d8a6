#pragma once
#include "Protocol/ProtocolGeneric.h"

// <n></n>: every print mode off (ESC ! 0), both keywords.
class Normal : public ProtocolGeneric {
 public:
  Normal();
  char* getBytes() override;
  char* getBytes2() override;
};
