#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <bmp></bmp>: print stored bit image 1 (FS p 1 0).
class NvBitmap : public TagFixa {
 public:
  NvBitmap();
};
