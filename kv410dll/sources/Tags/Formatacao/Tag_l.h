#pragma once
#include "Protocol/ProtocolGeneric.h"

// <l></l>: one line feed.
class PularUmaLinha : public ProtocolGeneric {
 public:
  PularUmaLinha();
  char* getBytes() override;
  char* getBytes2() override;
};
