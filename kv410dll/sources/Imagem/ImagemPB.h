#pragma once
// Black-and-white image printing.
#include <string>

class ImagemPB {
 public:
  ImagemPB();
  ~ImagemPB();

  // A dotted rule as one GS v 0 raster command: dots start..end-1 of each row,
  // alternate dots black, each row offset by one dot from the last. Rows are
  // drawn while they fit a 2,047-byte area; empty when none fits.
  std::string DrawHorizontalLine(unsigned start, unsigned end, unsigned rows);

  // Used by the printer models (defined in ImagemPB_Modelos.cpp until image
  // printing is built).
  int SelectPDF_or_BMP(char* path);
  int iImprime_WindowsMode(char* path);
  int Down_Bitmap(char* path, int mode);
  int imprime_BitMap_Memoria();
};
