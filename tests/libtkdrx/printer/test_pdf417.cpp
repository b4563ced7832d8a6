// PDF417 encoder: codeword choices, segment lines, shapes, limits and the
// constant tables.
#include <gtest/gtest.h>

#include "support/SharedData.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "printer/PDF417Tables.h"
#include "test_pdf417.h"

using namespace pdf417test;
namespace T = Tarvik::Printer::PDF417Tables;

namespace {

std::string digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
  return s;
}

}  // namespace

// Data codewords after the symbol length descriptor, and the segment lines.
TEST(Pdf417Codewords, VectorTable) {
  struct Row {
    int id;
    std::string text;
    std::vector<int> data;
    std::string lines;
  };
  // Expected codewords: rows 1-3 and 6-7 are the documented vectors; rows 4-5
  // and 8-10 are worked by hand from ISO/IEC 15438 compaction.
  const std::vector<Row> rows = {
      {1, "000213298174000", {902, 1, 624, 434, 632, 282, 200}, "N000213298174000\n"},
      {2, "PDF417", {453, 178, 121, 239}, "TPDF417\n"},
      {3, "AbC", {27, 57, 89}, "TAbC\n"},
      // 6 bytes: one 48-bit group in base 900.
      {4, "\x80\x81\x82\x83\x84\x85", {924, 215, 318, 502, 193, 33}, "B\x80\x81\x82\x83\x84\x85\n"},
      // 7 bytes: the group, then the 7th byte as it stands.
      {5, "\x80\x81\x82\x83\x84\x85\xff", {901, 215, 318, 502, 193, 33, 255}, "B\x80\x81\x82\x83\x84\x85\xff\n"},
      // One byte between one-byte texts: all three become a byte segment.
      {6, "A\x80" "B", {901, 65, 128, 66}, "BA\x80" "B\n"},
      // Between texts of 1 and 2 bytes: one text with a byte shift (after a
      // 29 that evens the value count).
      {7, "A\x80" "BC", {29, 913, 128, 32}, "TA\x80" "BC\n"},
      // Text, 13 digits, text: the digits are their own numeric segment.
      {8, "AB1234567890123CD", {1, 902, 17, 110, 836, 811, 223, 900, 63}, "TAB\nN1234567890123\nTCD\n"},
      // A long text takes in the lone byte after it.
      {9, "HELLO\x01", {214, 341, 449, 913, 1}, "THELLO\x01\n"},
      // Bytes take in short text and bytes beside them; a text of 5 stays apart.
      {10, "\x80\x81" "ab\x82\x83" "HELLO", {924, 215, 317, 716, 24, 803, 900, 214, 341, 449},
       "B\x80\x81" "ab\x82\x83\nTHELLO\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    testing::internal::CaptureStdout();
    p.encodeText(r.text, false);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(dataCodewords(p), r.data);
    EXPECT_EQ(out, r.lines);
  }
}

// Which runs of digits become numeric segments.
TEST(Pdf417Codewords, DigitRunsAndSegmentLines) {
  struct Row {
    int id;
    std::string text;
    std::string lines;
  };
  const std::vector<Row> rows = {
      {1, "12345678", "N12345678\n"},          // 8 digits alone: numeric
      {2, "123456789012", "N123456789012\n"},  // 12 digits alone: numeric
      {3, "1234567", "T1234567\n"},            // 7 digits alone stay text
      {4, "AB123456789012CD", "TAB123456789012CD\n"},  // 12 between letters stay text
      {5, "AB1234567890123CD", "TAB\nN1234567890123\nTCD\n"},
      {6, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    testing::internal::CaptureStdout();
    p.encodeText(r.text, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.lines);
    EXPECT_EQ(p.status, PDF417::Ok);
  }
}

// Numeric groups of 44 digits take 15 codewords; the 45th digit opens a group.
TEST(Pdf417Codewords, NumericGroupSizes) {
  for (int n : {44, 45}) {
    Encoder p;
    p.encodeText(digits(n));
    ASSERT_EQ(p.status, PDF417::Ok);
    const std::vector<int> d = dataCodewords(p);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0], 902);
    EXPECT_EQ(static_cast<int>(d.size()) - 1, n == 44 ? 15 : 16) << n;
  }
}

// The text is read up to its zero byte when no length is given.
TEST(Pdf417Codewords, MeasuresTextWithoutLength) {
  Encoder p;
  p.text = "PDF417";
  p.encodeQuiet();
  ASSERT_EQ(p.status, PDF417::Ok);
  EXPECT_EQ(dataCodewords(p), (std::vector<int>{453, 178, 121, 239}));
}

TEST(Pdf417Shape, DefaultsAndRatio) {
  struct Row {
    int id;
    int letters;  // upper-case letters: two a codeword after the descriptor
    int columns, rows, level, pads;
  };
  // Rows 1-3: documented shapes for 1, 30 and 100 data codewords.
  const std::vector<Row> table = {
      {1, 0, 1, 9, 2, 0},
      {2, 58, 2, 19, 2, 0},
      {3, 198, 5, 24, 3, 4},
  };
  for (const Row& r : table) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    p.encodeText(std::string(r.letters, 'Q'));
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(p.columns, r.columns);
    EXPECT_EQ(p.rows, r.rows);
    EXPECT_EQ(p.eccLevel, r.level);
    const int data = 1 + (r.letters + 1) / 2;
    EXPECT_EQ(p.codewords[0], data + r.pads);
    for (int i = data; i < data + r.pads; ++i) EXPECT_EQ(p.codewords[i], 900);
    EXPECT_EQ(p.codewordCount, p.rows * p.columns);
    EXPECT_EQ(p.codewordCount, p.codewords[0] + (2 << p.eccLevel));
  }
}

TEST(Pdf417Shape, FixedShapes) {
  struct Row {
    int id;
    int options, columns, rows, letters;
    int wantColumns, wantRows, wantLevel;
  };
  const int R = PDF417::FixedRectangle, C = PDF417::FixedColumns, W = PDF417::FixedRows;
  const std::vector<Row> table = {
      // 1-2: documented: too big rectangles become the largest shape.
      {1, R, 30, 31, 0, 29, 32, 8},
      {2, R, 21, 45, 0, 16, 58, 8},
      // 3: a rectangle with room is kept; level = most that fits 49 free.
      {3, R, 5, 10, 0, 5, 10, 4},
      // 4: too small a rectangle is raised from its columns: 116 codewords in
      // 1 column pass 90 rows, so 2 columns of 90; level for 80 free.
      {4, R, 1, 3, 198, 2, 90, 5},
      // 5: raised from its rows with fixed rows too.
      {5, R | W, 2, 3, 198, 30, 4, 3},
      // 6: fixed columns: 116 codewords in 10 columns, 12 rows.
      {6, C, 10, 0, 198, 10, 12, 3},
      // 7: fixed rows win over fixed columns; 116 in 3 rows overflow 30 columns.
      {7, C | W, 10, 3, 198, 30, 4, 3},
      // 8: out-of-range columns and rows are clamped (1..30, 3..90).
      {8, R, -5, 1000, 0, 1, 90, 5},
  };
  for (const Row& r : table) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    p.options = r.options;
    p.columns = r.columns;
    p.rows = r.rows;
    p.encodeText(std::string(r.letters, 'Q'));
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(p.columns, r.wantColumns);
    EXPECT_EQ(p.rows, r.wantRows);
    EXPECT_EQ(p.eccLevel, r.wantLevel);
    EXPECT_EQ(p.codewordCount, p.rows * p.columns);
  }
}

// A given level is only the start: the final level fills the room.
TEST(Pdf417Shape, GivenLevelEndsAtTheHighestThatFits) {
  Encoder p;
  p.options = PDF417::FixedRectangle | PDF417::GivenLevel;
  p.eccLevel = 0;
  p.columns = 10;
  p.rows = 10;
  p.encodeText("ABC");
  ASSERT_EQ(p.status, PDF417::Ok);
  EXPECT_EQ(p.eccLevel, 5);  // 97 free codewords: 64 fit, 128 do not
  EXPECT_EQ(p.codewords[0], 100 - 64);

  // A level too big for the data is lowered to what the data leaves.
  Encoder q;
  q.options = PDF417::GivenLevel;
  q.eccLevel = 1000;
  q.encodeText(std::string(1000, 'Q'));  // 501 data codewords
  ASSERT_EQ(q.status, PDF417::Ok);
  EXPECT_EQ(q.eccLevel, 7);
  EXPECT_LE(q.codewordCount, 928);
}

// Widths: 17 modules per column plus 69; rows padded to whole bytes.
TEST(Pdf417Shape, WidthsAndLayout) {
  for (int columns : {3, 30}) {
    Encoder p;
    p.options = PDF417::FixedColumns;
    p.columns = columns;
    p.encodeText("WIDTH");
    ASSERT_EQ(p.status, PDF417::Ok);
    EXPECT_EQ(p.rowDots, columns == 3 ? 120 : 579);
    const int rowBytes = columns == 3 ? 15 : 73;
    EXPECT_EQ(p.symbolBytes, p.rows * rowBytes);
    // Every row: start pattern first, stop pattern last, then blank padding.
    for (int j = 0; j < p.rows; ++j) {
      const unsigned char* row = p.symbolBits + j * rowBytes;
      auto bit = [&](int x) { return (row[x / 8] >> (7 - x % 8)) & 1; };
      uint32_t start = 0, stop = 0;
      for (int x = 0; x < 17; ++x) start = start << 1 | bit(x);
      for (int x = p.rowDots - 18; x < p.rowDots; ++x) stop = stop << 1 | bit(x);
      EXPECT_EQ(start, 0x1fea8u) << "row " << j;  // 11111111010101000
      EXPECT_EQ(stop, 0x3fa29u) << "row " << j;   // 111111101000101001
      for (int x = p.rowDots; x < rowBytes * 8; ++x) EXPECT_EQ(bit(x), 0);
    }
  }
}

TEST(Pdf417Shape, InvertOptionFlipsEveryByte) {
  Encoder a, b;
  a.encodeText("INVERT ME");
  b.options = PDF417::Inverted;
  b.encodeText("INVERT ME");
  ASSERT_EQ(a.status, PDF417::Ok);
  ASSERT_EQ(b.status, PDF417::Ok);
  ASSERT_EQ(a.symbolBytes, b.symbolBytes);
  for (int i = 0; i < a.symbolBytes; ++i) ASSERT_EQ(b.symbolBits[i], static_cast<unsigned char>(~a.symbolBits[i])) << i;
}

// Odd ratios and module heights still give a shape within the limits.
TEST(Pdf417Shape, OutlandishRatiosAreClamped) {
  const float odd[] = {0.0f, -1.0f, 1e-9f, 1e9f, NAN, INFINITY, -INFINITY};
  for (float r : odd)
    for (float h : odd) {
      Encoder p;
      p.heightToWidth = r;
      p.moduleHeight = h;
      p.encodeText(std::string(300, 'x'));
      ASSERT_EQ(p.status, PDF417::Ok);
      EXPECT_GE(p.columns, 1);
      EXPECT_LE(p.columns, 30);
      EXPECT_GE(p.rows, 3);
      EXPECT_LE(p.rows, 90);
      EXPECT_LE(p.codewordCount, 928);
    }
  // A tall wish gives fewer columns than a wide one.
  Encoder tall, wide;
  tall.heightToWidth = 4;
  wide.heightToWidth = 0.1f;
  tall.encodeText(std::string(300, 'x'));
  wide.encodeText(std::string(300, 'x'));
  EXPECT_LT(tall.columns, wide.columns);
}

TEST(Pdf417Limits, TextLengthAndCodewordRoom) {
  struct Row {
    int id;
    std::string text;
    int status;
  };
  std::string highBytes;
  for (int i = 0; i < 1109; ++i) highBytes += static_cast<char>(0x80 + i % 128);
  const std::vector<Row> table = {
      {1, std::string(5421, 'A'), PDF417::TextTooLong},  // past 5420 bytes
      {2, std::string(5420, 'A'), PDF417::TextTooLong},  // 2711 codewords > 926
      // The largest of each kind: 926 data codewords with the descriptor.
      {3, digits(2710), PDF417::Ok},  // 902 + 61 x 15 + 9
      {4, digits(2711), PDF417::TextTooLong},
      {5, std::string(1850, 'A'), PDF417::Ok},  // 925 pairs
      {6, std::string(1851, 'A'), PDF417::TextTooLong},
      {7, highBytes.substr(0, 1108), PDF417::Ok},  // 901 + 184 x 5 + 4
      {8, highBytes, PDF417::TextTooLong},
  };
  for (const Row& r : table) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    p.encodeText(r.text);
    EXPECT_EQ(p.status, r.status);
    if (r.status == PDF417::Ok) {
      EXPECT_EQ(p.codewords[0], 926);
      EXPECT_EQ(p.eccLevel, 0);
      EXPECT_EQ(p.codewordCount, 928);
    } else {
      EXPECT_EQ(p.symbolBits, nullptr);
      EXPECT_EQ(p.symbolBytes, 0);
    }
  }
  // Measured without a length, the limit holds too.
  Encoder p;
  const std::string s(6000, 'A');
  p.text = s.c_str();
  p.encodeQuiet();
  EXPECT_EQ(p.status, PDF417::TextTooLong);
}

// No text pointer is the empty text, whatever its length says.
TEST(Pdf417Limits, NullTextIsEmpty) {
  Encoder p;
  p.text = nullptr;
  p.textLength = 50;
  p.encodeQuiet();
  ASSERT_EQ(p.status, PDF417::Ok);
  EXPECT_EQ(p.codewords[0], 1);
  EXPECT_EQ(p.columns, 1);
  EXPECT_EQ(p.rows, 9);
}

// A compaction past the room stops the encode before its own codewords.
TEST(Pdf417Limits, OverflowingSegmentWritesNothing) {
  Encoder p;
  for (int& c : p.codewords) c = -7;
  p.encodeText(std::string(1700, 'A') + std::string(400, '\x80'));
  EXPECT_EQ(p.status, PDF417::TextTooLong);
  // Text took codewords 0..850; the byte latch went to 851, nothing after it.
  EXPECT_EQ(p.codewords[851], 901);
  EXPECT_EQ(p.codewords[852], -7);
}

TEST(Pdf417Limits, RawCodewords) {
  struct Row {
    int id;
    std::vector<int> cw;
    int count;
    int status;
  };
  const std::vector<Row> table = {
      {1, {4, 453, 178, 121}, 4, PDF417::Ok},
      {2, {0}, 0, PDF417::BadCodewords},          // count below 1
      {3, {927}, 927, PDF417::BadCodewords},      // count above 926
      {4, {5, 453, 178, 121}, 4, PDF417::BadCodewords},  // descriptor differs
      {5, {3, 453, 929}, 3, PDF417::BadCodewords},       // no such codeword
      {6, {3, 453, -1}, 3, PDF417::BadCodewords},
  };
  for (const Row& r : table) {
    SCOPED_TRACE("row " + std::to_string(r.id));
    Encoder p;
    p.options = PDF417::RawCodewords;
    for (size_t i = 0; i < r.cw.size(); ++i) p.codewords[i] = r.cw[i];
    p.codewordCount = r.count;
    testing::internal::CaptureStdout();
    p.encode();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no segments
    EXPECT_EQ(p.status, r.status);
    if (r.status == PDF417::Ok) {
      EXPECT_EQ(decoded(p), std::string("PDF41"));
    } else {
      EXPECT_EQ(p.symbolBits, nullptr);
    }
  }
}

// Encoding twice on one state replaces the bitmap (the sanitizer build sees a leak otherwise).
TEST(Pdf417Limits, EncodeTwiceOnOneState) {
  Encoder p;
  p.encodeText("FIRST");
  ASSERT_EQ(p.status, PDF417::Ok);
  p.encodeText(std::string(6000, 'A'));
  EXPECT_EQ(p.status, PDF417::TextTooLong);
  EXPECT_EQ(p.symbolBits, nullptr);
  p.encodeText("THIRD");
  EXPECT_EQ(decoded(p), std::string("THIRD"));
}

// The generator of level L is the product of (x - 3^i), i = 1..2^(L+1), over GF(929).
TEST(Pdf417Tables, ReedSolomonGenerators) {
  for (int level = 0; level <= 8; ++level) {
    const int k = 2 << level;
    std::vector<int> g = {1};  // coefficient of x^j at j
    int root = 1;
    for (int i = 1; i <= k; ++i) {
      root = root * 3 % 929;
      std::vector<int> h(g.size() + 1, 0);
      for (size_t j = 0; j < g.size(); ++j) {
        h[j + 1] = (h[j + 1] + g[j]) % 929;
        h[j] = (h[j] + 929 - g[j] * root % 929) % 929;
      }
      g = h;
    }
    ASSERT_EQ(g[k], 1);
    const int16_t* a = T::rsLevel(level);
    for (int j = 0; j < k; ++j) ASSERT_EQ(a[j], g[j]) << "level " << level << " x^" << j;
  }
}

// The compiled tables hold the numbers of the standard's tables.
TEST(Pdf417Tables, MatchTheStandardData) {
  KV_SHARED_FILE_OR_SKIP(path, "pdf417-tables.txt");
  std::ifstream f(path);
  ASSERT_TRUE(f) << path;
  std::map<std::string, std::vector<std::string>> sec;
  std::string line, cur;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      cur = line.substr(1, line.size() - 2);
      continue;
    }
    sec[cur].push_back(line);
  }
  const char* names[3] = {"cluster 0", "cluster 3", "cluster 6"};
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(sec[names[c]].size(), 929u);
    for (int k = 0; k < 929; ++k)
      ASSERT_EQ(T::clusters[c][k], std::stoul(sec[names[c]][k], nullptr, 2)) << names[c] << " " << k;
  }
  EXPECT_EQ(T::startPattern, std::stoul(sec["start"].at(0), nullptr, 2));
  EXPECT_EQ(T::stopPattern, std::stoul(sec["stop"].at(0), nullptr, 2));
  EXPECT_EQ(sec["start"].at(0).size(), static_cast<size_t>(T::startModules));
  EXPECT_EQ(sec["stop"].at(0).size(), static_cast<size_t>(T::stopModules));
  ASSERT_EQ(sec["mixed"].size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(T::mixed[i], std::stoi(sec["mixed"][i])) << i;
  ASSERT_EQ(sec["punctuation"].size(), 29u);
  for (int i = 0; i < 29; ++i) EXPECT_EQ(T::punctuation[i], std::stoi(sec["punctuation"][i])) << i;
  for (int level = 0; level <= 8; ++level) {
    const auto& e = sec["rs level " + std::to_string(level)];
    ASSERT_EQ(e.size(), static_cast<size_t>(2 << level));
    for (size_t j = 0; j < e.size(); ++j) EXPECT_EQ(T::rsLevel(level)[j], std::stoi(e[j]));
  }
}
