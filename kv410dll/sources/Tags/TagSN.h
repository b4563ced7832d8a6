#pragma once
#include "Protocol/ProtocolGeneric.h"

// <sn>N</sn>: N bytes 0x1E.
class TagSN : public ProtocolTagGeneric {
 public:
  TagSN();
  char* getBytes() override;
  char* getBytes2() override;
};
