// PDF417 symbols read back by an independent decoder (zxing-cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "test_pdf417.h"

using namespace pdf417test;

namespace {

std::string textInput(size_t n) {
  const std::string s = "Cupom Fiscal No. 000123 - Total R$ 45,90; obrigado! (ver: www.example.invalid/q?a=1&b=2) ";
  std::string out;
  while (out.size() < n) out += s;
  return out.substr(0, n);
}

std::string numericInput(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += static_cast<char>('0' + (i * 37 + i / 7) % 10);
  return out;
}

std::string binaryInput(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += static_cast<char>((i * 151 + 7) & 0xff);
  return out;
}

std::string mixedInput(size_t n) {
  const std::string s = std::string("NFCe 35200114200166000187650010000000071123456789 \x01\x02\xfe\xff zz") + '\0' +
                        "Ab\tCd\r\n12345678901234567890 ~|{}" + "\x80\x81\x82\x83\x84\x85\x86" + "end. ";
  std::string out;
  while (out.size() < n) out += s;
  return out.substr(0, n);
}

using Make = std::string (*)(size_t);

// The longest prefix of make(...) the encoder accepts (acceptance grows with
// length for these inputs).
size_t largestAccepted(Make make) {
  size_t lo = 0, hi = 5421;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    Encoder p;
    p.encodeText(make(mid));
    (p.status == PDF417::Ok ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

// Each kind of input at every error level; the level holds where the data
// leaves room for it.
TEST(Pdf417Decode, EveryKindAtEveryLevel) {
  struct Kind {
    const char* name;
    Make make;
    size_t length;
  };
  const Kind kinds[] = {
      {"text", textInput, 180}, {"numeric", numericInput, 300}, {"binary", binaryInput, 256}, {"mixed", mixedInput, 200}};
  for (const Kind& k : kinds)
    for (int level = 0; level <= 8; ++level) {
      SCOPED_TRACE(std::string(k.name) + " level " + std::to_string(level));
      const std::string in = k.make(k.length);
      Encoder p;
      p.options = PDF417::GivenLevel | PDF417::FixedColumns;
      p.columns = 12;
      p.eccLevel = level;
      p.encodeText(in);
      ASSERT_EQ(p.status, PDF417::Ok);
      // The room left in the last row can raise the level, never lower it.
      EXPECT_GE(p.eccLevel, level);
      EXPECT_EQ(decoded(p), in);
    }
}

// With the defaults (shape from the ratio, level from the length).
TEST(Pdf417Decode, DefaultsAndShortInputs) {
  const std::string inputs[] = {"A", "PDF417", "AbC", "000213298174000", "12345678", std::string("\x00", 1),
                                "A\x80" "B", "A\x80" "BC", "HELLO\x01", "lower case then UPPER then 123 then !!!"};
  for (const std::string& in : inputs) {
    SCOPED_TRACE(in);
    Encoder p;
    p.encodeText(in);
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(decoded(p), in);
  }
}

// The longest input of each kind the encoder takes still reads back.
TEST(Pdf417Decode, LargestAccepted) {
  struct Kind {
    const char* name;
    Make make;
  };
  const Kind kinds[] = {{"text", textInput}, {"numeric", numericInput}, {"binary", binaryInput}, {"mixed", mixedInput}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const size_t n = largestAccepted(k.make);
    ASSERT_GT(n, 0u);
    Encoder p;
    const std::string in = k.make(n);
    p.encodeText(in);
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_GE(p.codewords[0], 900);  // close to the 926 data codewords
    EXPECT_EQ(decoded(p), in);
    Encoder q;
    q.encodeText(k.make(n + 1));
    EXPECT_EQ(q.status, PDF417::TextTooLong);
  }
  // The pure kinds at their exact limits.
  const std::string upper(1850, 'Z');
  std::string high;
  for (int i = 0; i < 1108; ++i) high += static_cast<char>(0x80 | (i * 13 % 128));
  for (const std::string& in : {upper, numericInput(2710), high}) {
    Encoder p;
    p.encodeText(in);
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(p.codewords[0], 926);
    EXPECT_EQ(decoded(p), in);
  }
}

// Random inputs of every length up to 5,421 bytes with random options: the
// limits hold, nothing is written out of bounds (the sanitizer build checks
// that), and every symbol made reads back.
TEST(Pdf417Decode, RandomInputs) {
  std::mt19937 rng(20261231);
  auto below = [&](uint32_t n) { return static_cast<int>(rng() % n); };
  const std::string alphabets[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "abcdefghijklmnopqrstuvwxyz ", "0123456789",
      ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'", "0123456789&\r\t,:#-.$/+%*=^ aZ"};
  const float ratios[] = {0.5f, 0.001f, 3.0f, 1000.0f, -2.0f, NAN};
  int made = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    // Lengths: spread over 0..5421, with the boundaries always tried.
    int len = round == 0 ? 5421 : round == 1 ? 5420 : round == 2 ? 0 : below(5422);
    if (round % 3 == 0 && round > 2) len = below(600);  // more that fit
    std::string in;
    in.reserve(len);
    while (static_cast<int>(in.size()) < len) {
      // Runs from one alphabet or of any byte.
      const int kind = below(7);
      const int run = 1 + below(kind == 2 ? 40 : 12);
      for (int i = 0; i < run && static_cast<int>(in.size()) < len; ++i) {
        if (kind >= 5)
          in += static_cast<char>(below(256));
        else
          in += alphabets[kind][below(static_cast<uint32_t>(alphabets[kind].size()))];
      }
    }
    Encoder p;
    p.options = below(4) == 0 ? 0 : (below(256) & ~PDF417::RawCodewords);
    p.columns = below(40) - 5;
    p.rows = below(100) - 5;
    p.eccLevel = below(12) - 2;
    p.heightToWidth = ratios[below(6)];
    p.moduleHeight = below(5) == 0 ? -1.0f : 3.0f;
    p.encodeText(in);
    SCOPED_TRACE("round " + std::to_string(round) + " length " + std::to_string(len));
    ASSERT_TRUE(p.status == PDF417::Ok || p.status == PDF417::TextTooLong);
    if (len > PDF417::MaxTextLength) {
      EXPECT_EQ(p.status, PDF417::TextTooLong);
    }
    if (p.status != PDF417::Ok) {
      EXPECT_EQ(p.symbolBits, nullptr);
      ++refused;
      continue;
    }
    ++made;
    ASSERT_GE(p.columns, 1);
    ASSERT_LE(p.columns, 30);
    ASSERT_GE(p.rows, 3);
    ASSERT_LE(p.rows, 90);
    ASSERT_EQ(p.codewordCount, p.rows * p.columns);
    ASSERT_LE(p.codewordCount, PDF417::MaxCodewords);
    ASSERT_GE(p.eccLevel, 0);
    ASSERT_LE(p.eccLevel, 8);
    ASSERT_EQ(p.codewords[0] + (2 << p.eccLevel), p.codewordCount);
    ASSERT_LE(p.codewords[0], 926);
    for (int i = 0; i < p.codewordCount; ++i) ASSERT_TRUE(p.codewords[i] >= 0 && p.codewords[i] < 929) << i;
    EXPECT_TRUE(syndromesZero(p.codewords, p.codewordCount, 2 << p.eccLevel));
    ASSERT_EQ(p.rowDots, 17 * p.columns + 69);
    ASSERT_EQ(p.symbolBytes, p.rows * ((p.rowDots + 7) / 8));
    // zxing reports no symbol for empty content.
    if (!in.empty()) {
      EXPECT_EQ(decoded(p), in);
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(made, 100);
  EXPECT_GT(refused, 40);
}
