/*
 * Scans the stream once, adding each whole band to the image and each byte that starts no band to
 * the side list. A band is added only after all its checks pass, so a failure leaves just the
 * complete bands before it. Empty input succeeds with a height of 0.
 */
#include "RasterBands.h"

bool decodeBands(const std::vector<uint8_t>& b, BandImage& out, std::string& error) {
  out = BandImage();
  size_t i = 0;
  while (i < b.size()) {
    // GS v 0 m xL xH yL yH, then (xL + 256 xH) * (yL + 256 yH) bytes.
    if (b[i] != 0x1D || i + 3 > b.size() || b[i + 1] != 0x76 || b[i + 2] != 0x30) {
      out.otherBytes.push_back(b[i++]);
      continue;
    }
    if (i + 8 > b.size()) {
      error = "band header cut short at byte " + std::to_string(i);
      return false;
    }
    const unsigned mode = b[i + 3];
    // Low byte first: 48, 0 is 48 bytes per row, or 384 dots.
    const unsigned perRow = b[i + 4] | b[i + 5] << 8, lines = b[i + 6] | b[i + 7] << 8;
    if (mode != 0 && mode != 0x30) {
      error = "band in scaled mode " + std::to_string(mode) + " at byte " + std::to_string(i);
      return false;
    }
    if (perRow == 0) {
      error = "band of no width at byte " + std::to_string(i);
      return false;
    }
    // Width 0 means no band has been read yet, so the first one sets the width for the rest.
    if (out.width != 0 && out.width != perRow * 8) {
      error = "band width changed from " + std::to_string(out.width) + " to " + std::to_string(perRow * 8) +
              " at byte " + std::to_string(i);
      return false;
    }
    const size_t n = static_cast<size_t>(perRow) * lines;
    // The header check above ensures i + 8 is within the buffer, so this unsigned subtraction
    // cannot wrap.
    if (n > b.size() - (i + 8)) {
      error = "band of " + std::to_string(lines) + " rows cut short at byte " + std::to_string(i);
      return false;
    }
    out.width = perRow * 8;
    out.rows.insert(out.rows.end(), b.begin() + static_cast<std::ptrdiff_t>(i + 8),
                    b.begin() + static_cast<std::ptrdiff_t>(i + 8 + n));
    out.height += lines;
    out.bands.push_back(lines);
    i += 8 + n;
  }
  return true;
}
