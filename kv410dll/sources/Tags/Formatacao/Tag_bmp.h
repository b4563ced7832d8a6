#pragma once
#include "Protocol/ProtocolGeneric.h"

// <bmp></bmp>: print stored bit image 1 (FS p 1 0).
class NvBitmap : public ProtocolGeneric {
 public:
  NvBitmap();
  char* getBytes() override;
  char* getBytes2() override;
};
