#pragma once
#include "Protocol/ProtocolGeneric.h"

// <ce></ce>: centred text; the closing keyword returns to left alignment.
class Centralizar : public ProtocolTagGeneric {
 public:
  Centralizar();
  char* getBytes() override;
  char* getBytes2() override;
};
