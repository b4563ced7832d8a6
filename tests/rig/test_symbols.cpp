// The independent decoder reads a symbol drawn as printer raster.
#include <gtest/gtest.h>
#include <qrencode.h>

#include "support/Symbols.h"

TEST(Symbols, DecodesAQrDrawnAsRaster) {
  const std::string text = "https://example.invalid/nfce?p=1|2|3";
  QRcode* q = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  ASSERT_NE(q, nullptr);
  const int scale = 4;
  kvtest::Raster r;
  r.width = q->width * scale;
  r.height = q->width * scale;
  // Rows are packed eight dots to a byte, rounded up to whole bytes, with the leftmost dot in the
  // highest bit: x = 10 sets 0x20 in byte 1. The low bit of a module marks it dark.
  r.rows.assign(static_cast<size_t>((r.width + 7) / 8) * r.height, 0);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      if (q->data[(y / scale) * q->width + x / scale] & 1)
        r.rows[y * ((r.width + 7) / 8) + x / 8] |= 0x80 >> (x % 8);
  QRcode_free(q);
  EXPECT_EQ(kvtest::decode(r, ZXing::BarcodeFormat::QRCode), text);
  // An empty raster of the same size shows that the decoder's answer depends on the dots.
  kvtest::Raster blank = r;
  std::fill(blank.rows.begin(), blank.rows.end(), 0);
  EXPECT_FALSE(kvtest::decode(blank, ZXing::BarcodeFormat::QRCode).has_value());
}
