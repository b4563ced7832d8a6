#pragma once
#include "Protocol/ProtocolGeneric.h"

// <a></a>: recognised and removed, no output.
class Tag_a : public ProtocolGeneric {
 public:
  Tag_a();
  char* getBytes() override;
  char* getBytes2() override;
};
