#pragma once
#include "Imagem/Image.h"

class ImagemColor : public Image {
 public:
  ImagemColor() {}
  ~ImagemColor() override {}

  int imprimeBitmapColor(char* path);
};
