#pragma once
// Prints a BMP file as a dithered GS 8 L graphic.
#include <vector>

#include "Imagem/Image.h"

class ImagemColor : public Image {
 public:
  ImagemColor() {}
  ~ImagemColor() override {}

  // 1 sent, 0 not sent (or nothing to send), -1 no ".bmp" in the path,
  // -8 the file can't be read as a BMP.
  int imprimeBitmapColor(char* path);

 private:
  std::vector<unsigned char> bytes_;
};
