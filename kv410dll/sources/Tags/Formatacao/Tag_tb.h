#pragma once
#include "Protocol/ProtocolGeneric.h"

// <tb></tb>: horizontal tab; the closing keyword sends nothing.
class Tabulacao : public ProtocolGeneric {
 public:
  Tabulacao();
  char* getBytes() override;
  char* getBytes2() override;
};
