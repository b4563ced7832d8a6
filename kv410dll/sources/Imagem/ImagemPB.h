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

  // Page-mode header printing (ImagemPB_Pagina.cpp), model type 0: a logo as
  // 24-dot bands, a text area of header markup, or both. Each sends what it
  // built in one write and answers 1 sent, 0 not sent, -99 a refused logo
  // path, -27 a logo that can't be read or converted or refused markup, -1 a
  // position or line count outside the page's 16-bit fields.
  int getCommand(char* text);
  int PrintTextMode(char* text, int x, int lines);
  int PrintLogoMode(char* path);
  int PrintLogo_text(char* path, char* text, int lines);
  static const int MAX_X_TEXTO = 65535 - 13;
  static const int MAX_LINHAS_TEXTO = 65535 / 48;

 private:
  bool areaValida(int x, int lines);
  bool textoDaPagina(const char* text, const char* funcao);
  int enviarPagina();
  std::string pagina_;  // the page-mode bytes being built
};
