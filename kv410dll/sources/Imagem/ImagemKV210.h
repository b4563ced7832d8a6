#pragma once
// Images as ESC * 33 bit-image bands of 24 rows, for the models that take no
// raster command.
#include "Imagem/Image.h"

class ImagemKV210 {
 public:
  ImagemKV210() {}

  int KV210_SelectPDF_or_BMP(char* path);
  // Mode 0 dithers, mode 1 thresholds (127 and below prints). 1 sent, 0 not
  // sent, -1 no ".bmp" in the path, -8 not readable as a BMP, -27 another
  // mode or no grey values.
  int imprimeBitmap_210(char* path, int mode);

  Image image;
};
