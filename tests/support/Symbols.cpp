#include "support/Symbols.h"

#include <ZXing/ReadBarcode.h>

#include <fstream>

namespace kvtest {

std::optional<std::string> decode(const Raster& r, ZXing::BarcodeFormat format, int quiet, int scale) {
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  const int w = r.width * scale + 2 * quiet, h = r.height * scale + 2 * quiet;
  std::vector<uint8_t> lum(static_cast<size_t>(w) * h, 255);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (r.at(x, y))
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx)
            lum[static_cast<size_t>(quiet + y * scale + dy) * w + quiet + x * scale + dx] = 0;
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  // Code 39 as Full ASCII (shift pairs read as the bytes they stand for) and
  // Codabar with its start and stop characters, as our symbols carry them.
  hints.setTryCode39ExtendedMode(true);
  hints.setReturnCodabarStartEnd(true);
  ZXing::ImageView view(lum.data(), w, h, ZXing::ImageFormat::Lum);
  ZXing::Result res = ZXing::ReadBarcode(view, hints);
  if (!res.isValid()) return std::nullopt;
  const auto& b = res.bytes();
  return std::string(b.begin(), b.end());
}

void writePbm(const Raster& r, const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  f << "P4\n" << r.width << " " << r.height << "\n";
  f.write(reinterpret_cast<const char*>(r.rows.data()), static_cast<std::streamsize>(r.rows.size()));
}

}  // namespace kvtest
