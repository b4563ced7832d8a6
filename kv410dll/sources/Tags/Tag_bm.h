#pragma once
#include "Protocol/ProtocolGeneric.h"

// <bm></bm>: the pair is recognised and removed, no output.
class Tag_bm : public ProtocolGeneric {
 public:
  Tag_bm();
  char* getBytes() override;
  char* getBytes2() override;
};
