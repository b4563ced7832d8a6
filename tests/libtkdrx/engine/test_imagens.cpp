// Bitmaps to rasters: the conversion's flags and strengths on tiny images,
// and the driver's image operations read back from what reaches the printer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Bandas.h"
#include "printer/Bitmap.h"
#include "printer/Driver.h"

using Tarvik::Printer::Bitmap;
using Tarvik::Printer::Raster;

namespace {

// A w x h 24-bit BMP of grey levels, rows top-down.
std::string bmpCinza(int w, int h, const std::vector<uint8_t>& niveis) {
  const int passo = (3 * w + 3) / 4 * 4;
  std::string s(54 + static_cast<size_t>(passo) * h, '\0');
  auto p32 = [&s](size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>(v >> (8 * i));
  };
  s[0] = 'B';
  s[1] = 'M';
  p32(2, static_cast<uint32_t>(s.size()));
  p32(10, 54);
  p32(14, 40);
  p32(18, static_cast<uint32_t>(w));
  p32(22, static_cast<uint32_t>(-h));
  s[26] = 1;
  s[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) s[54 + static_cast<size_t>(y) * passo + 3 * x + c] = static_cast<char>(niveis[y * w + x]);
  return s;
}

Bitmap bitmapCinza(int w, int h, const std::vector<uint8_t>& niveis) {
  std::istringstream in(bmpCinza(w, h, niveis));
  Bitmap b;
  EXPECT_TRUE(b.lerBMP(in));
  return b;
}

// The set dots of a raster as text rows ('#' set), row-major rasters only.
std::vector<std::string> pontos(const Raster& r) {
  std::vector<std::string> linhas;
  for (unsigned y = 0; y < r.altura; ++y) {
    std::string l;
    for (unsigned x = 0; x < r.largura; ++x) l += r.ponto(x, y) ? '#' : '.';
    linhas.push_back(l);
  }
  return linhas;
}

}  // namespace

TEST(ConversaoBitmap, FlagsAndStrengthsOnTinyImages) {
  kvtest::Gravador g("");
  // 10 x 2: black, white and two greys either side of the threshold.
  const std::vector<uint8_t> bw = {0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 255, 255, 0, 0, 255, 255, 255, 0, 255, 0};
  const std::vector<uint8_t> cinzas = {127, 128, 0, 255, 127, 128, 0, 255, 127, 128,
                                       128, 127, 255, 0, 128, 127, 255, 0, 128, 127};
  const struct {
    int no;
    std::vector<uint8_t> niveis;
    unsigned flags;
    std::vector<std::string> esperado;
    const char* porque;
  } casos[] = {
      {1, bw, 0, {"#.#..##..#", "..##...#.#"}, "flags 0 on black and white: dithering keeps it"},
      {2, cinzas, 4, {"#.#.#.#.#.", ".#.#.#.#.#"}, "flag 4: threshold 128 (127 black, 128 white)"},
      {3, bw, 5, {"#.#..##..#", "..##...#.#"}, "flags 5 on black and white: threshold"},
      {4, bw, 8, {".#.##..##.", "##..###.#."}, "flag 8: the image's own dots inverted"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    const Raster r = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(10, 2, c.niveis), c.flags, 128);
    ASSERT_EQ(r.largura, 10u);
    ASSERT_EQ(r.altura, 2u);
    EXPECT_EQ(pontos(r), c.esperado);
    // Padding right of the width stays white, inverted or not.
    for (unsigned y = 0; y < 2; ++y) EXPECT_EQ(static_cast<uint8_t>(r.bytes[y * 2 + 1]) & 0x3F, 0) << "row " << y;
  }
  // Flags 5 on an image that is not black and white: dithering, not the
  // threshold (which would make a uniform 128 all white).
  const std::vector<uint8_t> meio(16 * 4, 128);
  const Raster d = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(16, 4, meio), 5, 128);
  const Raster t = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(16, 4, meio), 4, 128);
  size_t pretosD = 0, pretosT = 0;
  for (char b : d.bytes) pretosD += static_cast<size_t>(__builtin_popcount(static_cast<uint8_t>(b)));
  for (char b : t.bytes) pretosT += static_cast<size_t>(__builtin_popcount(static_cast<uint8_t>(b)));
  EXPECT_EQ(pretosT, 0u);
  EXPECT_NEAR(static_cast<double>(pretosD) / 64, 0.5, 0.1) << "half the dots of a mid grey are black";
  // Strength clamps: 5 dithers as 15, 1000 as 256. The ramp dithers
  // differently at 5 and 15 when nothing clamps.
  std::vector<uint8_t> rampa;
  for (int i = 0; i < 64 * 8; ++i) rampa.push_back(static_cast<uint8_t>((i % 64) * 4));
  auto direto = [&](int forca) {
    Bitmap b = bitmapCinza(64, 8, rampa);
    b.aplicarPontilhado(forca);
    return Tarvik::Printer::converterBitmapRaster(g, b, 0, 128).bytes;
  };
  auto convertido = [&](unsigned forca) { return Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(64, 8, rampa), 0, forca).bytes; };
  ASSERT_NE(direto(5), direto(15));
  EXPECT_EQ(convertido(5), direto(15));
  EXPECT_EQ(convertido(14), direto(15));
  EXPECT_EQ(convertido(200), direto(200));
  EXPECT_EQ(convertido(1000), direto(256));
}

TEST(ConversaoBitmap, ColumnOrderScalingAndWidth) {
  kvtest::Gravador g("");
  // 10 x 3, black only at (x, y) = (1, 0), (9, 2) and (3, 1).
  std::vector<uint8_t> n(30, 255);
  n[1] = n[2 * 10 + 9] = n[10 + 3] = 0;
  const Raster c = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(10, 3, n), 4 | 0x10, 128);
  // Stored-image layout: 16 columns of 8 / 8 = 1 byte, top dot in bit 7.
  EXPECT_EQ(c.largura, 10u);
  EXPECT_EQ(c.altura, 8u) << "height rounded up to 8 in column order";
  ASSERT_EQ(c.bytes.size(), 16u);
  std::string esperado(16, '\0');
  esperado[1] = '\x80';
  esperado[3] = '\x40';
  esperado[9] = '\x20';
  EXPECT_EQ(c.bytes, esperado);
  // Inverted in column order: the padding rows 3-7 and columns 10-15 stay white.
  const Raster ci = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(10, 3, n), 4 | 8 | 0x10, 128);
  for (unsigned x = 0; x < 16; ++x) {
    const uint8_t esperadoColuna = x < 10 ? static_cast<uint8_t>(0xE0 & ~static_cast<uint8_t>(esperado[x])) : 0;
    EXPECT_EQ(static_cast<uint8_t>(ci.bytes[x]), esperadoColuna) << "column " << x;
  }
  // Flag 2: scaled to the printable width, height from the aspect ratio.
  const Raster s = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(10, 3, n), 2 | 4, 128);
  EXPECT_EQ(s.largura, 512u);
  EXPECT_EQ(s.altura, 153u);
  // Target column x takes source column 10 x / 512: column 1 is 52-102.
  EXPECT_TRUE(s.ponto(52, 0));
  EXPECT_TRUE(s.ponto(102, 0));
  EXPECT_FALSE(s.ponto(51, 0));
  EXPECT_FALSE(s.ponto(103, 0));
  // Wider than the printable width: cut at it.
  const Raster w = Tarvik::Printer::converterBitmapRaster(g, bitmapCinza(600, 1, std::vector<uint8_t>(600, 0)), 4, 128);
  EXPECT_EQ(w.largura, 512u);
  EXPECT_EQ(w.bytes.substr(0, w.tamanhoBytes()), std::string(64, '\xFF'));
  // An empty bitmap is an empty raster, printed as nothing.
  EXPECT_TRUE(Tarvik::Printer::converterBitmapRaster(g, Bitmap(), 0, 128).vazio());
}
