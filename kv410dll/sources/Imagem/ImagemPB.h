#pragma once
// Black-and-white image printing: GS v 0 raster images, GS 8 L graphics and
// the image stored in the printer (FS q / FS p).
#include <functional>
#include <string>
#include <vector>

#include "Imagem/BMP.h"
#include "Imagem/Image.h"

// GS v 0 mode byte m: normal, double width, double height, quadruple.
enum BitImageMode : unsigned char { BITIMAGE_NORMAL = 0, BITIMAGE_DOUBLE_WIDTH, BITIMAGE_DOUBLE_HEIGHT, BITIMAGE_QUADRUPLE };

// Grey values, column first then row; the holder owns them.
using MatrizCinza = std::vector<std::vector<double>>;

// GS v 0 of heightDots rows of (widthDots + 7) / 8 bytes each from data; empty
// for a mode above 3. On model type 2, which takes at most 1,279 rows a
// command, a taller image goes out as successive commands.
std::string PrintRasterBitImage(BitImageMode mode, unsigned widthDots, unsigned heightDots, const void* data);
// Raster rows of the image (dark below 127) at the model's width: rounded up
// to a multiple of 8 (the added columns repeat the last one), at most 512
// dots, 568 on model type 2. out is padded with white rows to a multiple of 8.
void getRasterBitImage(unsigned& width, unsigned& height, std::string& out, BMP bmp);
std::string PrintRasterBitImage(BMP bmp);

// Reads every page of a PDF document, the last one without the white rows
// at its bottom, and hands each to `pagina` in order. False when the
// document is not converted, a page is not read or `pagina` answers false.
bool lerPaginasPDF(char* path, const std::function<bool(BMP&)>& pagina);

class ImagemPB {
 public:
  ImagemPB();
  ~ImagemPB();

  // A dotted rule as one GS v 0 raster command: dots start..end-1 of each row,
  // alternate dots black, each row offset by one dot from the last. Rows are
  // drawn while they fit a 2,047-byte area; empty when none fits.
  std::string DrawHorizontalLine(unsigned start, unsigned end, unsigned rows);

  // Plain grey values of the image; empty when the memory can't be had.
  MatrizCinza GetBytesBMP(BMP bmp);
  // The GS v 0 command of a BMP file; empty when it can't be printed.
  std::string iImprime_tag_Imbp(char* path);

  // Results: 1 sent, 0 not sent, -1 no ".bmp" in the path (or too tall to
  // store), -8 not readable as a BMP (or too large to store), -27 no grey
  // values.
  int SelectPDF_or_BMP(char* path);
  int iImprime_WindowsMode(char* path);
  int Down_Bitmap(char* path, int mode);
  int imprime_BitMap_Memoria();
  int imprimeBitmap(char* path);

  // PDF documents as raster (ImagemPB_PDF.cpp): 1 every page sent, 0 a page
  // not sent, -1 no ".pdf" in the path, -8 the document not converted (no
  // page is sent then). A cut follows every page when GUILHOTINA_PDF is "1".
  int ImprimePDF(char* path);
  // Rows down to the last one that holds a dark dot; 0 for a white image.
  int Cut_Image(BMP bmp);

  std::vector<unsigned char> commandBytes;
  Image image;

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
