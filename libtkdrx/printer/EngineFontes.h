#pragma once
// The engine's built-in font descriptors and code pages. The cell sizes and
// baselines are fixed here; the glyph pixels are filled by the font tables.
#include <cstdint>

namespace Tarvik {
namespace Printer {

struct Glifo {
  unsigned avanco = 0;            // dots the character advances
  unsigned linhas = 0;            // rows of bitmap
  unsigned topo = 0;              // first bitmap row from the cell top
  const uint8_t* dados = nullptr; // rows of (avanco + 7) / 8 bytes, LSB = leftmost dot
};

struct DescritorFonte {
  const uint8_t* bitmap;
  unsigned largura;
  unsigned altura;
  unsigned linhaBase;
  unsigned numeroGlifos;
  unsigned espacoExtra;
  Glifo glifos[384];
  Glifo usuario[96];  // user-defined characters for codes 32-127
};

// Font by the font bits of a text mode word (0-7); fonts 0/1 and 2/3 share
// one descriptor, and so their user characters.
DescritorFonte& fonteEmbutida(unsigned indice);

struct PaginaCodigo {
  int numero;           // n of ESC t n
  int chave;            // code-page key of the generator
  const uint8_t* mapa;  // 128 entries: glyph index - 128 for codes 128-255
};

// The five code pages; null when n names none.
const PaginaCodigo* paginaCodigoPorNumero(int numero);

}  // namespace Printer
}  // namespace Tarvik
