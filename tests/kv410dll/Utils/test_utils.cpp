// Text folding, file reading, ABNT rounding, number parsing and the pause.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Utils/Seams.h"
#include "Utils/Utils.h"
#include "support/Bytes.h"
#include "support/Privileges.h"

using kvtest::bytes;
using kvtest::hex;

namespace {
std::string raw(const std::string& h) {
  kvtest::Bytes b = hex(h);
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST(Utf8Folding, FoldsTwoByteLatin1FormsOnly) {
  struct Row {
    int n;
    const char* in;
    const char* out;
  } rows[] = {
      {1, "41 C3 A7 C3 A3 6F", "41 E7 E3 6F"},  // "Ação": C3 xx -> xx + 40
      {2, "E2 82 AC", "E2 82 AC"},              // euro sign: three-byte form passes unchanged
      {3, "61 62 63 C2", "61 62 63 C2"},        // lead byte at the end has no continuation
      {4, "61 C3", "61 C3"},
      {5, "C2 A0 C2 BA", "A0 BA"},              // C2 xx -> xx
      {6, "", ""},
      {7, "80 41", "80 41"},                    // stray continuation byte copied
      {8, "53 C3 4F", "53 C3 4F"},              // Latin-1 "SÃO": not joined with the O
      {9, "C3 C3 A7", "C3 E7"},                 // a lead followed by a lead: the first passes
      {10, "C2 7F C3 C0", "C2 7F C3 C0"},       // bytes just outside 80-BF
      {11, "C2 80 C3 BF", "80 FF"},             // the edges of 80-BF
      {12, "C3 20 E7", "C3 20 E7"},             // Latin-1 text keeps its bytes
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    std::string in = raw(r.in);
    EXPECT_BYTES(hex(r.out), bytes(Utils::utf8toascii(in.c_str())));
  }
}

TEST(Utf8Folding, BoundedCopyHasStrncpySemantics) {
  char dst[12];
  std::memset(dst, 'x', sizeof dst);
  std::string in = raw("41 C3 A7 C3 A3 6F");
  Utils::utf8toascii(dst, in.c_str(), 6);
  EXPECT_BYTES(hex("41 E7 E3 6F 00 00 78"), kvtest::Bytes(dst, dst + 7));  // padded, not past len

  std::memset(dst, 'x', sizeof dst);
  Utils::utf8toascii(dst, "abcdef", 4);
  EXPECT_BYTES(hex("61 62 63 64 78"), kvtest::Bytes(dst, dst + 5));  // full: no terminator

  std::memset(dst, 'x', sizeof dst);
  Utils::utf8toascii(dst, "", 10);
  EXPECT_BYTES(kvtest::Bytes(12, 'x'), kvtest::Bytes(dst, dst + 12));  // empty source: untouched
}

TEST(Latin1ToUtf8, EncodesHighBytesAsTwo) {
  EXPECT_BYTES(hex("41 C3 A7"), bytes(Utils::asciiToUtf8(raw("41 E7"))));
  EXPECT_BYTES(hex("C2 A0"), bytes(Utils::asciiToUtf8(raw("A0"))));
  EXPECT_BYTES(hex("C3 BF C2 80"), bytes(Utils::asciiToUtf8(raw("FF 80"))));
  EXPECT_EQ("", Utils::asciiToUtf8(""));
  // Round trip over every Latin-1 byte.
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(all, Utils::utf8toascii(Utils::asciiToUtf8(all).c_str()));
}

TEST(AbntRounding, RoundsByTheThirdAndFourthDecimal) {
  struct Row {
    int n;
    double in;
    double out;
  } rows[] = {
      // The ABNT rule's own examples: third decimal < 5 cuts, > 5 rounds up,
      // 5 then a non-zero fourth rounds up, 5 then 0 rounds to an even second.
      {1, 2.674, 2.67},  {2, 2.676, 2.68},   {3, 2.6651, 2.67}, {4, 2.665, 2.66},
      {5, 2.675, 2.68},  {6, 1.005, 1.00},   {7, 0.125, 0.12},  {8, 0.135, 0.14},
      {9, 0.0, 0.0},     {10, 10.0, 10.0},
      // Negative amounts round like their magnitude: -2.678 gives -2.68.
      {11, -2.678, -2.68}, {12, -2.665, -2.66}, {13, -2.675, -2.68}, {14, -0.004, 0.0},
      // Past the 32-bit scaled range (214,748.3647).
      {15, 214748.375, 214748.38}, {16, 214748.3649, 214748.36}, {17, 5000000.126, 5000000.13},
      {18, -987654.326, -987654.33},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_DOUBLE_EQ(r.out, Utils::arredondarAbnt(r.in));
  }
}

TEST(AbntRounding, DigitsAndTruncation) {
  EXPECT_EQ(7, Utils::valorCasaDecimal(2.675, 2));
  EXPECT_EQ(5, Utils::valorCasaDecimal(2.675, 3));
  EXPECT_EQ(0, Utils::valorCasaDecimal(2.675, 4));
  EXPECT_EQ(2, Utils::valorCasaDecimal(2.675, 0));
  EXPECT_EQ(-7, Utils::valorCasaDecimal(-2.675, 2));
  EXPECT_DOUBLE_EQ(2.67, Utils::truncar2Casa(2.679));
  EXPECT_DOUBLE_EQ(-2.67, Utils::truncar2Casa(-2.679));
  EXPECT_DOUBLE_EQ(21474836.47, Utils::truncar2Casa(21474836.479));
  EXPECT_DOUBLE_EQ(99999999.99, Utils::truncar2Casa(99999999.999));
  // Values with no meaningful cents pass through rather than overflow.
  EXPECT_DOUBLE_EQ(1e300, Utils::arredondarAbnt(1e300));
  EXPECT_TRUE(std::isnan(Utils::arredondarAbnt(NAN)));
}

TEST(NumberFromText, ReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(3.5, Utils::Convert_StringtoDouble("  3.5kg"));
  EXPECT_DOUBLE_EQ(0.0, Utils::Convert_StringtoDouble("abc"));
  EXPECT_DOUBLE_EQ(100.0, Utils::Convert_StringtoDouble("1e2"));
  EXPECT_DOUBLE_EQ(12.0, Utils::Convert_StringtoDouble("12,50"));  // comma is no decimal point
  EXPECT_DOUBLE_EQ(-4.25, Utils::Convert_StringtoDouble("-4.25"));
  EXPECT_DOUBLE_EQ(0.0, Utils::Convert_StringtoDouble(""));
}

TEST(ReadTextFile, TellsMissingFromEmpty) {
  std::string content = "x";
  EXPECT_FALSE(Utils::LerArqtxt("missing.txt", content));
  EXPECT_EQ("", content);
  // The old error text never stands in for the file's content.
  EXPECT_EQ("", Utils::LerArqtxt(std::string("missing.txt")));

  kvtest::writeFile("empty.txt", "");
  EXPECT_TRUE(Utils::LerArqtxt("empty.txt", content));
  EXPECT_EQ("", content);
}

TEST(ReadTextFile, ReadsWholeFileAcrossPieces) {
  // Lines longer than one 511-byte piece, CR LF kept, high bytes kept.
  std::string text = std::string(1500, 'a') + "\r\n" + raw("E7 E3") + "\nlast";
  kvtest::writeFile("long.txt", text);
  std::string content;
  ASSERT_TRUE(Utils::LerArqtxt("long.txt", content));
  EXPECT_EQ(text, content);
  EXPECT_EQ(text, Utils::LerArqtxt(std::string("long.txt")));
}

TEST(ReadTextFile, ReadOnlyFileIsReadable) {
  kvtest::writeFile("ro.txt", "conteudo");
  chmod("ro.txt", 0444);
  int r = kvtest::runUnprivileged([] {
    std::string content;
    if (!Utils::LerArqtxt("ro.txt", content)) return 1;
    return content == "conteudo" ? 0 : 2;
  });
  EXPECT_EQ(0, r);
}

TEST(Pause, SleepAsksForTenMillisecondUnits) {
  std::vector<unsigned long> asked;
  Seams::setSleep([&](unsigned long ms) { asked.push_back(ms); });
  Utils::sleep(0);
  Utils::sleep(100);
  Utils::sleep(429496);
  ASSERT_EQ(3u, asked.size());
  EXPECT_EQ(0u, asked[0]);
  EXPECT_EQ(1000u, asked[1]);
  EXPECT_EQ(4294960u, asked[2]);
}

TEST(SmallHelpers, HexWideTextAndUnitFile) {
  EXPECT_EQ("1B40FF00", Utils::string_to_hex(std::string("\x1b\x40\xff\x00", 4)));
  EXPECT_EQ("", Utils::string_to_hex(""));

  const wchar_t* w = Utils::getWchar("abc");
  EXPECT_EQ(std::wstring(L"abc"), std::wstring(w));
  EXPECT_EQ(std::wstring(L""), std::wstring(Utils::getWchar("")));

  // Whole 4-byte units only: 10 bytes give 8, 3 bytes give nothing.
  kvtest::writeFile("u10.bin", "0123456789");
  kvtest::writeFile("u3.bin", "012");
  EXPECT_EQ(10, Utils::GetSizeOfFile(L"u10.bin"));
  EXPECT_EQ("01234567", Utils::LoadUtf8FileToString(L"u10.bin"));
  EXPECT_EQ("", Utils::LoadUtf8FileToString(L"u3.bin"));
  EXPECT_EQ("", Utils::LoadUtf8FileToString(L"none.bin"));
  EXPECT_EQ(0, Utils::GetSizeOfFile(L"none.bin"));
  EXPECT_EQ(nullptr, Utils::wfopen(L"none.bin", L"r"));

  FILE* f = std::fopen("u3.bin", "r");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(fileno(f), Utils::Filetoint(f));
  std::fclose(f);
}
