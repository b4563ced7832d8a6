#pragma once
// Decodes symbols that our code draws with an independent decoder (zxing-cpp),
// so an encoder is never checked only against itself.
#include <ZXing/BarcodeFormat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

// A 1-bit image: rows of (width + 7) / 8 bytes, leftmost dot in the most
// significant bit, 1 = black (the printers' raster form).
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
  bool at(int x, int y) const { return rows[y * ((width + 7) / 8) + x / 8] & (0x80 >> (x % 8)); }
};

// The decoded content as bytes (std::string), or nothing when zxing finds no
// symbol of that format. A white quiet zone of `quiet` dots is added around
// the image and every dot is drawn `scale` times in each direction.
std::optional<std::string> decode(const Raster& r, ZXing::BarcodeFormat format, int quiet = 40, int scale = 1);

// Writes the raster as a PBM file, for looking at a failure.
void writePbm(const Raster& r, const std::string& path);

}  // namespace kvtest
