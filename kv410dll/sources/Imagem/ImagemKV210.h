#pragma once
// Images as ESC * 33 bit-image bands of 24 rows, for the models that take no
// raster command.
#include "Imagem/Image.h"

// rows x columns of the image as bands (127 and below prints), with the zero
// padding on model type 1, in one send: 1 sent, 0 not, -27 no grey values.
int Imp_BMP(BMP bmp, int rows, int columns);

class ImagemKV210 {
 public:
  ImagemKV210() {}

  int KV210_SelectPDF_or_BMP(char* path);
  // Mode 0 dithers, mode 1 thresholds (127 and below prints). 1 sent, 0 not
  // sent, -1 no ".bmp" in the path, -8 not readable as a BMP, -27 another
  // mode or no grey values.
  int imprimeBitmap_210(char* path, int mode);
  // PDF documents as bands (ImagemKV210_PDF.cpp): 1 every page sent, 0 a
  // page not sent (the rest is dropped), -1 no ".pdf" in the path or the
  // document not converted (no page is sent then).
  int KV210_ImprimePDF(char* path);

  Image image;
};
