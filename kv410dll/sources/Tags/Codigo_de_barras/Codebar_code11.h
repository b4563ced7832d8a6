#pragma once
#include "Protocol/ProtocolGeneric.h"

// <code11>: a keyword the printers have no command for. Both
// keywords answer nothing; the characters between them print as text.
class CodebarCode11 : public ProtocolTagGeneric {
 public:
  CodebarCode11();
  char* getBytes() override;
  char* getBytes2() override;
};
