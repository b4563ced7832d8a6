#pragma once
#include "Protocol/ProtocolGeneric.h"

// <msi>: no printer output; the content prints as text.
class CodebarMsi : public ProtocolTagGeneric {
 public:
  CodebarMsi();
  char* getBytes() override;
  char* getBytes2() override;
};
