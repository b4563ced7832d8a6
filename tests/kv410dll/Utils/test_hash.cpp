// SHA-1 against the FIPS 180 examples and an independent implementation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Utils/Hash.h"

namespace {
std::string hexOf(SDK::HASH& h) { return std::string(static_cast<char*>(h)); }
}  // namespace

TEST(Sha1, Fips180Vectors) {
  struct Row {
    int n;
    std::string in;
    const char* digest;
  } rows[] = {
      // FIPS 180-2 appendix A examples and the empty message.
      {1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {2, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {3, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {4, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      // Padding at the block edges; digests from Python's hashlib.
      {5, std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {6, std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {7, std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {8, std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {9, std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
      {10, std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
      // Bytes above 0x7F are hashed as they are (hashlib).
      {11, "\xe7\xe3\xff", "d6d9d7afb3a18ee74f927c1a981d7a220d1d1414"},
  };
  SDK::SHA1 used;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    SDK::SHA1 fresh;
    EXPECT_EQ(r.digest, hexOf(fresh.HashOf(r.in.c_str())));
    // A used object gives the same digest.
    EXPECT_EQ(r.digest, hexOf(used.HashOf(r.in.data(), r.in.size())));
    // Fed in uneven pieces.
    SDK::SHA1 pieces;
    size_t pos = 0, step = 1;
    while (pos < r.in.size()) {
      size_t n = std::min(step, r.in.size() - pos);
      pieces.Update(r.in.data() + pos, n);
      pos += n;
      step = step * 3 % 97 + 1;
    }
    EXPECT_EQ(r.digest, hexOf(pieces));
  }
}

TEST(Sha1, FinishLeavesTheRunningHash) {
  SDK::SHA1 h;
  h << static_cast<const void*>("ab");
  std::string first = hexOf(h);
  EXPECT_EQ(first, hexOf(h));  // twice in a row: same digits
  h << 'c';
  EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", hexOf(h));
  EXPECT_EQ(40u, first.size());

  unsigned char* raw = static_cast<unsigned char*>(static_cast<void*>(h));
  EXPECT_EQ(0xa9, raw[0]);
  EXPECT_EQ(0x9d, raw[19]);
  EXPECT_STREQ("SHA-1", h.NameOf());

  SDK::SHA1 direct("abc");
  EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", hexOf(direct));
}

TEST(Sha1, BaseFrameworkHasNoDigest) {
  SDK::HASH base;
  base.Update("abc", 3);
  EXPECT_STREQ("", static_cast<char*>(base));
  EXPECT_STREQ("", base.NameOf());
}

namespace {
// A file source over a string, read in pieces.
class StringFile : public SDK::FILE {
 public:
  explicit StringFile(std::string s) : data(std::move(s)) {}
  int Open() override {
    pos = 0;
    ++opened;
    return 1;
  }
  long Read(void* buffer, unsigned long n) override {
    size_t k = std::min<size_t>(n, data.size() - pos);
    std::memcpy(buffer, data.data() + pos, k);
    pos += k;
    return static_cast<long>(k);
  }
  int Close() override { return 7; }
  std::string data;
  size_t pos = 0;
  int opened = 0;
};
}  // namespace

TEST(Sha1, FileFormReadsToTheEnd) {
  StringFile f(std::string(40000, 'a'));  // several 16 KiB reads
  SDK::SHA1 h(f);
  SDK::SHA1 ref;
  std::string expected = hexOf(ref.HashOf(f.data.data(), f.data.size()));
  EXPECT_EQ(expected, hexOf(h));
  EXPECT_EQ(1, f.opened);
  SDK::SHA1 g;
  EXPECT_EQ(7, g << f);
}
