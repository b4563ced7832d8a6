#include "PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// Length, type, data, then the CRC of type and data.
void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  put32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, png.data() + start, static_cast<uInt>(png.size() - start));
  put32(png, static_cast<uint32_t>(crc));
}

}  // namespace

bool writePng(const std::string& path, const uint8_t* rows, unsigned width, unsigned height, std::string& error) {
  if (width == 0 || height == 0 || !rows) {
    error = "empty image";
    return false;
  }
  const size_t perRow = (width + 7) / 8;
  // Filter byte 0 before every row; PNG greyscale has 0 black, so the dots
  // are inverted, and the padding bits of a last byte stay white.
  std::vector<uint8_t> raw;
  raw.reserve((perRow + 1) * height);
  const uint8_t pad = width % 8 ? static_cast<uint8_t>(0xFF >> (width % 8)) : 0;
  for (unsigned y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* r = rows + y * perRow;
    for (size_t k = 0; k < perRow; ++k) raw.push_back(static_cast<uint8_t>(~r[k]));
    if (pad) raw.back() |= pad;
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
    error = "zlib could not compress the image";
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, width);
  put32(ihdr, height);
  ihdr.insert(ihdr.end(), {1, 0, 0, 0, 0});  // depth 1, greyscale, deflate, no filter, no interlace
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});

  // Beside the target, then renamed over it: never a half-written image.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    f.close();
    if (!f) {
      std::remove(tmp.c_str());
      error = "cannot write " + tmp;
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    error = "cannot rename " + tmp + " to " + path;
    return false;
  }
  return true;
}
