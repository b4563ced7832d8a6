#pragma once
// Reads the page-mode logo back from printed bytes: bands of ESC L, an
// ESC W area and an ESC * 33 bit image, decoded into dots, so a test compares
// what reached the printer with the image it drew.
#include <cstdint>
#include <string>
#include <vector>

#include "support/ByteText.h"

namespace kvtest {

struct LogoLido {
  std::string erro;            // empty when the bands read well
  std::vector<long> ys;        // the area's y of each band
  int w = 0, h = 0;            // the width and the area height the bands give
  std::vector<bool> pontos;    // w x (24 x bands), row 0 the top one
  size_t fim = 0;              // the offset behind the last band
  bool at(int x, int y) const { return pontos[static_cast<size_t>(y) * w + x]; }
};

inline LogoLido lerBandasPagina(const Bytes& b, size_t pos, bool lf) {
  LogoLido l;
  auto u16 = [&](size_t at) { return static_cast<long>(b[at] | b[at + 1] << 8); };
  int banda = 0;
  while (pos + 17 <= b.size() && b[pos] == 0x1B && b[pos + 1] == 0x4C && b[pos + 2] == 0x1B && b[pos + 3] == 0x57) {
    if (u16(pos + 4) != 0) return l.erro = "area x not 0", l;
    const long y = u16(pos + 6), w = u16(pos + 8), h = u16(pos + 10);
    if (b[pos + 12] != 0x1B || b[pos + 13] != 0x2A || b[pos + 14] != 0x21) return l.erro = "no ESC * 33", l;
    if (u16(pos + 15) != w) return l.erro = "ESC * width differs from the area's", l;
    if (banda == 0) {
      l.w = static_cast<int>(w);
      l.h = static_cast<int>(h);
    } else if (w != l.w || h != l.h) {
      return l.erro = "bands of different sizes", l;
    }
    pos += 17;
    if (pos + 3 * static_cast<size_t>(w) + (lf ? 1 : 0) > b.size()) return l.erro = "band cut short", l;
    l.pontos.resize(static_cast<size_t>(w) * 24 * (banda + 1), false);
    for (long x = 0; x < w; ++x)
      for (int j = 0; j < 3; ++j)
        for (int bit = 0; bit < 8; ++bit)
          if ((b[pos + 3 * x + j] >> (7 - bit)) & 1) l.pontos[static_cast<size_t>(24 * banda + 8 * j + bit) * w + x] = true;
    pos += 3 * static_cast<size_t>(w);
    if (lf) {
      if (b[pos] != 0x0A) return l.erro = "no LF after a band", l;
      ++pos;
    }
    l.ys.push_back(y);
    ++banda;
  }
  l.fim = pos;
  return l;
}

}  // namespace kvtest
