#pragma once
#include "Protocol/ProtocolGeneric.h"

// <gui></gui>: partial cut; <gui>T</gui>: total cut. Both reset the printer
// first; the closing keyword restores the code page when it is automatic.
class Tag_gui : public ProtocolTagGeneric {
 public:
  Tag_gui();
  char* getBytes() override;
  char* getBytes2() override;

  char proximos[10];  // the 9 characters after "<gui>"
};
