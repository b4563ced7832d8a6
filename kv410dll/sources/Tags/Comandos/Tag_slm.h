#pragma once
#include "Protocol/ProtocolGeneric.h"

// <slm>N</slm>: print and feed N motion units, ESC J n (N from 1 to 255).
class Tag_slm : public ProtocolTagGeneric {
 public:
  Tag_slm();
  char* getBytes() override;
  char* getBytes2() override;
};

