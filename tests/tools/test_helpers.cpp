// The demo's readers of printer bytes: GS v 0 bands back into one image, and
// a job stripped of its queries to the printer.
#include <gtest/gtest.h>

#include "EscPosText.h"
#include "RasterBands.h"
#include "support/Bytes.h"

using kvtest::Bytes;
using kvtest::concat;
using kvtest::hex;

namespace {
// GS v 0 0 with x bytes per row and y rows, filled with `fill`.
Bytes band(unsigned x, unsigned y, uint8_t fill) {
  Bytes b = {0x1D, 0x76, 0x30, 0, uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8)};
  b.insert(b.end(), size_t(x) * y, fill);
  return b;
}
}  // namespace

TEST(RasterBands, JoinsBandsAndKeepsWhatIsBetween) {
  // ESC $ 0 0 before each band, as the engine sends it; a GS V cut after.
  // The second band's data holds GS v 0 bytes, which stay data.
  Bytes second = band(64, 2, 0x1D);
  second[8] = 0x1D, second[9] = 0x76, second[10] = 0x30;
  const Bytes in = concat({hex("1B 24 00 00"), band(64, 3, 0xAA), hex("1B 24 00 00"), second, hex("1D 56 30")});
  BandImage img;
  std::string error;
  ASSERT_TRUE(decodeBands(in, img, error)) << error;
  EXPECT_EQ(img.width, 512u);
  EXPECT_EQ(img.height, 5u);
  EXPECT_EQ(img.bands, (std::vector<unsigned>{3, 2}));
  ASSERT_EQ(img.rows.size(), 5u * 64);
  EXPECT_EQ(img.rows[0], 0xAA);
  EXPECT_EQ(img.rows[3 * 64], 0x1D);
  EXPECT_BYTES(hex("1B 24 00 00 1B 24 00 00 1D 56 30"), img.otherBytes);
}

TEST(RasterBands, RefusesBrokenBands) {
  struct Case {
    const char* name;
    Bytes in;
    const char* error;
  } cases[] = {
      // 1: the header ends before yH.
      {"1 header cut", hex("1D 76 30 00 40 00 03"), "header cut short"},
      // 2: 3 rows of 64 announced, 10 bytes sent.
      {"2 data cut", concat({hex("1D 76 30 00 40 00 03 00"), Bytes(10, 0)}), "cut short"},
      // 3: 512 then 576 dots: one image can't hold both.
      {"3 width change", concat({band(64, 1, 0), band(72, 1, 0)}), "width changed from 512 to 576"},
      // 4: m = 1 is double width (GS v 0), which a dot-for-dot image can't show.
      {"4 scaled", hex("1D 76 30 01 01 00 01 00 FF"), "scaled mode 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BandImage img;
    std::string error;
    EXPECT_FALSE(decodeBands(c.in, img, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(EscPosText, JobWithoutQueries) {
  // GS I 1, GS I 67, DLE ENQ 2 and DLE EOT 1 go; a bit image whose data holds
  // GS I and DLE EOT bytes stays whole, and so does the text around it.
  const Bytes image = hex("1B 2A 00 04 00 1D 49 10 04");
  const Bytes in = concat({hex("1B 40 1D 49 01 1D 49 43 10 05 02"), kvtest::bytes("Caf\xE9\n"), image,
                           hex("10 04 01 1D 56 42 00")});
  EXPECT_BYTES(concat({hex("1B 40"), kvtest::bytes("Caf\xE9\n"), image, hex("1D 56 42 00")}), withoutQueries(in));
}
