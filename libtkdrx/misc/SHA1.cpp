/*
 * Supplies the SHA-1 start state and block step behind the Hash template: reset() loads the five
 * chaining words and each transform() folds one 64-byte block into them, so blocks must come in
 * stream order.
 */
#include "misc/SHA1.h"

namespace Misc {

namespace {
inline uint32_t rotl(uint32_t v, unsigned n) { return (v << n) | (v >> (32u - n)); }
}  // namespace

void SHA1::reset() {
  // Clears the buffer and byte count too, or the next message would start in mid-block.
  Hash<SHA1>::reset();
  estado[0] = 0x67452301u;
  estado[1] = 0xEFCDAB89u;
  estado[2] = 0x98BADCFEu;
  estado[3] = 0x10325476u;
  estado[4] = 0xC3D2E1F0u;
}

void SHA1::transform(const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) {
    // Big-endian whatever the host: bytes 61 62 63 80 load as 0x61626380.
    w[t] = (static_cast<uint32_t>(block[4 * t]) << 24) | (static_cast<uint32_t>(block[4 * t + 1]) << 16) |
           (static_cast<uint32_t>(block[4 * t + 2]) << 8) | static_cast<uint32_t>(block[4 * t + 3]);
  }
  for (int t = 16; t < 80; ++t) w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = estado[0], b = estado[1], c = estado[2], d = estado[3], e = estado[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    uint32_t tmp = rotl(a, 5) + f + e + k + w[t];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = tmp;
  }
  estado[0] += a;
  estado[1] += b;
  estado[2] += c;
  estado[3] += d;
  estado[4] += e;
}

}  // namespace Misc
