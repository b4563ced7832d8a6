#pragma once
#include "Protocol/ProtocolGeneric.h"

// <sp>N</sp>: N spaces; the closing keyword sends one 0x00.
class Tag_sp : public ProtocolTagGeneric {
 public:
  Tag_sp();
  char* getBytes() override;
  char* getBytes2() override;
};
