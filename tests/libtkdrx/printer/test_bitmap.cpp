// The bitmap reader against an independent one (PIL) on small committed BMPs
// of every depth, compression and row order (written byte by byte by
// data/bmp/gerar.py); the cases PIL reads its own way against fixed figures;
// refused and hostile headers; grey, threshold, dithering and scaling.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "printer/Bitmap.h"
#include "support/Pil.h"
#include "support/TestDir.h"

using Tarvik::Printer::Bitmap;

namespace {

// Without KV_TEST_DATADIR the path is relative, so the tests then have to run from the directory
// that holds data/.
std::string fixture(const std::string& nome) {
  const char* d = std::getenv("KV_TEST_DATADIR");
  return std::string(d ? d : "data") + "/bmp/" + nome;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, not an error.
std::string bytesDe(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Takes three of each pixel's four bytes and skips the fourth, so files whose alpha differs can
// still be compared by colour.
std::vector<uint8_t> rgb(const Bitmap& b) {
  std::vector<uint8_t> r;
  for (int i = 0; i < b.quantidadePixels(); ++i) r.insert(r.end(), b.pixels() + 4 * i, b.pixels() + 4 * i + 3);
  return r;
}

std::vector<uint8_t> rgba(const Bitmap& b) {
  return std::vector<uint8_t>(b.pixels(), b.pixels() + 4 * b.quantidadePixels());
}

// A w x h bitmap of 24-bit pixels given as (r, g, b) triples, rows top-down.
std::string bmp24(int w, int h, const std::vector<uint8_t>& pixels) {
  // BMP rows are padded to a multiple of 4 bytes: w = 2 has 6 bytes of pixels and a step of (6 +
  // 3) / 4 * 4 = 8; w = 3 has 9 and a step of 12.
  const int passo = (3 * w + 3) / 4 * 4;
  // The zero fill also supplies the row padding and the header fields not set below, among them
  // compression 0 (uncompressed).
  std::string s(54 + static_cast<size_t>(passo) * h, '\0');
  // Stores the value little-endian, as BMP headers need, whatever the byte order of the machine
  // running the test.
  auto p32 = [&s](size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>(v >> (8 * i));
  };
  s[0] = 'B';
  s[1] = 'M';
  p32(2, static_cast<uint32_t>(s.size()));
  // Pixel data starts after the 14-byte file header and the 40-byte information header: 14 + 40 =
  // 54. There is no palette in between.
  p32(10, 54);
  p32(14, 40);
  p32(18, static_cast<uint32_t>(w));
  // A negative height marks the rows as top-down, which lets the loop below write them in the
  // order the caller gave them.
  p32(22, static_cast<uint32_t>(-h));
  s[26] = 1;
  s[28] = 24;
  // The file wants blue first, so the index 2 - c turns each triple round: c = 0 takes the blue at
  // offset 2, c = 2 the red at offset 0.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) s[54 + static_cast<size_t>(y) * passo + 3 * x + c] = static_cast<char>(pixels[3 * (y * w + x) + 2 - c]);
  return s;
}

// EXPECT is used because a googletest ASSERT can't return from a function with a result. After a
// refused read the caller still gets a bitmap and its test goes on.
Bitmap ler(const std::string& bytes) {
  std::istringstream in(bytes);
  Bitmap b;
  EXPECT_TRUE(b.lerBMP(in));
  return b;
}

}  // namespace

TEST(Bitmap, ReadsEveryDepthAndRowOrderAsPilDoes) {
  KV_PIL_OR_SKIP();
  const struct {
    int no;
    const char* arquivo;
    const char* porque;
  } casos[] = {
      {1, "1bit_pretobranco.bmp", "1 bit, palette (black, white): a clear bit is black; 13 wide, rows padded"},
      {2, "1bit_brancopreto.bmp", "1 bit, palette (white, black): a set bit is black"},
      {3, "pil_1x1.bmp", "PIL's own 1 x 1 one-bit file: 66 bytes, shorter than both headers"},
      {4, "4bit_impar.bmp", "4 bits, odd width: each row ends after the high nibble of its last byte"},
      {5, "8bit_topo.bmp", "8 bits, 256 colours, negative height: rows in file order"},
      {6, "24bit_baixo.bmp", "24 bits, bottom-up, 3 x 2 with rows padded to 12 bytes"},
      {7, "24bit_topo.bmp", "24 bits, top-down"},
      {8, "32bit.bmp", "32 bits, blue green red alpha"},
      {9, "32bit_campos.bmp", "32 bits, bit fields in a version 4 header, alpha mask"},
      {10, "rle8.bmp", "RLE8: runs, an odd absolute run and its padding, end of line, end of bitmap"},
  };
  // Each ASSERT here ends the whole test, not just the row, because the size must agree before the
  // pixel vectors are worth comparing.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.arquivo + ": " + c.porque);
    std::string erro;
    const auto pil = kvtest::readWithPil(fixture(c.arquivo), &erro);
    ASSERT_TRUE(pil) << erro;
    Bitmap b;
    ASSERT_TRUE(b.carregar(fixture(c.arquivo).c_str()));
    EXPECT_EQ(b.caminho(), fixture(c.arquivo));
    ASSERT_EQ(b.largura(), pil->width);
    ASSERT_EQ(b.altura(), pil->height);
    EXPECT_EQ(rgb(b), pil->rgb);
    // Alpha is compared only for files where the PIL helper returned it; the others are held to
    // their colours alone.
    if (!pil->rgba.empty()) {
      EXPECT_EQ(rgba(b), pil->rgba);
    }
  }
}

// Where PIL reads its own way (16-bit widening, indices past the palette,
// RLE8 deltas, negative widths, no palette) the figures are fixed here.
TEST(Bitmap, FixedFiguresWherePilDiffers) {
  // An empty rgba list means the row checks only the size; the file without a palette is compared
  // with another file after the loop instead.
  const struct {
    int no;
    const char* arquivo;
    int w, h;
    std::vector<uint8_t> rgba;
    const char* porque;
  } casos[] = {
      {1, "16bit_555.bmp", 4, 1, {248, 248, 248, 255, 8, 8, 8, 255, 248, 0, 0, 255, 0, 0, 0, 255},
       "5-5-5 without bit fields: channel x 8, so 0x7FFF is 248 (PIL gives 255)"},
      {2, "16bit_565.bmp", 4, 1, {255, 255, 255, 0, 15, 7, 15, 0, 255, 0, 0, 0, 0, 255, 0, 0},
       "5-6-5 bit fields after a 40-byte header: 31 widens to 255, 1 to 15 (6 bits: 7); no alpha mask, alpha 0"},
      {3, "8bit_paleta3.bmp", 4, 2,
       {40, 50, 210, 0, 10, 200, 30, 0, 200, 10, 20, 0, 0, 0, 0, 0,
        200, 10, 20, 0, 10, 200, 30, 0, 40, 50, 210, 0, 200, 10, 20, 0},
       "three palette entries: index 9 reads black"},
      {4, "rle8_delta.bmp", 6, 3,
       {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255,
        0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       "RLE8 delta (2, 1) moves to the next row; a delta past the last row writes nothing; uncovered pixels white"},
      {5, "1bit_sempaleta.bmp", 13, 3, {}, "1 bit without a palette: a set bit is black"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.arquivo + ": " + c.porque);
    Bitmap b;
    ASSERT_TRUE(b.carregar(fixture(c.arquivo).c_str()));
    ASSERT_EQ(b.largura(), c.w);
    ASSERT_EQ(b.altura(), c.h);
    if (!c.rgba.empty()) {
      EXPECT_EQ(rgba(b), c.rgba);
    }
  }
  // 5: the same bits as the (white, black) file, which PIL reads.
  Bitmap semPaleta, brancoPreto;
  ASSERT_TRUE(semPaleta.carregar(fixture("1bit_sempaleta.bmp").c_str()));
  ASSERT_TRUE(brancoPreto.carregar(fixture("1bit_brancopreto.bmp").c_str()));
  // Only colours are compared, since one file has palette entries to take a fourth byte from and
  // the other has none.
  EXPECT_EQ(rgb(semPaleta), rgb(brancoPreto));
  // A negative width mirrors each row of the bottom-up file.
  Bitmap espelhado, normal;
  ASSERT_TRUE(espelhado.carregar(fixture("24bit_espelhado.bmp").c_str()));
  ASSERT_TRUE(normal.carregar(fixture("24bit_baixo.bmp").c_str()));
  ASSERT_EQ(espelhado.largura(), 3);
  // The expected image is made with the class's own mirroring, so a failure here may come from
  // either side; the scaling test checks the mirroring against fixed pixels.
  normal.espelharHorizontal();
  EXPECT_EQ(rgba(espelhado), rgba(normal));
}

TEST(Bitmap, RefusesWhatItCannotReadWithoutCrashing) {
  const struct {
    int no;
    const char* arquivo;
    const char* porque;
  } casos[] = {
      {1, "rle4.bmp", "RLE4 (compression 2)"},
      {2, "compressao4.bmp", "compression 4"},
      {3, "bits2.bmp", "2 bits per pixel"},
      {4, "nucleo12.bmp", "a 12-byte core header (PIL reads it; its sizes would be garbage here)"},
      {5, "sem_bm.bmp", "no BM"},
      {6, "largura_intmin.bmp", "width INT_MIN"},
      {7, "enorme.bmp", "32768 x 32768 pixels, past the limit"},
      {8, "linhas_curtas.bmp", "the last row cut short"},
      {9, "paleta_alem.bmp", "a 256-entry palette past the end of the file"},
      {10, "cabecalho_curto.bmp", "an information header of 30 bytes"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.arquivo + ": " + c.porque);
    Bitmap b;
    // A good image is loaded first so that the refusal has something to clear: pixels, width and
    // path must all be gone, not left over from the earlier file.
    ASSERT_TRUE(b.carregar(fixture("24bit_baixo.bmp").c_str()));
    EXPECT_FALSE(b.carregar(fixture(c.arquivo).c_str()));
    EXPECT_EQ(b.pixels(), nullptr);
    EXPECT_EQ(b.largura(), 0);
    EXPECT_EQ(b.caminho(), "");
  }
  Bitmap b;
  EXPECT_FALSE(b.carregar("nao-existe.bmp"));
  EXPECT_FALSE(b.carregar(nullptr));
  EXPECT_FALSE(b.carregar(kvtest::testDir().c_str())) << "a directory";
  // A FIFO in the file's place: refused at once, not an open that waits for
  // a writer.
  ASSERT_EQ(mkfifo("fila.bmp", 0600), 0);
  // mkfifo fails when the name is already taken, so the test needs a working directory without a
  // fila.bmp from an earlier run. Nothing ever opens the write end, and a blocking open would hang
  // the test.
  EXPECT_FALSE(b.carregar("fila.bmp"));
  std::istringstream falha("BM");
  // The stream is marked as failed before the call, so the reader can't get even the "BM" that the
  // buffer holds.
  falha.setstate(std::ios::failbit);
  EXPECT_FALSE(b.lerBMP(falha));
}

// Sizes come from the file: RLE8, whose length bounds nothing, is kept to
// 2^24 pixels; an uncompressed image must have its rows in the stream.
TEST(Bitmap, SizesAreCheckedBeforeAnythingIsAllocated) {
  // Builds a header followed by `resto` zero bytes. The file size field at offset 2 stays zero, so
  // the accepted rows below also show that the reader doesn't insist on it.
  auto cabecalho = [](int32_t w, int32_t h, int bpp, int comp, uint32_t offBits, size_t resto) {
    std::string s(14 + 40, '\0');
    auto p32 = [&s](size_t o, uint32_t v) {
      for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>(v >> (8 * i));
    };
    s[0] = 'B';
    s[1] = 'M';
    p32(10, offBits);
    p32(14, 40);
    p32(18, static_cast<uint32_t>(w));
    p32(22, static_cast<uint32_t>(h));
    s[26] = 1;
    s[28] = static_cast<char>(bpp);
    p32(30, static_cast<uint32_t>(comp));
    s.append(resto, '\0');
    return s;
  };
  // The sizes sit on the edges. 4096 x 4096 is exactly 2^24 and 4097 x 4096 is 4096 pixels more. A
  // 1-bit row of 23170 pixels takes 2900 bytes padded, so row 3 would need about 67 MB and has 64
  // bytes. Row 6 needs two rows of 6 bytes padded to 8, which is the 16 it has.
  const struct {
    int no;
    int32_t w, h;
    int bpp, comp;
    uint32_t offBits;
    size_t resto;
    bool aceito;
    const char* porque;
  } casos[] = {
      {1, 4096, 4096, 8, 1, 54, 2, true, "RLE8 of 2^24 pixels: an end of line, then the stream ends"},
      {2, 4097, 4096, 8, 1, 54, 2, false, "RLE8 past 2^24 pixels"},
      {3, 23170, -23170, 1, 0, 54, 64, false, "1 bit under the pixel limit, rows not in the file"},
      {4, 2, 2, 24, 0, 0xFFFFFFF0u, 16, false, "pixel data offset far past the end"},
      {5, -2147483647, 1, 24, 0, 54, 16, false, "width of nearly 2^31, rows not in the file"},
      {6, 2, 2, 24, 0, 54, 16, true, "2 x 2 at 24 bits: 16 bytes of rows"},
      {7, 0, 0x01B20000, 4, 0, 0x76, 64, false, "no columns and 28 million empty rows (stalled the reader)"},
      {8, 0x7FFFFFFF, 0, 1, 0, 54, 0, false, "no rows and a width of nearly 2^31"},
      {9, 0, 0, 24, 0, 54, 0, false, "no pixels at all"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    std::istringstream in(cabecalho(c.w, c.h, c.bpp, c.comp, c.offBits, c.resto));
    Bitmap b;
    EXPECT_EQ(b.lerBMP(in), c.aceito);
  }
  // RLE8 counters: a run of end-of-line escapes far past the last row.
  std::string muitas = cabecalho(4, 4, 8, 1, 54, 0);
  // The explicit length 2 is needed: built from the bare literal, the string would stop at the
  // first zero byte and add nothing.
  for (int i = 0; i < 100000; ++i) muitas += std::string("\x00\x00", 2);
  // A run of four pixels of index 7, placed after 100000 line ends in an image of 4 rows. A reader
  // that used its row counter unchecked would write far outside the pixels.
  muitas += std::string("\x04\x07", 2);
  std::istringstream in(muitas);
  Bitmap b;
  ASSERT_TRUE(b.lerBMP(in));
  EXPECT_TRUE(b.ehPretoBranco()) << "nothing drawn outside the image; uncovered pixels white";
}

TEST(Bitmap, OffsetsCountFromTheStreamsPositionAtEntry) {
  const std::string arquivo = bytesDe(fixture("8bit_topo.bmp"));
  std::istringstream in("prefixo" + arquivo + "resto");
  // "prefixo" is 7 bytes long, so the stream stands on the "BM". Offsets taken from the stream's
  // start would land 7 bytes early. The trailing "resto" shows that bytes after the image do no
  // harm.
  in.seekg(7);
  Bitmap b, direto;
  ASSERT_TRUE(b.lerBMP(in));
  ASSERT_TRUE(direto.carregar(fixture("8bit_topo.bmp").c_str()));
  EXPECT_EQ(rgba(b), rgba(direto));
}

TEST(Bitmap, CopiesAreDeepAndOwnTheirPixels) {
  Bitmap a = ler(bmp24(2, 1, {10, 20, 30, 40, 50, 60}));
  Bitmap copia(a);
  // Writing through the copy and then reading the original shows whether the two share a buffer;
  // the assignment below gets the same check.
  copia.pixels()[0] = 99;
  EXPECT_EQ(a.pixels()[0], 10);
  Bitmap atribuida;
  atribuida = a;
  atribuida.converterCinza(0);
  EXPECT_EQ(a.pixels()[0], 10);
  EXPECT_EQ(a.bitsPorPixel(), 24);
  EXPECT_EQ(atribuida.bitsPorPixel(), 1);
  atribuida = atribuida;  // self-assignment keeps it
  EXPECT_EQ(atribuida.largura(), 2);
  Bitmap vazio;
  EXPECT_EQ(vazio.pixels(), nullptr);
  EXPECT_EQ(vazio.largura(), 0);
  Bitmap copiaVazia(vazio);
  EXPECT_EQ(copiaVazia.pixels(), nullptr);
}

// Grey is (299 R + 587 G + 114 B) / 1000 in integers: a grey pixel keeps its
// level exactly (floating point loses one at 63, 126, 215, 229 and 252).
TEST(Bitmap, GreyThresholdAndTests) {
  std::vector<uint8_t> cinzas;
  // The weights add up to 1000, so for a grey pixel the sum is 1000 v and the division gives v
  // back with no remainder.
  for (int v = 0; v < 256; ++v) cinzas.insert(cinzas.end(), {uint8_t(v), uint8_t(v), uint8_t(v)});
  Bitmap b = ler(bmp24(256, 1, cinzas));
  EXPECT_TRUE(b.ehCinza());
  EXPECT_FALSE(b.ehPretoBranco());
  b.converterCinza(0);
  // Looks at the fourth byte because the conversion writes the grey level there as well as in the
  // colours. A threshold of 0 keeps the levels instead of cutting to black and white.
  for (int v = 0; v < 256; ++v) ASSERT_EQ(b.pixels()[4 * v + 3], v) << "grey " << v;
  // The division truncates once, after the sum: red is 299 x 255 / 1000 = 76.245, so 76.
  // Truncating each channel apart would make white 76 + 149 + 29 = 254, not 255.
  const struct {
    int no;
    uint8_t r, g, b;
    unsigned cinza;
  } cores[] = {{1, 255, 0, 0, 76}, {2, 0, 255, 0, 149}, {3, 0, 0, 255, 29}, {4, 255, 255, 255, 255}, {5, 1, 1, 1, 1}};
  for (const auto& c : cores) {
    Bitmap p = ler(bmp24(1, 1, {c.r, c.g, c.b}));
    EXPECT_FALSE(c.r != c.g && p.ehCinza()) << c.no;
    p.converterCinza(0);
    EXPECT_EQ(p.pixels()[0], c.cinza) << "row " << c.no;
  }
  Bitmap limiar = ler(bmp24(2, 1, {128, 128, 128, 127, 127, 127}));
  limiar.converterCinza(128);
  EXPECT_EQ(rgba(limiar), (std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 0})) << "128 white, 127 black";
  EXPECT_TRUE(limiar.ehPretoBranco());
  EXPECT_EQ(limiar.bitsPorPixel(), 1);
}

TEST(Bitmap, DitheringKeepsTheMeanDarkness) {
  // A grey ramp 256 wide, 64 high.
  std::vector<uint8_t> rampa;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) rampa.insert(rampa.end(), {uint8_t(x), uint8_t(x), uint8_t(x)});
  Bitmap b = ler(bmp24(256, 64, rampa));
  // The expected results in this test fit a level scaled by (256 - strength) / 128: 128 leaves the
  // ramp as it is, 256 takes every level to 0, and 15 multiplies by 241 / 128.
  b.aplicarPontilhado(128);
  ASSERT_TRUE(b.ehPretoBranco());
  EXPECT_EQ(b.bitsPorPixel(), 1);
  // Per band of 32 columns, the share of white dots follows the grey level.
  for (int banda = 0; banda < 8; ++banda) {
    // Band 0 holds levels 0 to 31, a mean of 15.5 / 255 = 0.061, so about 6% of its dots should be
    // white. The tolerance of 0.04 is some 82 of the band's 2048 dots.
    double brancos = 0, esperado = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = banda * 32; x < banda * 32 + 32; ++x) {
        // One channel is enough, as the bitmap was found to be pure black and white above.
        brancos += b.pixels()[4 * (y * 256 + x)] == 255;
        esperado += x / 255.0;
      }
    EXPECT_NEAR(brancos / (64 * 32), esperado / (64 * 32), 0.04) << "columns " << banda * 32;
  }
  Bitmap meio = ler(bmp24(4, 4, std::vector<uint8_t>(48, 128)));
  meio.aplicarPontilhado(128);
  EXPECT_EQ(meio.pixels()[0], 255) << "128 > 127: the first pixel is white";
  Bitmap escuro = ler(bmp24(4, 4, std::vector<uint8_t>(48, 200)));
  // The source is 48 bytes, 16 pixels of 3; the result is compared as 64, because the fourth byte
  // of each black dot must be 0 too.
  escuro.aplicarPontilhado(256);
  EXPECT_EQ(rgba(escuro), std::vector<uint8_t>(64, 0)) << "strength 256 darkens everything to black";
  // 100 x 241 / 128 = 188, and the row's diffused errors leave it light.
  Bitmap claro = ler(bmp24(4, 1, std::vector<uint8_t>(12, 100)));
  claro.aplicarPontilhado(15);
  EXPECT_EQ(rgba(claro), std::vector<uint8_t>(16, 255)) << "strength 15 brightens";
}

TEST(Bitmap, ScalingMirroringAndFlipping) {
  std::vector<uint8_t> px;
  // Red holds the column and green the row, so every scaled pixel tells which source pixel it was
  // taken from.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(y), 7});
  Bitmap b = ler(bmp24(100, 50, px));
  // A height of 0 keeps the proportions: 50 x 50 / 100 = 25 rows.
  b.redimensionar(50, 0);
  ASSERT_EQ(b.largura(), 50);
  ASSERT_EQ(b.altura(), 25);
  EXPECT_EQ(b.quantidadePixels(), 50 * 25);
  // Target (x, y) takes source (2x, 2y).
  EXPECT_EQ(b.pixels()[4 * (10 * 50 + 7)], 14);
  EXPECT_EQ(b.pixels()[4 * (10 * 50 + 7) + 1], 20);
  // Starts from the 50 x 25 result, whose values are already twice its coordinates. Column 1 of 3
  // takes source 1 x 50 / 3 = 16, which holds red 32; column 2 takes 33, red 66; row 1 of 2 takes
  // 25 / 2 = 12, green 24.
  b.redimensionar(3, 2);
  // Source columns 0, 16, 33 and rows 0, 12 of the 50 x 25 image.
  EXPECT_EQ(rgb(b), (std::vector<uint8_t>{0, 0, 7, 32, 0, 7, 66, 0, 7, 0, 24, 7, 32, 24, 7, 66, 24, 7}));
  // Past the pixel limit the bitmap stays as it was.
  b.redimensionar(1u << 16, 1u << 14);
  // 2^16 x 2^14 is 2^30 pixels, the same count as the 32768 x 32768 file that the reader refuses.
  EXPECT_EQ(b.largura(), 3);
  EXPECT_EQ(b.altura(), 2);
  // From here each step works on the result of the one before: the flip below expects rows that
  // are already mirrored, so the calls can't be reordered.
  b.espelharHorizontal();
  EXPECT_EQ(rgb(b), (std::vector<uint8_t>{66, 0, 7, 32, 0, 7, 0, 0, 7, 66, 24, 7, 32, 24, 7, 0, 24, 7}));
  b.inverterVertical();
  EXPECT_EQ(rgb(b), (std::vector<uint8_t>{66, 24, 7, 32, 24, 7, 0, 24, 7, 66, 0, 7, 32, 0, 7, 0, 0, 7}));
  Bitmap vazio;
  // An empty bitmap has no source pixels to pick from and no width to divide by; it has to stay
  // empty.
  vazio.redimensionar(10, 10);
  EXPECT_EQ(vazio.largura(), 0);
}

// A page Ghostscript writes as a monochrome BMP reads with its ink black, as
// PIL reads it.
TEST(Bitmap, GhostscriptMonochromePageReadsWithInkBlack) {
  KV_PIL_OR_SKIP();
  if (access("/usr/bin/gs", X_OK) != 0) GTEST_SKIP() << "Ghostscript is not installed";
  {
    // The inner block closes the stream, which flushes the page to disk before Ghostscript opens
    // it.
    std::ofstream ps("pagina.ps");
    ps << "%!PS\n<< /PageSize [72 36] >> setpagedevice\n0 setgray 10 5 20 15 rectfill showpage\n";
  }
  std::string saida;
  ASSERT_TRUE(kvtest::runChild({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bmpmono", "-r72",
                                "-sOutputFile=pagina.bmp", "pagina.ps"},
                               saida, 30000))
      << saida;
  Bitmap b;
  ASSERT_TRUE(b.carregar("pagina.bmp"));
  const auto pil = kvtest::readWithPil("pagina.bmp");
  ASSERT_TRUE(pil);
  EXPECT_EQ(rgb(b), pil->rgb);
  // At 72 dpi one point is one pixel, so the 72 x 36 point page gives these sizes. The rectangle
  // covers columns 10 to 29 and, counted from the top, rows 16 to 30; the pixel tested inside it
  // is column 20, row 36 - 10 = 26.
  ASSERT_EQ(b.largura(), 72);
  ASSERT_EQ(b.altura(), 36);
  // The rectangle from (10, 5) to (30, 20) in PostScript's bottom-up units.
  EXPECT_EQ(b.pixels()[4 * ((36 - 10) * 72 + 20)], 0) << "inside the rectangle: black";
  EXPECT_EQ(b.pixels()[4 * (2 * 72 + 2)], 255) << "the paper: white";
}
