// The main job's program, run as scripts/main-job.sh runs it, in the case's
// own working directory: the first library prints the sample receipt to the
// fake printer on 127.0.0.1; the second library, loaded, prints the same
// receipt through its KV410_iImprimirTexto as GS v 0 bands to a fake printer
// on a pseudo-terminal, saved as "receipt.png", and saves the same text
// collected as a job through its job entries as "receipt.bmp".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Pil.h"
#include "support/Symbols.h"
#include "support/TestDir.h"

namespace {

struct DemoRun {
  int status = -1;
  std::string out;
};

// Bounded: coreutils' timeout ends a hung demo.
DemoRun runDemo() {
  const char* lib = std::getenv("KV_TEST_LIBDIR");
  const std::string cmd = std::string("timeout -k 5 60 '") + KV_DEMO_PROGRAM + "' '" + (lib ? lib : ".") + "' 2>&1";
  DemoRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The lines after a heading up to the line `end`, without the blank ones
// that end the section (blank lines inside it are the receipt's own).
std::vector<std::string> section(const std::string& out, const std::string& heading, const std::string& end) {
  std::vector<std::string> lines;
  const size_t at = out.find(heading);
  if (at == std::string::npos) return lines;
  std::istringstream s(out.substr(out.find('\n', at) + 1));
  std::string line;
  while (std::getline(s, line) && line != end) lines.push_back(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

uint32_t be32(const kvtest::Bytes& b, size_t i) {
  return uint32_t(b[i]) << 24 | uint32_t(b[i + 1]) << 16 | uint32_t(b[i + 2]) << 8 | b[i + 3];
}

struct Png {
  uint32_t width = 0, height = 0;
  int depth = 0, colour = 0;
  std::vector<uint8_t> raw;  // inflated IDAT: a filter byte, then the row
};

// Reads the chunks, checking every CRC (PNG, ISO/IEC 15948), and inflates the
// image data. "" when sound, else what is wrong.
std::string readPng(const kvtest::Bytes& f, Png& png) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(kSignature, kSignature + 8, f.begin())) return "no PNG signature";
  std::vector<uint8_t> idat;
  bool end = false;
  for (size_t i = 8; i < f.size() && !end;) {
    if (i + 12 > f.size()) return "chunk cut short at " + std::to_string(i);
    const uint32_t len = be32(f, i);
    if (len > f.size() - i - 12) return "chunk longer than the file at " + std::to_string(i);
    const std::string type(f.begin() + long(i + 4), f.begin() + long(i + 8));
    const uint8_t* data = f.data() + i + 8;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), f.data() + i + 4, len + 4);
    if (crc != be32(f, i + 8 + len)) return "bad CRC in " + type;
    if (type == "IHDR") {
      if (len != 13) return "IHDR of " + std::to_string(len) + " bytes";
      png.width = be32(f, i + 8);
      png.height = be32(f, i + 12);
      png.depth = data[8];
      png.colour = data[9];
      if (data[10] || data[11] || data[12]) return "unexpected compression, filter or interlace method";
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      end = true;
    }
    i += 12 + len;
  }
  if (!end) return "no IEND";
  png.raw.assign(size_t(png.height) * ((png.width + 7) / 8 + 1) + 1, 0);
  uLongf n = png.raw.size();
  if (uncompress(png.raw.data(), &n, idat.data(), uLong(idat.size())) != Z_OK) return "IDAT does not inflate";
  if (n != png.raw.size() - 1) return "IDAT inflates to " + std::to_string(n) + " bytes";
  png.raw.resize(n);
  return "";
}

std::string letters(const std::string& s) {
  std::string r;
  for (unsigned char c : s)
    if (std::isalnum(c)) r += static_cast<char>(std::toupper(c));
  return r;
}

}  // namespace

TEST(MainJob, PrintsTheReceiptDecodedAndSavesItsImage) {
  const DemoRun r = runDemo();
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.status, 0);

  // 1. The first library's bytes, decoded: the sample receipt's words, its
  //    accents back in UTF-8 (sent in code page 1252).
  const auto printed = section(r.out, "--- what the printer received", "loaded libTKDRX.so");
  ASSERT_FALSE(printed.empty());
  std::string text;
  for (const auto& l : printed) text += l + "\n";
  for (const char* word : {"PADARIA MODELO LTDA", "Rua das Flores, 100 - Centro", "Pão francês 10 x 0,80      8,00",
                           "Café com leite 2 x 4,50    9,00", "TOTAL R$                17,00",
                           "Obrigado pela preferência!"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
  EXPECT_NE(text.find("[GS V cut]"), std::string::npos);
  EXPECT_NE(text.find("[GS k barcode 67 (12 bytes)]"), std::string::npos) << "the EAN-13 tag";

  // 2. The image line names the file in the working directory.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(receipt image \((\d+) x (\d+) dots\): (\S+))")));
  const unsigned width = std::stoul(m[1]), height = std::stoul(m[2]);
  EXPECT_EQ(m[3].str(), kvtest::testDir() + "/receipt.png");

  // 3. The PNG itself: 1-bit greyscale, the engine's 512-dot line (the
  //    model's print width), as many rows as the library's own BMP of the same
  //    job (its 130 bytes of headers and colours, then 64 bytes a row), every
  //    row unfiltered.
  Png png;
  ASSERT_EQ(readPng(kvtest::readFile("receipt.png"), png), "");
  EXPECT_EQ(png.depth, 1);
  EXPECT_EQ(png.colour, 0);
  EXPECT_EQ(png.width, 512u);
  EXPECT_EQ(png.width, width);
  EXPECT_EQ(png.height, height);
  EXPECT_EQ(kvtest::readFile("receipt.bmp").size(), 130u + 64u * png.height);
  EXPECT_NE(r.out.find("KV410_iImprimirTexto(sample receipt, Latin-1) = 1\n"), std::string::npos);
  size_t black = 0, rowBytes = png.width / 8 + 1;
  for (size_t y = 0; y < png.height; ++y) {
    ASSERT_EQ(png.raw[y * rowBytes], 0) << "row " << y;
    for (size_t k = 1; k < rowBytes; ++k) black += 8 - __builtin_popcount(png.raw[y * rowBytes + k]);
  }
  // Text, not a blank or an inverted page.
  EXPECT_GT(black, 2000u);
  EXPECT_LT(black, size_t(png.width) * png.height / 4);
  EXPECT_EQ(kvtest::readFile("receipt.png.tmp").size(), 0u);
}

// The SAT sale fixture printed from its file by the first library, decoded:
// its identification, an accented label, the amounts at the right edge, the
// Code 128 of the key, the QR commands and the cut.
TEST(MainJob, PrintsTheSatSaleFromItsFile) {
  const DemoRun r = runDemo();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("venda-um-item.xml) = 1\n"), std::string::npos) << r.out;
  const auto lines = section(r.out, "--- the SAT sale receipt", "--- end of the SAT sale receipt");
  ASSERT_FALSE(lines.empty()) << r.out;
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  for (const char* part : {"Padaria Pão Quente", "Extrato No.000042", "CUPOM FISCAL ELETRÔNICO - SAT",
                           "Razão Social/Nome:", "Troco                                               0,50",
                           "3526 1144 5556 6600 0177 5990 0456 7890 0004 2123 4561 ", "[GS k barcode 73 (24 bytes)]",
                           "[GS ( k (88 bytes)]", "[GS V cut]"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// The EAN-13 the second library drew reads back with zxing-cpp, and its BMP
// of the same text as a job, read by PIL, holds the very dots the printer
// received.
TEST(MainJob, TheImagesCarryAReadableEan13AndTheBmpIsWhatWasPrinted) {
  KV_PIL_OR_SKIP();
  const DemoRun r = runDemo();
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("saved by the library as a monochrome BMP: " + kvtest::testDir() + "/receipt.bmp"), std::string::npos)
      << r.out;
  Png png;
  ASSERT_EQ(readPng(kvtest::readFile("receipt.png"), png), "");
  const size_t rowBytes = png.width / 8 + 1;
  kvtest::Raster image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  for (size_t y = 0; y < png.height; ++y)
    for (size_t k = 1; k < rowBytes; ++k) image.rows.push_back(static_cast<uint8_t>(~png.raw[y * rowBytes + k]));
  EXPECT_EQ(kvtest::decode(image, ZXing::BarcodeFormat::EAN13), std::optional<std::string>("7891000000014"));
  std::string error;
  const auto bmp = kvtest::readWithPil("receipt.bmp", &error);
  ASSERT_TRUE(bmp) << error;
  ASSERT_EQ(bmp->width, image.width);
  ASSERT_EQ(bmp->height, image.height);
  size_t differ = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &bmp->rgb[3 * (static_cast<size_t>(y) * image.width + x)];
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      // The paper is light grey (0xDF), the ink black.
      EXPECT_TRUE(black || (p[0] == 0xDF && p[1] == 0xDF && p[2] == 0xDF)) << x << "," << y;
      differ += black != image.at(x, y);
    }
  EXPECT_EQ(differ, 0u);
}

// Read by an independent PNG reader and OCR (tesseract, through leptonica):
// the image is a receipt a person can read.
TEST(MainJob, TheImageReadsBackAsTheReceipt) {
  if (std::system("tesseract --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tesseract-ocr is not installed (scripts/setup.sh installs it)";
  const DemoRun r = runDemo();
  ASSERT_EQ(r.status, 0) << r.out;
  FILE* p = popen("tesseract receipt.png stdout --psm 6 -l eng 2>/dev/null", "r");
  ASSERT_NE(p, nullptr);
  std::string read;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) read.append(buf, n);
  pclose(p);
  const std::string got = letters(read);
  for (const char* words : {"PADARIA MODELO LTDA", "Rua das Flores", "com leite", "4,50", "TOTAL", "17,00",
                            "Obrigado pela"})
    EXPECT_NE(got.find(letters(words)), std::string::npos) << words << " not in:\n" << read;
}
