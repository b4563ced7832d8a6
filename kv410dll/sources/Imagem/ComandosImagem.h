#pragma once
// The image commands, each built in one place. A command takes the image's
// size and a test that says whether dot (x, y) prints, so each caller keeps
// its own dark test (below 127, or 127 and below) and its own grey source.
#include <cstdint>
#include <string>

#include "Imagem/BMP.h"

namespace ComandoImagem {

// Grey value of a pixel, summed in this order in doubles: 0 black, 255 white.
inline double luminancia(const RGBApixel& p) { return (0.299 * p.red + 0.587 * p.green) + 0.114 * p.blue; }

template <class Saida>
void byte(Saida& out, unsigned v) {
  out.push_back(static_cast<typename Saida::value_type>(v & 0xFF));
}

// GS 8 L fn 112: store a w x h monochrome graphic in the print buffer. The
// width goes out rounded up to a multiple of 8; the added dots are white.
template <class Saida, class Escuro>
void armazenarGrafico(Saida& out, int w, int h, Escuro escuro) {
  const uint32_t w8 = (static_cast<uint32_t>(w) + 7) / 8 * 8;
  const uint32_t k = w8 * static_cast<uint32_t>(h) / 8 + 10;
  for (unsigned v : {0x1Du, 0x38u, 0x4Cu}) byte(out, v);
  for (int i = 0; i < 4; ++i) byte(out, k >> (8 * i));
  for (unsigned v : {0x30u, 0x70u, 0x30u, 0x01u, 0x01u, 0x31u}) byte(out, v);
  byte(out, w8 % 256);
  byte(out, w8 / 256);
  byte(out, static_cast<unsigned>(h) % 256);
  byte(out, static_cast<unsigned>(h) / 256);
  for (int y = 0; y < h; ++y) {
    for (int g = 0; g < w; g += 8) {
      unsigned b = 0;
      for (int j = 0; j < 8 && g + j < w; ++j)
        if (escuro(g + j, y)) b |= 0x80u >> j;
      byte(out, b);
    }
  }
}

// GS ( L fn 2: print the graphic held in the print buffer.
template <class Saida>
void imprimirGrafico(Saida& out) {
  for (unsigned v : {0x1Du, 0x28u, 0x4Cu, 0x02u, 0x00u, 0x30u, 0x02u}) byte(out, v);
}

// ESC * 33 bands of 24 rows over `linhas` x `colunas` dots, each band ended
// by LF; rows past `linhas` are white. No width limit.
template <class Saida, class Escuro>
void bandas(Saida& out, int linhas, int colunas, Escuro escuro) {
  for (int b = 0; b < linhas; b += 24) {
    for (unsigned v : {0x1Bu, 0x2Au, 0x21u}) byte(out, v);
    byte(out, static_cast<unsigned>(colunas) % 256);
    byte(out, (static_cast<unsigned>(colunas) / 256) % 256);
    for (int x = 0; x < colunas; ++x) {
      for (int j = 0; j < 3; ++j) {
        unsigned v = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int y = b + 8 * j + bit;
          if (y < linhas && escuro(x, y)) v |= 0x80u >> bit;
        }
        byte(out, v);
      }
    }
    byte(out, 0x0A);
  }
}

// The zero bytes the band printers take after the last band.
inline int64_t preenchimentoBandas(int linhas, int colunas) {
  const int64_t n = int64_t(linhas) * colunas - 3 * int64_t(colunas) * ((linhas + 23) / 24);
  return n > 0 ? n : 0;
}

// FS q 1: define stored bit image 1 of w x h dots, column by column in bands
// of 8 rows, the width and height given in units of 8 dots.
template <class Saida, class Escuro>
void imagemGuardada(Saida& out, int w, int h, Escuro escuro) {
  const unsigned x = (static_cast<unsigned>(w) + 7) / 8, y = (static_cast<unsigned>(h) + 7) / 8;
  for (unsigned v : {0x1Cu, 0x71u, 0x01u}) byte(out, v);
  byte(out, x % 256);
  byte(out, x / 256);
  byte(out, y % 256);
  byte(out, y / 256);
  for (int c = 0; c < w; ++c) {
    for (unsigned b = 0; b < y; ++b) {
      unsigned v = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int row = static_cast<int>(8 * b) + bit;
        if (row < h && escuro(c, row)) v |= 0x80u >> bit;
      }
      byte(out, v);
    }
  }
  for (uint64_t i = uint64_t(8 * x - static_cast<unsigned>(w)) * y; i > 0; --i) byte(out, 0);
}

}  // namespace ComandoImagem
