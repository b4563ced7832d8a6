#pragma once
#include "Protocol/ProtocolGeneric.h"

// <g></g>: cash drawer pulse ESC p 0 150 255; the pair and the one character
// after it are consumed.
class Tag_g : public ProtocolGeneric {
 public:
  Tag_g();
  char* getBytes() override;
  char* getBytes2() override;
};
