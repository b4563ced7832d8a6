#include "Utils/Hash.h"

#include <cstring>

namespace SDK {

HASH::HASH() { HASH::Start(); }

HASH::~HASH() {}

const char* HASH::NameOf() { return ""; }

void HASH::Start() {
  digestBits = 0;
  std::memset(digest, 0, sizeof digest);
  byteCount = 0;
  std::memset(state, 0, sizeof state);
  std::memset(block, 0, sizeof block);
  hexText[0] = '\0';
  // Neutral parameters until an algorithm sets its own.
  bigEndian = false;
  blockSize = 64;
  lengthSize = 8;
  wordSize = 4;
}

void HASH::Update(const void* data, unsigned long length) {
  if (!data || length == 0) return;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint32_t pos = byteCount % blockSize;
  byteCount += static_cast<uint32_t>(length);
  if (pos != 0 && length >= blockSize - pos) {
    uint32_t fill = blockSize - pos;
    std::memcpy(block + pos, p, fill);
    Process(block);
    p += fill;
    length -= fill;
    pos = 0;
  }
  while (length >= blockSize) {
    // Process may work in place; give it a copy so the caller's bytes stay put.
    unsigned char tmp[128];
    std::memcpy(tmp, p, blockSize);
    Process(tmp);
    p += blockSize;
    length -= blockSize;
  }
  if (length) std::memcpy(block + pos, p, length);
}

void HASH::Update(unsigned char byte) { Update(&byte, 1); }
void HASH::Update(char byte) { Update(&byte, 1); }
HASH& HASH::operator<<(unsigned char byte) {
  Update(byte);
  return *this;
}
HASH& HASH::operator<<(char byte) {
  Update(byte);
  return *this;
}

void HASH::Finish() {
  uint32_t savedCount = byteCount;
  unsigned char savedState[sizeof state];
  unsigned char savedBlock[sizeof block];
  std::memcpy(savedState, state, sizeof state);
  std::memcpy(savedBlock, block, sizeof block);

  uint32_t low = savedCount * 8u;
  uint32_t high = savedCount >> 29;
  const unsigned char zero = 0;
  Update(static_cast<unsigned char>(0x80));
  while ((byteCount + lengthSize) % blockSize != 0) Update(&zero, 1);
  if (bigEndian) {
    while ((byteCount + 8) % blockSize != 0) Update(&zero, 1);
    unsigned char len[8];
    for (int i = 0; i < 4; ++i) {
      len[i] = static_cast<unsigned char>(high >> (24 - 8 * i));
      len[4 + i] = static_cast<unsigned char>(low >> (24 - 8 * i));
    }
    Update(len, 8);
  } else {
    unsigned char len[8];
    for (int i = 0; i < 4; ++i) {
      len[i] = static_cast<unsigned char>(low >> (8 * i));
      len[4 + i] = static_cast<unsigned char>(high >> (8 * i));
    }
    Update(len, 8);
    while (byteCount % blockSize != 0) Update(&zero, 1);
  }
  UpdateHash();

  byteCount = savedCount;
  std::memcpy(state, savedState, sizeof state);
  std::memcpy(block, savedBlock, sizeof block);
}

void HASH::UpdateHash() {
  unsigned n = static_cast<unsigned>(digestBits) / 8;
  if (n > sizeof digest) n = sizeof digest;
  if (!bigEndian || wordSize == 0) {
    std::memcpy(digest, state, n);
    return;
  }
  // Each state word is kept in host order; write it most significant byte first.
  for (unsigned i = 0; i < n; ++i) {
    unsigned word = i / wordSize;
    unsigned k = i % wordSize;
    uint64_t w = 0;
    if (wordSize == 8) {
      std::memcpy(&w, state + word * 8, 8);
    } else {
      uint32_t w32;
      std::memcpy(&w32, state + word * 4, 4);
      w = w32;
    }
    digest[i] = static_cast<unsigned char>(w >> (8 * (wordSize - 1 - k)));
  }
}

HASH::operator char*() {
  Finish();
  static const char digits[] = "0123456789abcdef";
  unsigned n = static_cast<unsigned>(digestBits) / 4;
  if (n > 256) n = 256;
  for (unsigned i = 0; i < n; ++i) {
    unsigned char b = digest[i / 2];
    hexText[i] = digits[(i % 2 == 0) ? (b >> 4) : (b & 0x0F)];
  }
  hexText[n] = '\0';
  return hexText;
}

HASH::operator void*() {
  Finish();
  return digest;
}

HASH& HASH::operator<<(const void* text) {
  if (text) Update(text, std::strlen(static_cast<const char*>(text)));
  return *this;
}

int HASH::operator<<(SDK::FILE& file) {
  file.Open();
  unsigned char buf[16384];
  for (;;) {
    long n = file.Read(buf, sizeof buf);
    if (n <= 0) break;
    if (static_cast<unsigned long>(n) > sizeof buf) n = sizeof buf;
    Update(buf, static_cast<unsigned long>(n));
  }
  return file.Close();
}

HASH& HASH::HashOf(const void* text) {
  Start();
  *this << text;
  Finish();
  return *this;
}

HASH& HASH::HashOf(const void* data, unsigned long length) {
  Start();
  Update(data, length);
  Finish();
  return *this;
}

HASH& HASH::HashOf(SDK::FILE& file) {
  Start();
  *this << file;
  Finish();
  return *this;
}

void HASH::Process(unsigned char*) {}

// SHA-1

namespace {
inline uint32_t rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
}  // namespace

SHA1::SHA1() { SHA1::Start(); }

SHA1::SHA1(const void* text) {
  SHA1::Start();
  HashOf(text);
}

SHA1::SHA1(const void* data, unsigned long length) {
  SHA1::Start();
  HashOf(data, length);
}

SHA1::SHA1(SDK::FILE& file) {
  SHA1::Start();
  HashOf(file);
}

const char* SHA1::NameOf() { return "SHA-1"; }

void SHA1::Start() {
  HASH::Start();
  const uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  std::memcpy(state, h, sizeof h);
  blockSize = 64;
  lengthSize = 8;
  wordSize = 4;
  bigEndian = true;
  digestBits = 160;
}

void SHA1::Process(unsigned char* data) {
  uint32_t w[80];
  for (int i = 0; i < 16; ++i)
    w[i] = (static_cast<uint32_t>(data[4 * i]) << 24) | (static_cast<uint32_t>(data[4 * i + 1]) << 16) |
           (static_cast<uint32_t>(data[4 * i + 2]) << 8) | static_cast<uint32_t>(data[4 * i + 3]);
  for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

  uint32_t h[5];
  std::memcpy(h, state, sizeof h);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f, k;
    if (i < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999u;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (i < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    uint32_t t = rol(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rol(b, 30);
    b = a;
    a = t;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  std::memcpy(state, h, sizeof h);
}

}  // namespace SDK
