// libFuzzer target for the BMP reader from memory and the image commands
// built from what it reads: GS 8 L graphics, GS v 0 raster, the FS q stored
// image and the ESC * 33 bands. Besides crashes, leaks and undefined
// behaviour it stops on a command whose announced sizes disagree with the
// bytes it carries, and on a read that keeps a size past the limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Imagem/BMP.h"
#include "Imagem/ComandosImagem.h"
#include "Imagem/ImagemPB.h"

namespace {

[[noreturn]] void fail(const char* what, long a, long b) {
  std::fprintf(stderr, "fuzz_bmp: %s: %ld vs %ld\n", what, a, b);
  std::abort();
}

void expect(bool ok, const char* what, long a, long b) {
  if (!ok) fail(what, a, b);
}

// Walks successive GS v 0 commands to the end; answers the rows.
long rasterRows(const std::string& s) {
  size_t p = 0;
  long rows = 0;
  while (p < s.size()) {
    expect(p + 8 <= s.size() && s.compare(p, 3, "\x1D\x76\x30") == 0, "raster header", long(p), long(s.size()));
    const size_t k = uint8_t(s[p + 4]) | uint8_t(s[p + 5]) << 8, n = uint8_t(s[p + 6]) | uint8_t(s[p + 7]) << 8;
    p += 8 + k * n;
    rows += long(n);
    expect(p <= s.size(), "raster data", long(p), long(s.size()));
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The raster width limit and the row cap depend on the model.
  Type_Printer::GetInstance(size % 2 ? "RX-7720" : "KV-410");
  BMP bmp;
  bmp.ReadFromFile1(data, size);
  const int w = bmp.TellWidth(), h = bmp.TellHeight();
  expect(w >= 1 && h >= 1 && w <= BMP::MAX_LADO && h <= BMP::MAX_LADO && int64_t(w) * h <= BMP::MAX_PONTOS,
         "size past the limits", w, h);
  // Large images are read, but the commands are built only for moderate ones
  // to keep each run short.
  if (int64_t(w) * h > 600000) return 0;

  auto dark = [&bmp](int x, int y) { return ComandoImagem::luminancia(*bmp(x, y)) < 127; };
  std::vector<unsigned char> g;
  ComandoImagem::armazenarGrafico(g, w, h, dark);
  const long w8 = (w + 7) / 8 * 8;
  expect(long(g.size()) == 17 + w8 / 8 * h, "GS 8 L length", long(g.size()), 17 + w8 / 8 * h);
  const long k = g[3] | g[4] << 8 | g[5] << 16 | long(g[6]) << 24;
  expect(k == long(g.size()) - 7, "GS 8 L announced size", k, long(g.size()) - 7);

  const std::string raster = PrintRasterBitImage(bmp);
  expect(rasterRows(raster) == h, "GS v 0 rows", rasterRows(raster), h);

  if (int64_t(w) * h <= 384000) {
    std::vector<unsigned char> q;
    ComandoImagem::imagemGuardada(q, w, h, dark);
    const long x = (w + 7) / 8, y = (h + 7) / 8;
    expect(long(q.size()) == 7 + x * y * 8, "FS q length", long(q.size()), 7 + x * y * 8);
  }

  std::vector<unsigned char> b;
  ComandoImagem::bandas(b, h, w, dark);
  const long bands = (h + 23) / 24;
  expect(long(b.size()) == bands * (6 + 3L * w), "band length", long(b.size()), bands * (6 + 3L * w));
  return 0;
}
