// The BMP reader against files written by the test's own writer, the
// limits on sizes read from a file, and the writer read back by PIL.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Imagem/BMP.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

// Reads through the image's own accessor, so coordinates outside the image are clamped to its edge
// rather than refused. The fourth byte is dropped, so a comparison made with this helper says
// nothing about alpha.
Rgb px(BMP& b, int x, int y) {
  const RGBApixel* p = b(x, y);
  return {p->red, p->green, p->blue};
}

// A colour per position that differs in every channel.
Rgb colourAt(int x, int y) {
  // The casts wrap modulo 256, which is intended: at (5, 7) red is 185 + 77 = 262, stored as 6,
  // while green is 522, stored as 10, and blue is 178. Swapped channels, rows or columns therefore
  // show up as a wrong colour.
  return {static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 71), static_cast<uint8_t>(200 - x * 3 - y)};
}

// n must be at least 2, since the step divides by n - 1. Only red is a plain ramp: entry 5 of 16
// is (85, 170, 35), so an entry read with its channels in the wrong order doesn't compare equal.
std::vector<Rgb> grayPalette(int n) {
  std::vector<Rgb> p;
  for (int i = 0; i < n; ++i) {
    const uint8_t v = static_cast<uint8_t>(i * 255 / (n - 1));
    p.push_back({v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i * 7)});
  }
  return p;
}

// The state a refused read leaves behind. The depth of 1 tells it from a newly built image, which
// is also 1 x 1 but has 24 bits.
bool isMinimal(BMP& b) { return b.TellWidth() == 1 && b.TellHeight() == 1 && b.TellBitDepth() == 1; }

// Pairs a file with the colours it must read back as. The fixture's value function gives the raw
// number stored for a pixel, and expected gives the colour after palette lookup or channel
// widening, worked out apart from the reader.
struct DepthCase {
  int n;
  const char* what;
  BmpFixture file;
  std::function<Rgb(int, int)> expected;
};

std::vector<DepthCase> depthCases() {
  std::vector<DepthCase> cases;
  {  // 1. 1 bit, width not a multiple of 8
    BmpFixture f;
    f.width = 13;
    f.height = 5;
    f.bits = 1;
    f.palette = {{10, 20, 30}, {200, 210, 220}};
    f.value = [](int x, int y) { return static_cast<uint32_t>((x * 3 + y) % 2); };
    // The palette is copied because the lambda outlives this block: it is kept in the returned
    // vector and called by the test, when the local fixture is gone.
    auto pal = f.palette;
    cases.push_back({1, "1 bit, 13 wide", f, [pal](int x, int y) { return pal[(x * 3 + y) % 2]; }});
  }
  {  // 2. 4 bits, odd width: the last pixel is a high nibble
    BmpFixture f;
    f.width = 7;
    f.height = 3;
    f.bits = 4;
    f.palette = grayPalette(16);
    f.value = [](int x, int y) { return static_cast<uint32_t>((x + 5 * y) % 16); };
    auto pal = f.palette;
    cases.push_back({2, "4 bits, 7 wide", f, [pal](int x, int y) { return pal[(x + 5 * y) % 16]; }});
  }
  {  // 3. 8 bits, 5 wide: rows padded to 8 bytes
    BmpFixture f;
    f.width = 5;
    f.height = 4;
    f.bits = 8;
    f.palette = grayPalette(256);
    // The largest index is 4 * 50 + 3 = 203, so each pixel of the 5 x 4 image has its own entry
    // and stays inside the table of 256.
    f.value = [](int x, int y) { return static_cast<uint32_t>(x * 50 + y); };
    auto pal = f.palette;
    cases.push_back({3, "8 bits, 5 wide", f, [pal](int x, int y) { return pal[x * 50 + y]; }});
  }
  {  // 4. 16 bits without bit fields: 5-5-5, each channel times 8
    BmpFixture f;
    f.width = 3;
    f.height = 2;
    f.bits = 16;
    // Pixel (2, 1) stores 3, 4 and 10 in its three fields, which must read as 24, 32 and 80. The
    // fields stay below 32, so none spills into its neighbour.
    f.value = [](int x, int y) { return static_cast<uint32_t>((x + 1) << 10 | (y + 3) << 5 | (x + y + 7)); };
    cases.push_back({4, "16 bits 5-5-5, 3 wide (2 padding bytes)", f, [](int x, int y) {
                       return Rgb{static_cast<uint8_t>((x + 1) * 8), static_cast<uint8_t>((y + 3) * 8),
                                  static_cast<uint8_t>((x + y + 7) * 8)};
                     }});
  }
  {  // 5. 16 bits with bit fields 5-6-5: green from its top five bits
    BmpFixture f;
    f.width = 2;
    f.height = 2;
    f.bits = 16;
    f.compression = 3;
    f.masks = {0xF800, 0x07E0, 0x001F};
    // The six-bit green is 43 or 63, both odd, so the dropped lowest bit matters: 43 >> 1 is 21,
    // read as 168, where keeping all six bits would give 43 * 4 = 172.
    f.value = [](int x, int y) { return static_cast<uint32_t>((x + 20) << 11 | (y * 20 + 43) << 5 | (x + 2)); };
    cases.push_back({5, "16 bits 5-6-5 bit fields", f, [](int x, int y) {
                       return Rgb{static_cast<uint8_t>((x + 20) * 8), static_cast<uint8_t>(((y * 20 + 43) >> 1) * 8),
                                  static_cast<uint8_t>((x + 2) * 8)};
                     }});
  }
  // 6. 24 bits, odd width (row padding)
  cases.push_back({6, "24 bits, 7 wide", rgbFixture(7, 3, colourAt), colourAt});
  {  // 7. 32 bits: all four bytes kept
    BmpFixture f;
    f.width = 3;
    f.height = 3;
    f.bits = 32;
    f.value = [](int x, int y) {
      const Rgb c = colourAt(x, y);
      // The top byte is nonzero so that a reader taking the four bytes in another order gets wrong
      // colours. Its own value is not compared here, as px leaves alpha out;
      // ThirtyTwoBitsKeepTheFourthByte does that.
      return (0x55u << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    };
    cases.push_back({7, "32 bits", f, colourAt});
  }
  {  // 8. 124-byte info header on 24 bits: the 84 extra bytes are skipped
    BmpFixture f = rgbFixture(5, 4, colourAt);
    f.infoSize = 124;
    cases.push_back({8, "24 bits, 124-byte header", f, colourAt});
  }
  return cases;
}

}  // namespace

TEST(BmpRead, EveryDepthFromPathAndMemory) {
  for (const DepthCase& c : depthCases()) {
    SCOPED_TRACE(std::to_string(c.n) + ". " + c.what);
    c.file.write("f.bmp");
    const Bytes mem = c.file.bytes();
    BMP fromPath, fromMemory;
    ASSERT_TRUE(fromPath.ReadFromFile("f.bmp"));
    ASSERT_TRUE(fromMemory.ReadFromFile1(mem.data(), mem.size()));
    // Both readers must agree with the expected colours pixel by pixel, so a difference between
    // the path form and the memory form is caught as well.
    for (BMP* b : {&fromPath, &fromMemory}) {
      ASSERT_EQ(c.file.width, b->TellWidth());
      ASSERT_EQ(c.file.height, b->TellHeight());
      EXPECT_EQ(c.file.bits, b->TellBitDepth());
      for (int y = 0; y < c.file.height; ++y)
        for (int x = 0; x < c.file.width; ++x) {
          const Rgb want = c.expected(x, y), got = px(*b, x, y);
          ASSERT_TRUE(want == got) << "pixel " << x << "," << y << " got " << int(got.r) << "/" << int(got.g) << "/"
                                   << int(got.b) << " want " << int(want.r) << "/" << int(want.g) << "/" << int(want.b);
        }
    }
    // The FILE* form follows the same steps.
    FILE* f = std::fopen("f.bmp", "rb");
    // The stream stays open after the read, and the test closes it. One pixel, the last of the top
    // row, is enough here: rows are stored bottom-up, so it is the last one in the file.
    BMP fromStream;
    EXPECT_TRUE(fromStream.ReadFromFile(f));
    std::fclose(f);
    EXPECT_TRUE(c.expected(c.file.width - 1, 0) == px(fromStream, c.file.width - 1, 0));
  }
}

TEST(BmpRead, AStreamThatCannotSeekSkipsToThePixels) {
  // An 8-bit file whose pixels start 100 bytes after its table, read from a
  // pipe: the gap is read past, not sought over.
  BmpFixture f;
  f.width = 3;
  f.height = 2;
  f.bits = 8;
  f.palette = grayPalette(256);
  f.offBitsDelta = 100;
  f.value = [](int x, int y) { return static_cast<uint32_t>(10 * x + y); };
  const Bytes b = f.bytes();
  int fd[2];
  ASSERT_EQ(0, pipe(fd));
  // The whole file goes into the pipe before anyone reads, in the same thread, so it must fit the
  // pipe's buffer. Here it is 54 + 1024 + 100 + 2 * 4 = 1186 bytes; a much larger fixture would
  // block in write.
  ASSERT_EQ(ssize_t(b.size()), write(fd[1], b.data(), b.size()));
  // Without closing the write end, a reader that asks for more than the file holds would wait
  // forever instead of meeting the end of the data.
  close(fd[1]);
  FILE* in = fdopen(fd[0], "rb");
  BMP img;
  ASSERT_TRUE(img.ReadFromFile(in));
  std::fclose(in);
  // Pixel (2, 1) holds index 10 * 2 + 1 = 21. Had the gap not been consumed, the indexes would
  // come from the filler bytes.
  EXPECT_TRUE(f.palette[21] == px(img, 2, 1));
  EXPECT_TRUE(f.palette[10] == px(img, 1, 0));
}

TEST(BmpRead, ThirtyTwoBitsKeepTheFourthByte) {
  BmpFixture f;
  f.width = 2;
  f.height = 1;
  f.bits = 32;
  // The number is stored low byte first, so blue is the byte that x changes: 0x30 at x 0 and 0x31
  // at x 1.
  f.value = [](int x, int) { return 0x7F102030u + static_cast<uint32_t>(x); };
  const Bytes b = f.bytes();
  BMP img;
  ASSERT_TRUE(img.ReadFromFile1(b.data(), b.size()));
  EXPECT_EQ(0x7F, img(1, 0)->alpha);
  EXPECT_EQ(0x31, img(1, 0)->blue);
}

TEST(BmpRead, ColourEntriesComeFromTheSpaceBeforeThePixels) {
  // 1. An 8-bit file with room for two entries: the rest of the table is white
  //    and the pixels are read right after the second entry.
  BmpFixture two;
  two.width = 4;
  two.height = 1;
  two.bits = 8;
  two.palette = {{1, 2, 3}, {4, 5, 6}};
  // The indexes along the row are 0, 1, 0 and 200. The last one lies far past the two entries
  // present, and must find a white entry rather than stale memory.
  two.value = [](int x, int) { return static_cast<uint32_t>(x == 3 ? 200 : x % 2); };
  Bytes b = two.bytes();
  BMP img;
  ASSERT_TRUE(img.ReadFromFile1(b.data(), b.size()));
  EXPECT_TRUE((Rgb{1, 2, 3}) == px(img, 0, 0));
  EXPECT_TRUE((Rgb{4, 5, 6}) == px(img, 1, 0));
  EXPECT_TRUE((Rgb{255, 255, 255}) == px(img, 3, 0));
  // Index 2 is the first entry after the two that the file brought, so it shows that the white
  // filling starts right there.
  EXPECT_EQ(255, img.GetColor(2).red);

  // 2. A 124-byte header on a 1-bit file: the 84 extra bytes are taken as the
  //    table, so both entries read as the zero bytes there (black).
  BmpFixture mono = monoFixture(8, 1, [](int x, int) { return x < 4; });
  mono.infoSize = 124;
  b = mono.bytes();
  ASSERT_TRUE(img.ReadFromFile1(b.data(), b.size()));
  EXPECT_TRUE((Rgb{0, 0, 0}) == px(img, 7, 0));
}

TEST(BmpRead, PixelDataCutShortReadsTrueWithWhiteTopRows) {
  BmpFixture f = rgbFixture(4, 6, [](int, int) { return Rgb{0, 0, 0}; });
  // A row takes 12 bytes, so 29 of the 72 pixel bytes go and 43 stay: three whole rows, which are
  // the bottom ones because the file is bottom-up, and 7 bytes of row 2.
  f.cutBytes = f.rowBytes() * 2 + 5;  // the top two rows and part of the third
  f.write("cut.bmp");
  const Bytes mem = f.bytes();
  BMP fromPath, fromMemory;
  ASSERT_TRUE(fromPath.ReadFromFile("cut.bmp"));
  ASSERT_TRUE(fromMemory.ReadFromFile1(mem.data(), mem.size()));
  for (BMP* b : {&fromPath, &fromMemory}) {
    for (int y = 0; y < 6; ++y) {
      // Column 2 is the telling one in row 2: of its three bytes only the first survived the cut,
      // and the pixel must stay white rather than be half filled.
      const Rgb want = y < 3 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
      EXPECT_TRUE(want == px(*b, 2, y)) << "row " << y;
    }
  }
  // A 16-bit file cut short repeats the last word it read.
  BmpFixture w16;
  w16.width = 2;
  w16.height = 2;
  w16.bits = 16;
  w16.value = [](int x, int y) { return y == 1 && x == 0 ? 0x7C00u : 0x001Fu; };
  // Two words fill a 4-byte row with no padding, so 6 of the 8 bytes cut leave just the first
  // word, 0x7C00 at (0, 1). Its red field of 31 reads as 31 * 8 = 248, and the other pixels repeat
  // it.
  w16.cutBytes = 6;  // the whole top row and the second word of the bottom row
  const Bytes b16 = w16.bytes();
  BMP img;
  ASSERT_TRUE(img.ReadFromFile1(b16.data(), b16.size()));
  EXPECT_TRUE((Rgb{248, 0, 0}) == px(img, 1, 1));
  EXPECT_TRUE((Rgb{248, 0, 0}) == px(img, 1, 0));
}

TEST(BmpRead, RefusedFilesLeaveAOneByOneImage) {
  // Each change spoils one thing in a good 4 x 4 image of 24 bits. The says fields alter only the
  // size announced in the header, so huge images can be claimed by a tiny file.
  struct Case {
    int n;
    const char* what;
    std::function<void(BmpFixture&)> change;
  };
  // The size cases break one limit at a time: 16385 x 1 is few dots in all, while 4096 x 2049 is
  // 8,392,704 dots with both sides allowed. In the last case 54 + 48 - 58 = 44 bytes remain, fewer
  // than the 54 of the two headers.
  const Case cases[] = {
      {1, "top-down (negative height)", [](BmpFixture& f) { f.topDown = true; }},
      {2, "RLE 8", [](BmpFixture& f) { f.bits = 8; f.palette = grayPalette(256); f.compression = 1; }},
      {3, "RLE 4", [](BmpFixture& f) { f.bits = 4; f.palette = grayPalette(16); f.compression = 2; }},
      {4, "compression 4", [](BmpFixture& f) { f.compression = 4; }},
      {5, "bit fields at 24 bits", [](BmpFixture& f) { f.compression = 3; }},
      {6, "2 bits a pixel", [](BmpFixture& f) { f.bits = 2; f.palette = grayPalette(4); }},
      {7, "width 0", [](BmpFixture& f) { f.width = 0; }},
      {8, "wider than 16,384 dots", [](BmpFixture& f) { f.saysWidth = 16385; f.saysHeight = 1; }},
      {9, "taller than 16,384 dots", [](BmpFixture& f) { f.saysWidth = 1; f.saysHeight = 16385; }},
      {10, "more than 8,388,608 dots in all", [](BmpFixture& f) { f.saysWidth = 4096; f.saysHeight = 2049; }},
      {11, "a 60-byte file asking for two gigadots", [](BmpFixture& f) { f.saysWidth = 65535; f.saysHeight = 32767; }},
      {12, "header cut short", [](BmpFixture& f) { f.cutBytes = f.rowBytes() * f.height + 10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + ". " + c.what);
    BmpFixture f = rgbFixture(4, 4, colourAt);
    c.change(f);
    f.write("bad.bmp");
    const Bytes mem = f.bytes();
    BMP fromPath, fromMemory;
    // Starting from 30 x 30 shows that a refused read throws the former image away. With a new
    // object, a reader that merely left the size alone would be harder to tell apart.
    fromPath.SetSize(30, 30);
    EXPECT_FALSE(fromPath.ReadFromFile("bad.bmp"));
    EXPECT_FALSE(fromMemory.ReadFromFile1(mem.data(), mem.size()));
    EXPECT_TRUE(isMinimal(fromPath));
    EXPECT_TRUE(isMinimal(fromMemory));
    EXPECT_TRUE((Rgb{255, 255, 255}) == px(fromPath, 0, 0));
  }
}

TEST(BmpImage, SizeLimits) {
  // The largest accepted sizes are the limits themselves.
  BMP img;
  EXPECT_TRUE(img.SetSize(1, 16384));
  // 16384 * 512 is exactly 8,388,608 dots, so the limit itself is accepted. Below, 4097 * 2048 is
  // 8,390,656 and fails on the total alone, as neither side is over 16,384.
  EXPECT_TRUE(img.SetSize(16384, 512));
  EXPECT_FALSE(img.SetSize(16385, 1));
  EXPECT_FALSE(img.SetSize(4097, 2048));
  // A refused SetSize changes nothing, so the width is still that of the last accepted call.
  EXPECT_EQ(16384, img.TellWidth());
}

// A wrong signature is treated differently from a bitmap that can't be used: the image keeps its
// size and depth here, while RefusedFilesLeaveAOneByOneImage expects it reset to 1 x 1.
TEST(BmpRead, NotABitmapLeavesTheImageAsItWas) {
  writeFile("x.bmp", "PK not a bitmap at all, but long enough for a header....");
  BMP img;
  ASSERT_TRUE(img.SetSize(3, 2));
  EXPECT_FALSE(img.ReadFromFile("x.bmp"));
  EXPECT_EQ(3, img.TellWidth());
  EXPECT_EQ(24, img.TellBitDepth());
}

TEST(BmpRead, OnlyRegularFilesAreOpened) {
  rgbFixture(2, 2, colourAt).write("real.bmp");
  ASSERT_EQ(0, mkfifo("fifo.bmp", 0600));
  ASSERT_EQ(0, symlink("fifo.bmp", "link.bmp"));
  ASSERT_EQ(0, mkdir("dir.bmp", 0700));
  // Links are followed, and the type of their target decides: this one leads to a regular file and
  // must open, the other leads to the FIFO and must not.
  ASSERT_EQ(0, symlink("real.bmp", "good-link.bmp"));
  // Nobody writes to the FIFO: a blocking open would hang here.
  for (const char* p : {"fifo.bmp", "link.bmp", "dir.bmp", "missing.bmp", ""}) {
    SCOPED_TRACE(p);
    BMP img;
    EXPECT_FALSE(img.ReadFromFile(p));
    EXPECT_TRUE(isMinimal(img));
  }
  BMP img;
  // The cast picks the overload, since a bare nullptr would fit both the path and the stream form.
  EXPECT_FALSE(img.ReadFromFile(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(img.ReadFromFile(static_cast<FILE*>(nullptr)));
  EXPECT_FALSE(img.ReadFromFile1(nullptr, 10));
  EXPECT_TRUE(img.ReadFromFile("good-link.bmp"));
  // The header helper must not block on a FIFO either. It answers type 0, where a real bitmap
  // gives 19778.
  EXPECT_EQ(0, GetBMFH("fifo.bmp").bfType);
}

TEST(BmpImage, DefaultClampForceNewHeightAndCopy) {
  BMP img;
  EXPECT_EQ(1, img.TellWidth());
  EXPECT_EQ(24, img.TellBitDepth());
  EXPECT_TRUE((Rgb{255, 255, 255}) == px(img, 0, 0));

  const BmpFixture f = rgbFixture(6, 20, colourAt);
  const Bytes b = f.bytes();
  ASSERT_TRUE(img.ReadFromFile1(b.data(), b.size()));
  // Coordinates outside the image take the nearest edge: column -1 reads column 0, column 9 of 6
  // reads column 5, and row 400 of 20 reads row 19.
  EXPECT_TRUE(colourAt(0, 5) == px(img, -1, 5));
  EXPECT_TRUE(colourAt(5, 7) == px(img, 6 + 3, 7));
  EXPECT_TRUE(colourAt(2, 19) == px(img, 2, 400));

  img.forceNewHeight(8);
  EXPECT_EQ(8, img.TellHeight());
  // Clamping must follow the forced height and not the 20 rows first read: row 18 now gives row 7.
  // The copy made next has to take over that height too.
  EXPECT_TRUE(colourAt(3, 7) == px(img, 3, 8 + 10));
  BMP copy(img);
  EXPECT_EQ(8, copy.TellHeight());
  EXPECT_EQ(6, copy.TellWidth());
  EXPECT_TRUE(colourAt(4, 7) == px(copy, 4, 7));
  // The copy is deep.
  copy(0, 0)->red = 1;
  // The original red at (0, 0) is 0, so the 1 written through the copy would show here if both
  // shared their pixels.
  EXPECT_EQ(colourAt(0, 0).r, img(0, 0)->red);

  // An indexed copy brings its table.
  BMP eight;
  eight.SetBitDepth(8);
  // RGBApixel lists blue, green, red and alpha in that order, so this entry has red 3.
  eight.SetColor(9, RGBApixel{1, 2, 3, 0});
  BMP eightCopy(eight);
  EXPECT_EQ(3, eightCopy.GetColor(9).red);
}

TEST(BmpImage, SizeDepthTablesAndResolution) {
  BMP img;
  ASSERT_TRUE(img.SetSize(5, 4));
  EXPECT_FALSE(img.SetSize(0, 10));
  EXPECT_FALSE(img.SetSize(10, -1));
  EXPECT_EQ(5, img.TellWidth());
  // A depth that isn't supported is refused and the old one stays. At 24 bits there is no colour
  // table, so the table calls below fail and GetColor answers white.
  EXPECT_FALSE(img.SetBitDepth(3));
  EXPECT_EQ(24, img.TellBitDepth());
  EXPECT_FALSE(img.CreateStandardColorTable());
  EXPECT_FALSE(img.SetColor(0, RGBApixel{0, 0, 0, 0}));
  EXPECT_EQ(255, img.GetColor(0).green);

  struct Entry {
    int n, bits, index, r, g, b;
  };
  // The standard tables, entries that tell them apart.
  const Entry entries[] = {
      {1, 1, 0, 0, 0, 0},       {2, 1, 1, 255, 255, 255},  {3, 4, 7, 128, 128, 128}, {4, 4, 8, 192, 192, 192},
      {5, 4, 14, 0, 255, 255},  {6, 8, 7, 192, 192, 192},  {7, 8, 8, 192, 220, 192}, {8, 8, 9, 166, 202, 240},
      {9, 8, 10, 64, 32, 0},    {10, 8, 245, 160, 192, 192}, {11, 8, 246, 255, 251, 240}, {12, 8, 248, 128, 128, 128},
      {13, 8, 255, 255, 255, 255},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.n);
    // Changing the depth has to fill in the standard table by itself, as the loop reads the
    // entries without calling CreateStandardColorTable.
    ASSERT_TRUE(img.SetBitDepth(e.bits));
    const RGBApixel c = img.GetColor(e.index);
    EXPECT_EQ(e.r, c.red);
    EXPECT_EQ(e.g, c.green);
    EXPECT_EQ(e.b, c.blue);
    EXPECT_EQ(0, c.alpha);
    EXPECT_EQ(1 << e.bits, img.TellNumberOfColors());
  }
  EXPECT_FALSE(img.SetColor(256, RGBApixel{0, 0, 0, 0}));
  // An entry changed by hand is overwritten when the standard table is made again: index 5 goes
  // from 9 back to its red of 128.
  ASSERT_TRUE(img.SetColor(5, RGBApixel{9, 9, 9, 0}));
  ASSERT_TRUE(img.CreateStandardColorTable());
  EXPECT_EQ(128, img.GetColor(5).red);
  img.SetBitDepth(32);
  // The count at 32 bits is 2^24, because the fourth byte adds no colours; shifting 1 by the
  // depth, as in the loop above, would not work for an int.
  EXPECT_EQ(16777216, img.TellNumberOfColors());

  BMP dpi;
  EXPECT_EQ(96, dpi.TellHorizontalDPI());  // unset: 96, and set to 3780 (which reads back as 96)
  EXPECT_EQ(96, dpi.TellVerticalDPI());
  // Both conversions drop the fraction. 96 dots per inch are 3779.5 per metre, kept as 3779, which
  // reads back as 95.98 and so 95; 300 becomes 11811 and reads back as 299. The unset 3780 is
  // 96.01, hence 96.
  dpi.SetDPI(96, 300);
  EXPECT_EQ(95, dpi.TellHorizontalDPI());
  EXPECT_EQ(299, dpi.TellVerticalDPI());
}

// ---- the writer, read back by PIL ----------------------------------------

namespace {

// The system's interpreter is preferred, so that a PIL installed as a system package is found even
// when another python3 comes first on PATH.
std::string python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

bool havePil() { return std::system((python() + " -c 'import PIL' 2>/dev/null").c_str()) == 0; }

// "w h" then one "r g b" line per pixel, rows from the top.
std::string pilPixels(const std::string& path) {
  // std::system returns only a status, so the pixels go through pil.txt in the working directory.
  // The path becomes part of the shell command as it stands; the caller here passes a plain file
  // name.
  const std::string cmd = python() +
                          " -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB'); "
                          "print(im.width, im.height); [print(*im.getpixel((x,y))) for y in range(im.height) for x in "
                          "range(im.width)]\" " +
                          path + " > pil.txt";
  // An empty answer can't pass for a good one, because the expected text starts with the image
  // size.
  if (std::system(cmd.c_str()) != 0) return "";
  std::ifstream in("pil.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(BmpWrite, EveryDepthReadsBackInPil) {
  if (!havePil()) GTEST_SKIP() << "Python's PIL is not installed (scripts/setup.sh installs python3-pil)";
  // The two functions differ where writing loses something: at 8 bits a colour becomes its nearest
  // table entry, and at 16 bits the low bits of each channel are dropped.
  struct Case {
    int n, bits;
    std::function<Rgb(int, int)> colour;  // what the image holds
    std::function<Rgb(int, int)> stored;  // what the file says
  };
  auto mono = [](int x, int y) { return (x + y) % 3 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; };
  // Colours of the 4-bit standard table.
  auto sixteen = [](int x, int y) {
    static const Rgb t[] = {{128, 0, 0}, {0, 128, 0}, {0, 255, 255}, {192, 192, 192}, {255, 255, 0}};
    return t[(x + 2 * y) % 5];
  };
  // Near a table colour: written as that entry.
  auto near8 = [](int x, int) { return x % 2 ? Rgb{250, 2, 1} : Rgb{30, 35, 60}; };
  auto is8 = [](int x, int) { return x % 2 ? Rgb{255, 0, 0} : Rgb{32, 32, 64}; };
  // 5-6-5 fields, which PIL widens to 8 bits as field x 255 / field maximum.
  auto s16 = [](int x, int y) {
    const Rgb c = colourAt(x, y);
    // Integer division drops the fraction at both steps. Blue 200 at (0, 0) becomes field 25, and
    // 25 * 255 / 31 gives 205. Green divides by 4 because its field has six bits.
    return Rgb{static_cast<uint8_t>(c.r / 8 * 255 / 31), static_cast<uint8_t>(c.g / 4 * 255 / 63),
               static_cast<uint8_t>(c.b / 8 * 255 / 31)};
  };
  const Case cases[] = {
      {1, 1, mono, mono},      {2, 4, sixteen, sixteen}, {3, 8, near8, is8},
      {4, 16, colourAt, s16},  {5, 24, colourAt, colourAt}, {6, 32, colourAt, colourAt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + ". " + std::to_string(c.bits) + " bits");
    const int w = 11, h = 3;  // odd width: every depth pads its rows
    BMP img;
    ASSERT_TRUE(img.SetBitDepth(c.bits));
    ASSERT_TRUE(img.SetSize(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb k = c.colour(x, y);
        *img(x, y) = RGBApixel{k.b, k.g, k.r, 0};
      }
    ASSERT_TRUE(img.WriteToFile("out.bmp"));
    std::stringstream want;
    // Built in the layout that pilPixels returns, so one comparison of strings covers the size,
    // the order of the rows and each pixel.
    want << w << " " << h << "\n";
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb k = c.stored(x, y);
        want << int(k.r) << " " << int(k.g) << " " << int(k.b) << "\n";
      }
    EXPECT_EQ(want.str(), pilPixels("out.bmp"));
  }
}

TEST(BmpWrite, HeaderFieldsByDepth) {
  struct Case {
    int n, bits;
    uint32_t offBits, compression;
  };
  // The pixels start after 54 bytes of headers plus whatever the depth adds: 2, 16 or 256 entries
  // of 4 bytes give 62, 118 and 1078, and the three 4-byte masks at 16 bits give 66.
  for (const Case k : {Case{1, 1, 62, 0}, Case{2, 4, 118, 0}, Case{3, 8, 1078, 0}, Case{4, 16, 66, 3},
                       Case{5, 24, 54, 0}, Case{6, 32, 54, 0}}) {
    SCOPED_TRACE(k.n);
    BMP img;
    ASSERT_TRUE(img.SetBitDepth(k.bits));
    ASSERT_TRUE(img.SetSize(5, 3));
    ASSERT_TRUE(img.WriteToFile("h.bmp"));
    const Bytes b = readFile("h.bmp");
    // Rows are rounded up to whole 4-byte words: 5 pixels take 4 bytes at 1 bit, 12 at 16 bits and
    // 16 at 24 bits.
    const size_t row = (5 * size_t(k.bits) + 31) / 32 * 4;
    ASSERT_EQ(k.offBits + 3 * row, b.size());
    // Assembles the bytes by hand, so the check doesn't depend on the byte order of the machine.
    auto le32 = [&b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24; };
    EXPECT_EQ(b.size(), le32(2));           // bfSize
    EXPECT_EQ(k.offBits, le32(10));         // bfOffBits
    EXPECT_EQ(40u, le32(14));               // biSize
    EXPECT_EQ(k.compression, le32(30));     // biCompression
    EXPECT_EQ(3 * row, le32(34));           // biSizeImage
    EXPECT_EQ(3780u, le32(38));             // resolution, 3780 where unset
    EXPECT_EQ(0u, le32(46));                // biClrUsed
  }
}

TEST(BmpWrite, FailuresAnswerFalse) {
  BMP img;
  // At 24 bits this needs 54 + 100 * 300 = 30,054 bytes, well beyond the limit of 1000 set below.
  img.SetSize(100, 100);
  EXPECT_FALSE(img.WriteToFile("no-such-dir/out.bmp"));
  EXPECT_FALSE(img.WriteToFile(nullptr));
  // A file size limit lets the header through and stops the rows.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit lim = {1000, 1000};
  // The limit stays in force for the rest of the process. The h.bmp that a later test writes is
  // only 54 + 4 * 28 = 166 bytes, so it still fits.
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &lim));
  EXPECT_FALSE(img.WriteToFile("big.bmp"));
}

// ---- operations kept with the type ----------------------------------------

TEST(BmpExtras, OneLineOperations) {
  EXPECT_EQ(1, IntPow(7, 0));
  // Exponents of zero and below both give 1; no fraction is attempted.
  EXPECT_EQ(1, IntPow(7, -2));
  EXPECT_EQ(256, IntPow(2, 8));
  EXPECT_TRUE(EasyBMPcheckDataSize());

  BmpFixture f = rgbFixture(9, 4, colourAt);
  f.write("h.bmp");
  // 19778 is 0x4D42, the letters BM read low byte first. After SwitchEndianess the same field of a
  // default header is 0x424D.
  EXPECT_EQ(19778, GetBMFH("h.bmp").bfType);
  EXPECT_EQ(54u, GetBMFH("h.bmp").bfOffBits);
  EXPECT_EQ(9, GetBMIH("h.bmp").biWidth);
  EXPECT_EQ(24, GetBitmapColorDepth("h.bmp"));
  // A missing file yields a default header and not an error, so the resolution is 3780 and the
  // depth 0. Callers can recognise the failure by the depth.
  EXPECT_EQ(3780, GetBMIH("missing.bmp").biXPelsPerMeter);
  EXPECT_EQ(0, GetBitmapColorDepth("missing.bmp"));

  BMFH fh;
  fh.bfOffBits = 0x01020304;
  fh.SwitchEndianess();
  EXPECT_EQ(0x04030201u, fh.bfOffBits);
  EXPECT_EQ(0x424D, fh.bfType);

  testing::internal::CaptureStdout();
  DisplayBitmapInfo("h.bmp");
  const std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, shown.find("File information for file h.bmp"));
  EXPECT_NE(std::string::npos, shown.find("BITMAPFILEHEADER:"));
  EXPECT_NE(std::string::npos, shown.find("bfType: 19778"));
  EXPECT_NE(std::string::npos, shown.find("biWidth: 9"));

  // Diagnostics only while switched on.
  BMP img;
  // The same out-of-range access is made with the warnings off and then on. Captures must be
  // closed before the next one starts, which is why each is read back at once.
  testing::internal::CaptureStdout();
  img(-1, 0);
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  SetEasyBMPwarningsOn();
  EXPECT_TRUE(GetEasyBMPwarningState());
  testing::internal::CaptureStdout();
  img(-1, 0);
  EXPECT_NE("", testing::internal::GetCapturedStdout());
  // The switch is global to the process, so it is turned off again before other tests look at the
  // output.
  SetEasyBMPwarningsOff();
  EXPECT_FALSE(GetEasyBMPwarningState());

  FILE* fp = std::fopen("h.bmp", "rb");
  std::vector<char> buf(6400);
  EXPECT_TRUE(SafeFread(buf.data(), 2, 7, fp));
  // The request of 64 * 100 bytes matches the buffer of 6400 exactly, so even a complete read
  // would stay inside it. The file has 166 bytes, and a short read must answer false.
  EXPECT_FALSE(SafeFread(buf.data(), 64, 100, fp));  // the file is shorter
  std::fclose(fp);
}

TEST(BmpExtras, ColoursCopiesAndRescale) {
  BMP eight;
  eight.SetBitDepth(8);
  // The initialisers run blue, green, red, alpha: the first colour is pure red, the second has red
  // 129, green 126 and blue 130.
  RGBApixel red = {0, 0, 255, 0}, nearGrey = {130, 126, 129, 0};
  EXPECT_EQ(249, eight.FindClosestColor(red));  // exact match
  EXPECT_EQ(164, eight.FindClosestColor(nearGrey));  // 164 and 248 are both (128, 128, 128)
  RGBApixel black = {0, 0, 0, 0};
  EXPECT_EQ(0, eight.FindClosestColor(black));  // lowest index of the ties

  struct Grey {
    int bits, index, value;
  };
  // The grey step is 255 divided by the highest index: 255 at 1 bit, 17 at 4 bits, so entry 3 is
  // 51, and 1 at 8 bits, so entry 77 is 77.
  for (const Grey g : {Grey{1, 1, 255}, Grey{4, 3, 51}, Grey{8, 77, 77}}) {
    BMP t;
    t.SetBitDepth(g.bits);
    ASSERT_TRUE(CreateGrayscaleColorTable(t));
    EXPECT_EQ(g.value, t.GetColor(g.index).green) << g.bits;
  }
  BMP deep;
  EXPECT_FALSE(CreateGrayscaleColorTable(deep));

  BMP from, to;
  const Bytes b = rgbFixture(4, 4, colourAt).bytes();
  ASSERT_TRUE(from.ReadFromFile1(b.data(), b.size()));
  to.SetSize(5, 5);
  // Source (2, 1) lands on (3, 0), so each pixel moves one column right and one row up. The right
  // bound of 5 lies outside the 4-wide source and is cut to 3.
  RangedPixelToPixelCopy(from, 2, 5, 3, 1, to, 3, 0);  // x 2..3 in the source, rows 1..3, clipped at x 5 of the target
  EXPECT_TRUE(colourAt(2, 1) == px(to, 3, 0));
  EXPECT_TRUE(colourAt(3, 3) == px(to, 4, 2));
  EXPECT_TRUE((Rgb{255, 255, 255}) == px(to, 2, 0));
  RGBApixel key = *from(1, 1);
  // Pixels of the source equal to the key are skipped, so (1, 1), the key's own origin, leaves the
  // target white. The row bounds come as 0, 1 here and as 3, 1 above; either order works.
  RangedPixelToPixelCopyTransparent(from, 0, 1, 0, 1, to, 0, 0, key);
  EXPECT_TRUE((Rgb{255, 255, 255}) == px(to, 1, 1));
  EXPECT_TRUE(colourAt(0, 1) == px(to, 0, 1));
  PixelToPixelCopy(from, 9, 9, to, 2, 4);  // clamped source
  EXPECT_TRUE(colourAt(3, 3) == px(to, 2, 4));
  RGBApixel source = *from(0, 0);
  // The key is the colour of the very pixel being copied, so nothing is written and the target
  // keeps what the clamped copy put there.
  PixelToPixelCopyTransparent(from, 0, 0, to, 2, 4, source);
  EXPECT_TRUE(colourAt(3, 3) == px(to, 2, 4));
  EXPECT_TRUE(from.SetPixel(0, 0, key));
  // Writing is stricter than reading: SetPixel refuses a column outside the image, while GetPixel
  // clamps (-5, -5) to (0, 0), which by now holds the key colour set just above.
  EXPECT_FALSE(from.SetPixel(4, 0, key));
  const RGBApixel got = from.GetPixel(-5, -5);
  EXPECT_TRUE(colourAt(1, 1) == (Rgb{got.red, got.green, got.blue}));

  // Rescale: sizes by mode, and a 2 x 2 grown to 3 x 3 takes the mean in its middle.
  struct Size {
    char mode;
    int value, w, h;
  };
  // Starting from 20 x 6, the other side keeps the proportion and loses its fraction: width 5
  // gives a height of 1.5, taken as 1. One per cent would give less than a dot, so each side is
  // held at 1. F applies its value to the longer side here.
  for (const Size s : {Size{'p', 50, 10, 3}, Size{'W', 5, 5, 1}, Size{'h', 12, 40, 12}, Size{'F', 40, 40, 12},
                       Size{'P', 1, 1, 1}}) {
    BMP r;
    r.SetSize(20, 6);
    ASSERT_TRUE(Rescale(r, s.mode, s.value)) << s.mode;
    EXPECT_EQ(s.w, r.TellWidth()) << s.mode;
    EXPECT_EQ(s.h, r.TellHeight()) << s.mode;
    EXPECT_EQ(24, r.TellBitDepth());
  }
  BMP r;
  EXPECT_FALSE(Rescale(r, 'X', 10));
  // The two pixels not set to black keep the white of a new image, so the square has black and
  // white on opposite corners.
  r.SetSize(2, 2);
  *r(0, 0) = RGBApixel{0, 0, 0, 0};
  *r(1, 1) = RGBApixel{0, 0, 0, 0};
  ASSERT_TRUE(Rescale(r, 'W', 3));
  // The middle takes all four pixels equally: (0 + 255 + 255 + 0) / 4 is 127.5, which comes out as
  // 128. The corners of the result fall on corners of the source and keep their colours unmixed.
  EXPECT_EQ(128, r(1, 1)->red);
  EXPECT_EQ(0, r(0, 0)->red);
  EXPECT_EQ(255, r(2, 0)->green);
}
