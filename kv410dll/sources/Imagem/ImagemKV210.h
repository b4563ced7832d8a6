#pragma once
#include "Imagem/Image.h"

class ImagemKV210 : public Image {
 public:
  ImagemKV210() {}

  int KV210_SelectPDF_or_BMP(char* path);
  int imprimeBitmap_210(char* path, int n);
};
