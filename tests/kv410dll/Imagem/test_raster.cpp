// GS v 0 raster commands, their width limits per model, and the dotted rule,
// without a printer: every command is read back into dots.
#include <gtest/gtest.h>

#include <string>

#include "Decodifica.h"
#include "Imagem/ImagemKV210.h"
#include "Imagem/ImagemPB.h"
#include "kv410dll/Comum/ModeloAtual.h"
#include "support/BmpFixture.h"
#include "support/Bytes.h"

using namespace kvtest;

namespace {

Bytes toBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A refused read only records a test failure; the BMP is returned all the same, so the caller's
// own checks still run.
BMP load(const BmpFixture& f) {
  BMP b;
  const Bytes raw = f.bytes();
  EXPECT_TRUE(b.ReadFromFile1(raw.data(), raw.size()));
  return b;
}

// Dark wins where both conditions hold, as at (0, 0). With the usual 0.299/0.587/0.114 weights the
// middle colour comes to exactly 127.0, which puts it right on the black/white limit.
Rgb stripes(int x, int y) { return (x / 3 + y) % 4 == 0 ? Rgb{10, 10, 10} : (x + y) % 7 == 0 ? Rgb{138, 128, 93} : Rgb{240, 240, 240}; }

}  // namespace

TEST(Raster, CommandVectors) {
  usarModelo(0);
  const unsigned char ff = 0xFF;
  struct Case {
    int n;
    const char* what;
    int mode;
    unsigned w, h;
    const char* bytes;
  };
  // Two rows of 300 bytes, for case 4 alone.
  const std::string data(300 * 2, '\x5A');
  const Case cases[] = {
      {1, "8 x 1, one byte", 0, 8, 1, "1D 76 30 00 01 00 01 00 FF"},
      {2, "mode 4: nothing", 4, 8, 1, ""},
      {3, "width 0: the header alone", 0, 0, 3, "1D 76 30 00 00 00 03 00"},
      {4, "2,400 dots: 300 bytes a row, xL xH 2C 01", 0, 2400, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + ". " + c.what);
    // The other cases need at most one byte of image data, so a single 0xFF is enough for them.
    const void* p = c.n == 4 ? static_cast<const void*>(data.data()) : &ff;
    const Bytes got = toBytes(PrintRasterBitImage(static_cast<BitImageMode>(c.mode), c.w, c.h, p));
    // A null `bytes` marks case 4, whose expected 600 data bytes are built here instead of written
    // out; 2C 01 is 0x012C = 300.
    if (c.bytes) {
      EXPECT_BYTES(hex(c.bytes), got);
    } else {
      EXPECT_BYTES(concat({hex("1D 76 30 00 2C 01 02 00"), Bytes(600, 0x5A)}), got);
    }
  }
}

TEST(Raster, TallImagesOnTheWindowsModelGoOutInCommandsOf1279Rows) {
  struct Case {
    int n, type;
    unsigned rows;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {1, 2, 1279, {1279}},
      {2, 2, 1280, {1279, 1}},
      {3, 2, 3000, {1279, 1279, 442}},
      {4, 0, 3000, {3000}},  // the other models take any height in one command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    usarModelo(c.type);
    std::string rows(c.rows * 2, '\0');
    // One dot a row, at column 8 * (y % 2) + y % 8: row 9 sets 0x40 in its second byte, column 9.
    // Neighbouring rows differ, so a row lost or repeated where two commands meet shows up.
    for (unsigned y = 0; y < c.rows; ++y) rows[2 * y + (y % 2)] = static_cast<char>(0x80 >> (y % 8));
    std::vector<int> per;
    // The rows of all the commands are joined into one image, while `per` gets the row count of
    // each command.
    const Dots d = decodeRaster(toBytes(PrintRasterBitImage(BITIMAGE_NORMAL, 16, c.rows, rows.data())), 0, &per);
    EXPECT_EQ(c.commands, per);
    ASSERT_EQ(int(c.rows), d.h);
    for (unsigned y = 0; y < c.rows; ++y) ASSERT_TRUE(d.at(int(8 * (y % 2) + y % 8), int(y))) << y;
  }
}

TEST(Raster, BmpRowsAtEachModelsWidth) {
  struct Case {
    int n, type, w, h, printed;
  };
  const Case cases[] = {
      {1, 0, 100, 9, 104},  // rounded up to a multiple of 8, the last column repeated
      {2, 2, 100, 9, 104},
      {3, 0, 600, 4, 512},  // the left 512 dots
      {4, 1, 600, 4, 512},
      {5, 3, 600, 4, 512},
      {6, 4, 600, 4, 512},
      {7, 2, 600, 4, 568},  // the left 568 dots
      {8, 2, 568, 4, 568},
      {9, 0, 512, 3, 512},
      {10, 0, 1, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    usarModelo(c.type);
    const BmpFixture f = rgbFixture(c.w, c.h, stripes);
    unsigned w = 0, h = 0;
    std::string out;
    getRasterBitImage(w, h, out, load(f));
    EXPECT_EQ(unsigned(c.printed), w);
    EXPECT_EQ(unsigned(c.h), h);
    // The buffer is padded but `h` is not: 100 x 9 gives 16 rows of 13 bytes, 208 in all, with `h`
    // still 9.
    EXPECT_EQ(size_t((c.h + 7) / 8 * 8) * w / 8, out.size());  // white rows up to a multiple of 8

    BMP b = load(f);
    const Dots d = decodeRaster(toBytes(PrintRasterBitImage(b)));
    // Both sizes must hold before the dot loop below uses them as its bounds.
    ASSERT_EQ(c.printed, d.w);
    ASSERT_EQ(c.h, d.h);
    // Each dot is the fixture's, below 127 (so 127.0 itself is white); the
    // columns added by rounding repeat the image's last column.
    const Dots want = threshold(c.w, c.h, stripes, false);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.printed; ++x) ASSERT_EQ(want.at(std::min(x, c.w - 1), y), d.at(x, y)) << x << "," << y;
  }
}

TEST(Raster, DottedRule) {
  usarModelo(0);
  ImagemPB img;
  // Even columns are dark in the first row and odd ones in the second. The end column stays white:
  // the last byte is 54, not 55, because dot 511 is left out.
  EXPECT_BYTES(concat({hex("1D 76 30 00 40 00 02 00"), Bytes(64, 0xAA), Bytes(63, 0x55), hex("54")}),
               toBytes(img.DrawHorizontalLine(0, 511, 2)));
  // 572 dots take 72 bytes a row; the last byte, A0, holds dots 568 and 570 but not 572.
  EXPECT_BYTES(concat({hex("1D 76 30 00 48 00 02 00"), Bytes(71, 0xAA), hex("A0"), Bytes(71, 0x55), hex("50")}),
               toBytes(img.DrawHorizontalLine(0, 572, 2)));
  std::vector<int> per;
  // A height of 100 is cut, and the wider rule keeps fewer rows: 31 x 64 = 1984 bytes here, 28 x
  // 72 = 2016 below.
  decodeRaster(toBytes(img.DrawHorizontalLine(0, 511, 100)), 0, &per);
  EXPECT_EQ(std::vector<int>{31}, per);
  per.clear();
  decodeRaster(toBytes(img.DrawHorizontalLine(0, 572, 100)), 0, &per);
  EXPECT_EQ(std::vector<int>{28}, per);
  EXPECT_TRUE(img.DrawHorizontalLine(0, 511, 0).empty());
  // 16377 dots round up to 2048 bytes a row, and nothing is drawn.
  EXPECT_TRUE(img.DrawHorizontalLine(0, 16377, 1).empty());
}

TEST(Raster, TagRasterOfAFile) {
  usarModelo(2);
  rgbFixture(20, 10, stripes).write("r.bmp");
  writeFile("r.txt", "not an image");
  struct Case {
    int n;
    const char* path;
    bool raster;
  };
  // Only r.bmp and r.txt exist, so on a case-sensitive file system R.BMP names no file.
  for (const Case c : {Case{1, "r.bmp", true}, Case{2, "R.BMP", false}, Case{3, "missing.bmp", false},
                       Case{4, "r.txt", false}}) {
    SCOPED_TRACE(c.n);
    std::string p = c.path;
    ImagemPB img;
    const std::string out = img.iImprime_tag_Imbp(&p[0]);
    EXPECT_EQ(c.raster, !out.empty());
    if (c.raster) {
      // The 20 columns are widened to 24, columns 20 to 23 repeating column 19.
      EXPECT_TRUE(SameDots(threshold(24, 10, [](int x, int y) { return stripes(std::min(x, 19), y); }, false),
                           decodeRaster(toBytes(out))));
    }
  }
}

TEST(Raster, PlainGreyMatrixOfAnImage) {
  BMP b = load(rgbFixture(3, 2, stripes));
  ImagemPB img;
  // The matrix is indexed by column first, m[x][y]; the unequal sides, 3 and 2, would expose
  // swapped indices.
  const MatrizCinza m = img.GetBytesBMP(b);
  ASSERT_EQ(3u, m.size());
  ASSERT_EQ(2u, m[0].size());
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(grey(stripes(x, y)), m[size_t(x)][size_t(y)]);
}

TEST(Bands, RefusalsSendNothing) {
  // Every refusal comes before the printer is reached; without a connection
  // a send would answer 0, not these codes.
  usarModelo(1);
  // A readable image, so that in cases 3 and 4 the mode is the only thing left to refuse.
  rgbFixture(10, 10, stripes).write("b.bmp");
  struct Case {
    int n;
    const char* path;
    int mode, result;
  };
  for (const Case c : {Case{1, "b.BMP", 0, -1}, Case{2, "missing.bmp", 0, -8}, Case{3, "b.bmp", 2, -27},
                       Case{4, "b.bmp", -1, -27}}) {
    SCOPED_TRACE(c.n);
    // The call takes a non-const char pointer, hence a writable copy of the path for each case.
    std::string p = c.path;
    ImagemKV210 img;
    EXPECT_EQ(c.result, img.imprimeBitmap_210(&p[0], c.mode));
  }
}
