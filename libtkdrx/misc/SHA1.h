/*
 * Cuts a byte stream into 64-byte blocks and hands each to the derived class, which holds the
 * chaining state. update() keeps an unfinished block in the buffer between calls, and digest()
 * pads and finishes a copy, so feeding can go on afterwards. Call reset() before starting another
 * message on the same object.
 */
#pragma once
// Block hashes over a byte stream; SHA-1 (FIPS 180-1) is the one in use, for
// the NFC-e consultation QR code.
#include <cstdint>
#include <cstring>
#include <string>

#include "misc/Misc.h"

namespace Misc {

template <class T>
class Hash {
 public:
  // The derived part doesn't exist yet here, so only the base fields are cleared; the derived
  // constructor must load its own start state.
  Hash() { limpar(); }
  Hash(const Hash&) = default;
  Hash& operator=(const Hash&) = default;
  virtual ~Hash() { limpar(); }

  virtual const char* name() const = 0;

  virtual void update(const void* data, unsigned int length) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    unsigned pos = byteCount % 64u;
    byteCount += length;  // 32 bits, wraps by design
    // Completes a block begun earlier: with 60 bytes held and 10 given, 4 fill the block and 6 are
    // left for the tail.
    if (pos != 0 && length >= 64u - pos) {
      unsigned n = 64u - pos;
      std::memcpy(buffer + pos, p, n);
      transform(buffer);
      p += n;
      length -= n;
      pos = 0;
    }
    // Whole blocks straight from the input; only head and tail are buffered.
    while (length >= 64u) {
      transform(p);
      p += 64;
      length -= 64u;
    }
    if (length > 0) std::memcpy(buffer + pos, p, length);
  }

  Hash& update(const std::string& texto) {
    update(texto.data(), static_cast<unsigned int>(texto.size()));
    return *this;
  }
  void update(uint8_t byte) { update(&byte, 1u); }
  // The word's bytes as stored in memory.
  void update(uint32_t palavra) { update(&palavra, 4u); }

  virtual unsigned digestSize() const = 0;

  virtual void reset() { limpar(); }

  // Digest of everything fed so far; the hash itself goes on unchanged.
  std::string digest() const {
    T copia(static_cast<const T&>(*this));
    // Length in bits, taken before the padding below changes byteCount; the high word gets the
    // three bits the shift pushes out.
    const uint32_t baixo = copia.byteCount << 3;
    const uint32_t alto = copia.byteCount >> 29;
    // Padding for a 3-byte message: 0x80 makes 4 bytes, 52 zeros bring it to 56, and the 8 length
    // bytes close the block at 64.
    copia.update(static_cast<uint8_t>(0x80));
    while (copia.byteCount % 64u != 56u) copia.update(static_cast<uint8_t>(0));
    uint8_t comprimento[8];
    paraBigEndian(alto, comprimento);
    paraBigEndian(baixo, comprimento + 4);
    copia.update(comprimento, 8u);
    std::string saida;
    const uint32_t* estado = copia.state();
    for (unsigned i = 0; i < digestSize() / 4u; ++i) {
      uint8_t b[4];
      paraBigEndian(estado[i], b);
      saida.append(reinterpret_cast<const char*>(b), 4);
    }
    return saida;
  }

  std::string hexDigest() const { return paraHexadecimal(digest()); }

 protected:
  virtual void transform(const uint8_t* block) = 0;
  virtual const uint32_t* state() const = 0;

  static void paraBigEndian(uint32_t v, uint8_t* b) {
    b[0] = static_cast<uint8_t>(v >> 24);
    b[1] = static_cast<uint8_t>(v >> 16);
    b[2] = static_cast<uint8_t>(v >> 8);
    b[3] = static_cast<uint8_t>(v);
  }

  uint8_t buffer[128];
  uint32_t byteCount;

 private:
  void limpar() {
    std::memset(buffer, 0, sizeof buffer);
    byteCount = 0;
  }
};

class SHA1 : public Hash<SHA1> {
 public:
  SHA1() { reset(); }
  SHA1(const SHA1&) = default;
  SHA1& operator=(const SHA1&) = default;
  ~SHA1() override = default;

  using Hash<SHA1>::update;

  const char* name() const override { return "SHA-1"; }
  unsigned digestSize() const override { return 20; }
  void reset() override;

 protected:
  void transform(const uint8_t* block) override;
  const uint32_t* state() const override { return estado; }

 private:
  // digest() calls the protected state() on a SHA1 copy, which the base may do only as a friend.
  friend class Hash<SHA1>;
  uint32_t estado[5];
};

}  // namespace Misc
