// Base64 against RFC 4648's vectors and its own capacity rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Utils/Base64.h"

namespace {
unsigned char* u(const char* s) { return reinterpret_cast<unsigned char*>(const_cast<char*>(s)); }
}  // namespace

TEST(Base64Codec, Rfc4648VectorsBothWays) {
  // RFC 4648 section 10.
  const char* rows[][2] = {{"f", "Zg=="},     {"fo", "Zm8="},     {"foo", "Zm9v"},
                           {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  int n = 0;
  for (auto& r : rows) {
    SCOPED_TRACE(++n);
    unsigned char out[32];
    std::memset(out, 0x55, sizeof out);
    int cap = sizeof out;
    ASSERT_TRUE(Base64::Encode(out, cap, u(r[0]), static_cast<int>(std::strlen(r[0]))));
    EXPECT_EQ(static_cast<int>(std::strlen(r[1])), cap);
    EXPECT_STREQ(r[1], reinterpret_cast<char*>(out));

    unsigned char back[32];
    int room = sizeof back;
    ASSERT_TRUE(Base64::Decode(back, room, u(r[1]), static_cast<int>(std::strlen(r[1]))));
    EXPECT_EQ(std::string(r[0]), std::string(reinterpret_cast<char*>(back), room));
  }
}

TEST(Base64Codec, EncodeCapacityCountsTheTerminator) {
  unsigned char out[8];
  int cap = 5;
  ASSERT_TRUE(Base64::Encode(out, cap, u("abc"), 3));
  EXPECT_EQ(4, cap);
  EXPECT_EQ(0, std::memcmp(out, "YWJj", 5));
  cap = 4;
  EXPECT_FALSE(Base64::Encode(out, cap, u("abc"), 3));
  EXPECT_EQ(5, cap);
  cap = 8;
  EXPECT_FALSE(Base64::Encode(out, cap, u("abc"), 0));
  EXPECT_FALSE(Base64::Encode(nullptr, cap, u("abc"), 3));
  // Every byte value survives a round trip.
  unsigned char all[256], text[400], back[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  cap = sizeof text;
  ASSERT_TRUE(Base64::Encode(text, cap, all, 256));
  int room = sizeof back;
  ASSERT_TRUE(Base64::Decode(back, room, text, cap));
  EXPECT_EQ(256, room);
  EXPECT_EQ(0, std::memcmp(all, back, 256));
}

TEST(Base64Codec, DecodeReportsFullSizeAndRejectsMalformed) {
  unsigned char out[8];
  std::memset(out, 0, sizeof out);
  int cap = 2;
  EXPECT_FALSE(Base64::Decode(out, cap, u("YWJj"), 4));
  EXPECT_EQ(3, cap);
  EXPECT_EQ(0, std::memcmp(out, "ab\0", 3));  // stops at capacity

  cap = 8;
  EXPECT_TRUE(Base64::Decode(out, cap, u("YQ=="), 4));
  EXPECT_EQ(1, cap);
  EXPECT_EQ('a', out[0]);

  cap = 8;
  EXPECT_TRUE(Base64::Decode(out, cap, u("YW\r\nJj\n"), 7));  // LF and CR LF skipped
  EXPECT_EQ(3, cap);

  struct Row {
    int n;
    const char* text;
  } bad[] = {
      {1, "Y Q=="},     // blank outside the alphabet
      {2, "YQ==="},     // third pad
      {3, "YQ=a"},      // data after a pad
      {4, "YW\rJj"},    // CR without LF
      {5, "YW-j"},      // not in the standard alphabet
  };
  for (const Row& r : bad) {
    SCOPED_TRACE(r.n);
    cap = 8;
    EXPECT_FALSE(Base64::Decode(out, cap, u(r.text), static_cast<int>(std::strlen(r.text))));
  }
}

TEST(Base64Codec, EvaluateGivesAnUpperBound) {
  int size = 0;
  EXPECT_TRUE(Base64::Evaluate(size, u("QQ=="), 4));
  EXPECT_EQ(3, size);  // pads counted
  EXPECT_TRUE(Base64::Evaluate(size, u("YWJj\r\n"), 6));
  EXPECT_EQ(3, size);
  EXPECT_FALSE(Base64::Evaluate(size, u("Q==="), 4));
  EXPECT_FALSE(Base64::Evaluate(size, u("QQ\xc3"), 3));
  EXPECT_FALSE(Base64::Evaluate(size, u("\n"), 1));
  EXPECT_FALSE(Base64::Evaluate(size, u("QQ=="), 0));
}
