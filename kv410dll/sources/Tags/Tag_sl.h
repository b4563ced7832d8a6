#pragma once
#include "Protocol/ProtocolGeneric.h"

// <sl>N</sl>: ESC d N, print and feed N lines (1..255).
class EnterCustom : public ProtocolTagGeneric {
 public:
  EnterCustom();
  char* getBytes() override;
  char* getBytes2() override;

  int argLen;
};
