#pragma once
#include "Protocol/ProtocolGeneric.h"

// <ln></ln>: a dotted rule across the paper as a GS v 0 raster.
class Tagln : public ProtocolGeneric {
 public:
  Tagln();
  char* getBytes() override;
  char* getBytes2() override;
};
