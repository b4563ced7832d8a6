/*
 * Checks Misc::SHA1 against known digests, then checks that cutting the input into pieces, reading
 * a digest midway, copying the object or resetting it leaves the results right. The helper hashes
 * a whole string with a fresh object, and the later tests compare pieced and interrupted hashing
 * with that path.
 */
#include <gtest/gtest.h>

#include <string>

#include "misc/SHA1.h"

namespace {
std::string sha1(const std::string& m) {
  Misc::SHA1 h;
  h.update(m);
  return h.hexDigest();
}
}  // namespace

// SHA-1 padding needs a 0x80 byte and an 8-byte length, so 55 bytes just fill one 64-byte block
// (55 + 1 + 8) while 56 spill into a second; 119 and 120 repeat that edge one block later.
TEST(DrxSHA1, StandardVectors) {
  struct Caso {
    int n;
    std::string mensagem;
    const char* digest;
  } casos[] = {
      // 1-3: FIPS 180-1 appendix A and B test messages; 4: empty message (FIPS 180-2 examples).
      {1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {2, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {3, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {4, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      // 5-11: 'a' repeated n times around the block boundaries (values from coreutils sha1sum).
      {5, std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {6, std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {7, std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5"},
      {8, std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {9, std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b"},
      {10, std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
      {11, std::string(120, 'a'), "f34c1488385346a55709ba056ddd08280dd4c6d6"},
  };
  for (const auto& c : casos) EXPECT_EQ(sha1(c.mensagem), c.digest) << "case " << c.n;
}

TEST(DrxSHA1, PiecesOfAnySizeGiveTheSameDigest) {
  const std::string m = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
  const std::string esperado = "a49b2446a02c645bf419f995b67091253a04a259";  // FIPS 180-2, 896-bit message
  ASSERT_EQ(sha1(m), esperado);
  for (size_t passo : {1u, 3u, 7u, 63u, 64u, 65u, 100u}) {
    Misc::SHA1 h;
    // substr shortens the last piece: with steps of 100 the 112-byte message goes in as 100 and
    // 12.
    for (size_t i = 0; i < m.size(); i += passo) h.update(m.substr(i, passo));
    EXPECT_EQ(h.hexDigest(), esperado) << "pieces of " << passo;
  }
  // An unaligned head then a long piece: blocks taken straight from the input.
  Misc::SHA1 h;
  h.update(m.data(), 5);
  h.update(m.data() + 5, static_cast<unsigned>(m.size() - 5));
  EXPECT_EQ(h.hexDigest(), esperado);
}

TEST(DrxSHA1, DigestLeavesTheHashGoingAndCopiesContinue) {
  Misc::SHA1 h;
  h.update(std::string("ab"));
  // Reading the digest must not pad the running state, or the "abc" digest below would come out
  // wrong.
  EXPECT_EQ(h.hexDigest(), sha1("ab"));
  Misc::SHA1 copia(h);
  h.update(std::string("c"));
  EXPECT_EQ(h.hexDigest(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // h has already taken its "c"; a state shared with the copy would now hold "abcc".
  copia.update(std::string("c"));
  EXPECT_EQ(copia.hexDigest(), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(h.digest().size(), 20u);
  EXPECT_STREQ(h.name(), "SHA-1");
  EXPECT_EQ(h.digestSize(), 20u);
  h.reset();
  EXPECT_EQ(h.hexDigest(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}
