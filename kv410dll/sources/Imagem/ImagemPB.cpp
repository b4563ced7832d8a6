#include "Imagem/ImagemPB.h"

#include <vector>

ImagemPB::ImagemPB() {}
ImagemPB::~ImagemPB() {}

std::string ImagemPB::DrawHorizontalLine(unsigned start, unsigned end, unsigned rows) {
  const unsigned area = 2048;
  const unsigned k = (end + 7) / 8;  // bytes per row
  if (k == 0) return std::string();
  std::vector<unsigned char> bits(area, 0);
  unsigned desenhadas = 0;
  while (desenhadas < rows && (desenhadas + 1) * k <= area - 1) {
    unsigned r = desenhadas;
    for (unsigned i = start; i < end; ++i) {
      if ((i % 2) == (r % 2)) bits[r * k + i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    ++desenhadas;
  }
  if (desenhadas == 0) return std::string();
  std::string cmd = {'\x1D', '\x76', '\x30', '\x00'};
  cmd += static_cast<char>(k % 256);
  cmd += static_cast<char>(k / 256);
  cmd += static_cast<char>(desenhadas % 256);
  cmd += static_cast<char>(desenhadas / 256);
  cmd.append(reinterpret_cast<const char*>(bits.data()), desenhadas * k);
  return cmd;
}
