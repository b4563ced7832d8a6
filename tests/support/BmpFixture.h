#pragma once
// Writes BMP files for tests byte by byte from the file format itself, so
// the library's reader is checked against an image it did not write.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ByteText.h"

namespace kvtest {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct BmpFixture {
  int width = 1;
  int height = 1;  // rows as stored; the file says -height when topDown
  int bits = 24;
  uint32_t compression = 0;
  uint32_t infoSize = 40;               // a larger header gets zero bytes after the 40 read
  std::vector<Rgb> palette;             // written in full at 1, 4 and 8 bits
  std::vector<uint32_t> masks;          // after the header: red, green, blue (16-bit bit fields)
  bool topDown = false;
  int64_t offBitsDelta = 0;             // added to the honest bfOffBits
  int32_t saysWidth = 0, saysHeight = 0;  // when not 0, the header claims these instead
  // The stored value of pixel (x, y), row 0 the top row: a palette index at
  // 1, 4 and 8 bits, the 16-bit word at 16, 0xRRGGBB at 24 and 0xAARRGGBB at 32.
  std::function<uint32_t(int x, int y)> value = [](int, int) { return 0u; };
  size_t cutBytes = 0;                  // dropped from the end of the file

  Bytes bytes() const;
  void write(const std::string& path) const;
  uint32_t offBits() const;
  size_t rowBytes() const;
};

// A 24-bit fixture of the colours a function gives.
BmpFixture rgbFixture(int w, int h, std::function<Rgb(int x, int y)> colour);
// A 1-bit black-and-white fixture: dark(x, y) true is black (index 0).
BmpFixture monoFixture(int w, int h, std::function<bool(int x, int y)> dark);

}  // namespace kvtest
