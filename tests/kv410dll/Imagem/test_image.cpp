// Grey values, the dithering and the GS 8 L graphics commands, decoded back
// into dots and compared with the test's own threshold of the fixture.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

#include "Imagem/Image.h"
#include "Imagem/ImagemPB.h"
#include "Imagem/LogoPagina.h"
#include "support/BmpFixture.h"
#include "support/Bytes.h"
#include "Decodifica.h"

using namespace kvtest;

namespace {

// The entries take a plain char*, so this lends the string's own buffer. The string must outlive
// the pointer and not change length meanwhile. For an empty string &s[0] is still valid and points
// at the terminating zero, which the "" case of PathAndExtensionChecks relies on.
char* cpath(std::string& s) { return &s[0]; }

// A pure function of the position, so a test can write it to a file and recompute the expected dot
// later without keeping a copy. The modulo wraps the channels: (10, 20) gives 550 % 256 = 38, 690
// % 256 = 178 and 200.
Rgb shade(int x, int y) {
  return {static_cast<uint8_t>((x * 29 + y * 13) % 256), static_cast<uint8_t>((x * 7 + y * 31) % 256),
          static_cast<uint8_t>((x * y) % 256)};
}

}  // namespace

TEST(ImageGrey, TheSumsOrderDecidesTheThresholdCases) {
  // (127,127,127) sums to just under 127; (138,128,93) to exactly 127.0.
  EXPECT_LT(grey({127, 127, 127}), 127.0);
  // Compared with == on purpose: the value sits on the threshold, so a rounding difference of one
  // last bit would turn the dot from light to dark.
  EXPECT_EQ(127.0, grey({138, 128, 93}));
  // Column 0 is just below the threshold, column 1 exactly on it, the rest white. Eight by eight
  // is the smallest size that yields a graphics command.
  rgbFixture(8, 8, [](int x, int) { return x == 0 ? Rgb{127, 127, 127} : x == 1 ? Rgb{138, 128, 93} : Rgb{255, 255, 255}; })
      .write("t.bmp");
  std::string p = "t.bmp";
  Image img;
  ASSERT_TRUE(img.checkPathFile(cpath(p)));
  double** m = img.getPixelsImage(cpath(p));
  ASSERT_NE(nullptr, m);
  // The matrix is indexed column first, m[x][y], while the decoded dots below are row first,
  // on[y][x]. Both look at row 3 of columns 0 and 1.
  EXPECT_EQ(grey({127, 127, 127}), m[0][3]);
  EXPECT_EQ(127.0, m[1][3]);
  // The plain graphic prints the first (below 127) and not the second.
  Dots d = decodeGs8l(img.onlyCommand_GS8l(cpath(p)).bytes);
  ASSERT_EQ(8, d.h);
  EXPECT_TRUE(d.on[3][0]);
  EXPECT_FALSE(d.on[3][1]);
}

TEST(ImageGrey, FloydSteinbergHandWorked4x3) {
  // Grey rows 100 150 100 200 / 50 127 130 60 / 90 180 20 240, as 24-bit
  // pixels of equal channels. Worked by hand: (0,0) 100 -> 0, error 100
  // spreads 43.75 right, 31.25 below, 6.25 below right; (1,0) 193.75 -> 255,
  // error -61.25; (2,0) 73.203125 -> 0; (3,0) 232.03 -> 255; (0,1) 69.77 -> 0;
  // (1,1) 158.36 -> 255; and so on.
  const int g[3][4] = {{100, 150, 100, 200}, {50, 127, 130, 60}, {90, 180, 20, 240}};
  // Continuing the hand calculation, (2,1) starts at 130 and collects -3.83 from (1,0), 22.88 from
  // (2,0), -4.31 from (3,0) and -42.28 from (1,1). That makes 102.46, which becomes 0.
  const int want[3][4] = {{0, 255, 0, 255}, {0, 255, 0, 0}, {0, 255, 0, 255}};
  BMP bmp;
  ASSERT_TRUE(bmp.SetSize(4, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const unsigned char v = static_cast<unsigned char>(g[y][x]);
      *bmp(x, y) = RGBApixel{v, v, v, 0};
    }
  Image img;
  // The conversion accepts 4 x 3; the eight-dot minimum applies to the commands and not to the
  // matrix.
  double** m = img.converToGrayScale(bmp);
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(4, img.width);
  EXPECT_EQ(3, img.height);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(want[y][x], m[x][y]) << x << "," << y;
}

// Dots that are already 0 or 255 leave no error to spread, so the dithered and the plain command
// must both reproduce the pattern.
TEST(ImageGrey, DitheringOfBlackAndWhiteIsTheThreshold) {
  struct Case {
    int n, w, h;
    std::function<bool(int, int)> dark;
  };
  const Case cases[] = {
      {1, 8, 8, [](int x, int y) { return (x + y) % 2 == 0; }},
      {2, 13, 9, [](int x, int y) { return x * x + y * y < 60; }},
      {3, 30, 17, [](int x, int y) { return (x / 3 + y / 2) % 3 == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    monoFixture(c.w, c.h, c.dark).write("m.bmp");
    std::string p = "m.bmp";
    Image img;
    const Dots dithered = decodeGs8l(img.command_GS8l(cpath(p)).bytes);
    const Dots plain = decodeGs8l(img.onlyCommand_GS8l(cpath(p)).bytes);
    ASSERT_EQ(c.h, dithered.h);
    // Rows are padded to whole bytes: width 13 gives 20 / 8 * 8 = 16 dots and width 30 gives 32.
    // Being an ASSERT, it also keeps the loops below inside the decoded rows.
    ASSERT_EQ((c.w + 7) / 8 * 8, dithered.w);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < dithered.w; ++x) {
        // The width test comes first, so padding dots are expected to be off whatever the pattern
        // would say there.
        const bool want = x < c.w && c.dark(x, y);
        EXPECT_EQ(want, dithered.on[y][x]) << x << "," << y;
        EXPECT_EQ(want, plain.on[y][x]) << x << "," << y;
      }
  }
}

TEST(ImageGraphics, CommandsDecodeToTheThresholdOfTheFixture) {
  struct Case {
    int n, w, h;
  };
  // Widths 8 and 64 fill their last byte, while 9 and 31 leave seven and one padding dots.
  for (const Case c : {Case{1, 8, 8}, Case{2, 9, 8}, Case{3, 31, 12}, Case{4, 64, 10}}) {
    SCOPED_TRACE(c.n);
    rgbFixture(c.w, c.h, shade).write("s.bmp");
    std::string p = "s.bmp";
    Image img;
    GraphicsCommand cmd = img.onlyCommand_GS8l(cpath(p));
    EXPECT_EQ(static_cast<int>(cmd.bytes.size()), cmd.size);
    const Dots d = decodeGs8l(cmd.bytes);
    ASSERT_EQ(c.h, d.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < d.w; ++x) EXPECT_EQ(x < c.w && grey(shade(x, y)) < 127, d.on[y][x]) << x << "," << y;
  }
}

TEST(ImageGraphics, WorkedVectorsAndTheEightDotMinimum) {
  struct Case {
    int n;
    const char* what;
    int w, h;
    const char* bytes;  // empty: no command
  };
  // k counts the ten parameter bytes after it plus the dots: 10 + 1 x 8 = 18 for width 8, and 10 +
  // 2 x 8 = 26 for width 9.
  const Case cases[] = {
      {1, "all-white 8 x 8 (k = 18)", 8, 8,
       "1D 38 4C 12 00 00 00 30 70 30 01 01 31 08 00 08 00 00 00 00 00 00 00 00 00 1B 40 1D 28 4C 02 00 30 02 0A"},
      {2, "9 wide: xL 16, two bytes a row (k = 26)", 9, 8,
       "1D 38 4C 1A 00 00 00 30 70 30 01 01 31 10 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "1B 40 1D 28 4C 02 00 30 02 0A"},
      {3, "7 wide: nothing", 7, 100, ""},
      {4, "7 high: nothing", 100, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + ". " + c.what);
    rgbFixture(c.w, c.h, [](int, int) { return Rgb{255, 255, 255}; }).write("w.bmp");
    std::string p = "w.bmp";
    Image img;
    // White has nothing to dither, so both commands must give identical bytes. They run one after
    // the other on the same Image, so the first must leave nothing behind that alters the second.
    for (GraphicsCommand cmd : {img.onlyCommand_GS8l(cpath(p)), img.command_GS8l(cpath(p))}) {
      EXPECT_TRUE(BytesEqual(hex(c.bytes), Bytes(cmd.bytes.begin(), cmd.bytes.end())));
      EXPECT_EQ(static_cast<int>(hex(c.bytes).size()), cmd.size);
    }
  }
}

TEST(ImageFiles, PathAndExtensionChecks) {
  rgbFixture(9, 9, shade).write("a.bmp.txt");
  rgbFixture(9, 9, shade).write("A.BMP");
  struct Case {
    int n;
    const char* path;
    bool readable, extension;
  };
  const Case cases[] = {
      {1, "a.bmp.txt", true, true},   // ".bmp" anywhere passes
      {2, "A.BMP", true, false},      // the test is case-sensitive
      {3, "missing.bmp", false, true},
      {4, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::string p = c.path;
    Image img;
    EXPECT_EQ(c.readable, img.checkPathFile(cpath(p)));
    EXPECT_EQ(c.readable, img.loaded);
    EXPECT_EQ(c.readable, img.loadBitmap(cpath(p)));
    EXPECT_EQ(c.extension, img.checkExtensionFile(cpath(p)));
    // The conversion by path needs both conditions: A.BMP can be read but is refused for its name.
    EXPECT_EQ(c.readable && c.extension, img.converToGrayScale(cpath(p)) != nullptr);
  }
  Image img;
  EXPECT_FALSE(img.checkExtensionFile(nullptr));
  std::string p = "a.bmp.txt";
  EXPECT_EQ(1, img.getWidth(cpath(p)));  // nothing read yet: the default image
  // This check also loads the picture. Until then the width stays 1 although the path given names
  // a 9 x 9 file; afterwards the size is the file's.
  ASSERT_TRUE(img.checkPathFile(cpath(p)));
  EXPECT_EQ(9, img.getWidth(cpath(p)));
  EXPECT_EQ(9, img.getHeight(cpath(p)));
  BMP other;
  other.SetSize(4, 6);
  // The overloads taking a BMP measure the bitmap passed in, not the one img has loaded.
  EXPECT_EQ(4, img.getWidth(other));
  EXPECT_EQ(6, img.getHeight(other));
  // An unreadable file gives no graphics command.
  std::string missing = "missing.bmp";
  EXPECT_EQ(0, img.command_GS8l(cpath(missing)).size);
}

TEST(ImageGraphics, MatrixPackingAndSmallHelpers) {
  BMP bmp;
  // The dots not set below stay white. Three dark ones remain: (0,0) and (8,0) lead the two bytes
  // of row 0, hence 80 80, and (9,1) is the second bit of the second byte of row 1, hence 00 40.
  bmp.SetSize(10, 2);
  *bmp(0, 0) = RGBApixel{0, 0, 0, 0};
  *bmp(9, 1) = RGBApixel{0, 0, 0, 0};
  *bmp(8, 0) = RGBApixel{127, 127, 127, 0};  // just under 127: dark
  Image img;
  double** m = img.escalaDeCinza(bmp);
  ASSERT_NE(nullptr, m);
  // Height comes before width in this call. Ten dots need two bytes a row, so two rows give four
  // bytes.
  std::vector<unsigned char> rows = img.matcommand_GS8l(m, 2, 10);
  EXPECT_TRUE(BytesEqual(hex("80 80 00 40"), Bytes(rows.begin(), rows.end())));
  EXPECT_EQ(rows, img.commandBytes);
  EXPECT_EQ(0, img.matcommand_GSAsterisco(nullptr));
  // Low and high byte of a 16-bit size: 300 = 1 x 256 + 44 and 511 = 1 x 256 + 255.
  EXPECT_EQ(44, img.getXL(300));
  EXPECT_EQ(1, img.getXH(300));
  EXPECT_EQ(255, img.getYL(511));
  EXPECT_EQ(1, img.getYH(511));
  // Two objects holding matrices of different widths own their own columns.
  Image other;
  BMP wide;
  wide.SetSize(40, 3);
  ASSERT_NE(nullptr, other.converToGrayScale(wide));
  EXPECT_EQ(40, other.width);
  // Converting the wide bitmap in the other object must not touch this one's width; a shared one
  // would read 40 here.
  EXPECT_EQ(10, img.width);
}

TEST(ImageFiles, AFifoNamedLikeABitmapIsRefusedAtOnceEverywhere) {
  // Nobody writes to the FIFO: any blocking open or read would hang here.
  ASSERT_EQ(0, mkfifo("logo.bmp", 0600));
  std::string p = "logo.bmp";
  Image img;
  EXPECT_FALSE(img.checkPathFile(cpath(p)));
  EXPECT_FALSE(img.loadBitmap(cpath(p)));
  EXPECT_EQ(nullptr, img.converToGrayScale(cpath(p)));
  EXPECT_EQ(0, img.command_GS8l(cpath(p)).size);
  ImagemPB pb;
  EXPECT_TRUE(pb.iImprime_tag_Imbp(cpath(p)).empty());
  // The header logo reads through the same checks.
  const LogoPagina::Mensagens m = {"test", "test", "invalid", "load"};
  BMP bmp;
  double** dots = nullptr;
  EXPECT_EQ(-99, LogoPagina::carregar(img, cpath(p), m, bmp, &dots));
}
