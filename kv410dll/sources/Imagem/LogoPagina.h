#pragma once
// The header logo in page mode, shared by the receipt header tag and the
// page-mode header operations: the file checks with their messages, the
// dithered dots and the bands, each band in a page-mode area of its own.
#include <string>

#include "Imagem/BMP.h"
#include "Imagem/Image.h"

namespace LogoPagina {

// The texts that differ between the two callers.
struct Mensagens {
  const char* fonte;
  const char* funcao;
  const char* caminhoInvalido;  // the file is not a readable BMP
  const char* falhaCarga;       // reading it again failed
};

// Checks the path (".bmp", a readable BMP), reads it into bmp and dithers it
// to 0 and 255 into *pontos (indexed column, then row; owned by image).
// 0 when done, else -99 for a refused path or -27 for an image that can't be
// read or converted, after logging why.
int carregar(Image& image, char* path, const Mensagens& m, BMP& bmp, double*** pontos);

// ESC W: a page-mode area, each value two bytes, low byte first.
void area(std::string& out, long x, long y, long dx, long dy);

// One page-mode band per 24 rows, top first: ESC L, the area at x 0, y (which
// grows by `passo` a band), the image's width and full height, ESC * 33 with
// three bytes a column; an LF after each band when asked. A dot prints at
// grey value 127 and below; rows past the image are white.
void bandas(std::string& out, double** pontos, int w, int h, int passo, bool lf);

}  // namespace LogoPagina
