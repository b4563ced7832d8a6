/*
 * Builds a BMP image in memory from a fixture's fields and can write it to disk. Headers come
 * first, then masks, palette, any gap and the pixel rows, and the end is cut last. The claimed
 * sizes change just the header, so a test can make header and pixel data disagree. The two factory
 * functions fill in a fixture whose value function is called for each pixel as the bytes are
 * built.
 */
#include "support/BmpFixture.h"

#include <fstream>

namespace kvtest {

namespace {
void put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
}  // namespace

// Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32
// * 4 = 12 bytes.
size_t BmpFixture::rowBytes() const { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

uint32_t BmpFixture::offBits() const {
  return static_cast<uint32_t>(14 + infoSize + 4 * palette.size() + 4 * masks.size() + offBitsDelta);
}

Bytes BmpFixture::bytes() const {
  Bytes b;
  const size_t image = rowBytes() * static_cast<size_t>(height);
  put16(b, 0x4D42);
  put32(b, offBits() + static_cast<uint32_t>(image));
  put32(b, 0);
  put32(b, offBits());
  put32(b, infoSize);
  put32(b, static_cast<uint32_t>(saysWidth ? saysWidth : width));
  // A negative height marks rows stored top first. A claimed height is written as given, whatever
  // topDown says.
  put32(b, static_cast<uint32_t>(saysHeight ? saysHeight : topDown ? -height : height));
  put16(b, 1);
  put16(b, static_cast<uint32_t>(bits));
  put32(b, compression);
  put32(b, static_cast<uint32_t>(image));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, static_cast<uint32_t>(palette.size()));
  put32(b, 0);
  // Exactly 54 bytes are written by now, so an infoSize of 40 changes nothing and a larger one
  // adds zeros.
  b.resize(14 + infoSize, 0);
  for (uint32_t m : masks) put32(b, m);
  for (const Rgb& c : palette) b.insert(b.end(), {c.b, c.g, c.r, 0});
  // A positive delta gets real filler, so the pixels do start at the stated offset; a negative one
  // alters just the offset field.
  if (offBitsDelta > 0) b.resize(b.size() + static_cast<size_t>(offBitsDelta), 0);
  for (int i = 0; i < height; ++i) {
    // Bottom-up files store the last row first: with height 3, i = 0 writes y = 2.
    const int y = topDown ? i : height - 1 - i;
    Bytes row(rowBytes(), 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = value(x, y);
      switch (bits) {
        case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<uint8_t>(v); break;
        case 16:
          row[2 * x] = static_cast<uint8_t>(v);
          row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
          break;
        case 24:
          row[3 * x] = static_cast<uint8_t>(v);
          row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
          break;
        case 32:
          for (int k = 0; k < 4; ++k) row[4 * x + k] = static_cast<uint8_t>(v >> (8 * k));
          break;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  // Cutting more than the file holds gives an empty result instead of wrapping below zero.
  b.resize(b.size() > cutBytes ? b.size() - cutBytes : 0);
  return b;
}

void BmpFixture::write(const std::string& path) const {
  const Bytes b = bytes();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

BmpFixture rgbFixture(int w, int h, std::function<Rgb(int, int)> colour) {
  BmpFixture f;
  f.width = w;
  f.height = h;
  f.bits = 24;
  f.value = [colour](int x, int y) {
    const Rgb c = colour(x, y);
    // Red sits in the high byte because bytes() stores the low byte first, giving the file order
    // blue, green, red.
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  };
  return f;
}

BmpFixture monoFixture(int w, int h, std::function<bool(int, int)> dark) {
  BmpFixture f;
  f.width = w;
  f.height = h;
  f.bits = 1;
  f.palette = {{0, 0, 0}, {255, 255, 255}};
  f.value = [dark](int x, int y) { return dark(x, y) ? 0u : 1u; };
  return f;
}

}  // namespace kvtest
