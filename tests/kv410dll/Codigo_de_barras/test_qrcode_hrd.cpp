// The band layout of qrCode_HRD on symbols made by hand: band sizes and
// headers, alignment offsets, module sizes 0 and below, the paper width, and
// where a dark module's dots land.
#include <climits>

#include "Barras.h"
#include "Tags/Codigo_de_barras/qrCode_HRD.h"

using namespace kvtest;

namespace {

// A width x width symbol; `dark` picks the dark modules.
struct Simbolo {
  std::vector<unsigned char> data;
  QRcode qr;
  Simbolo(int width, bool (*dark)(int x, int y)) : data(static_cast<size_t>(width) * width) {
    for (int y = 0; y < width; ++y)
      for (int x = 0; x < width; ++x) data[static_cast<size_t>(y) * width + x] = dark(x, y) ? 0xC1 : 0xC0;
    qr.version = 1;
    qr.width = width;
    qr.data = data.data();
  }
};

bool soCantoSuperior(int x, int y) { return x == 0 && y == 0; }
bool xadrez(int x, int y) { return (x + y) % 2 == 0; }

TEST(Bandas, Versao1Modulo3) {
  Simbolo s(21, xadrez);
  std::string out = "prefixo";
  qrCode_HRD hrd;
  ASSERT_EQ(0, hrd.QRCodePrintout(&s.qr, 3, 1, &out));
  Bytes b(out.begin() + 7, out.end());
  EXPECT_EQ("prefixo", out.substr(0, 7)) << "bands are appended";
  // W = 63: bands of 24, 24 and 15 dot rows, 5 + 189 + 1 bytes each.
  ASSERT_EQ(585u, b.size());
  for (int k = 0; k < 3; ++k) {
    EXPECT_BYTES(hex("1B 2A 21 3F 00"), Bytes(b.begin() + 195 * k, b.begin() + 195 * k + 5)) << "band " << k;
    EXPECT_EQ(0x0A, b[195 * k + 194]) << "band " << k;
  }
  // Decoded as an image, every dot is the module it belongs to.
  Raster r = bandsToRaster(b, 0, nullptr, 24);  // at the spacing the tag sets for them
  ASSERT_EQ(63, r.width);
  ASSERT_EQ(72, r.height);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 63; ++x)
      ASSERT_EQ(y < 63 && xadrez(x / 3, y / 3), r.at(x, y)) << x << "," << y;
}

TEST(Bandas, CantoSuperiorEscuro) {
  Simbolo s(21, soCantoSuperior);
  std::string out;
  ASSERT_EQ(0, qrCode_HRD().QRCodePrintout(&s.qr, 3, 1, &out));
  // Three dot columns, three dot rows: E0 in the top byte of each column.
  EXPECT_EQ(0xE0, static_cast<uint8_t>(out[5]));
  EXPECT_EQ(0xE0, static_cast<uint8_t>(out[8]));
  EXPECT_EQ(0xE0, static_cast<uint8_t>(out[11]));
  EXPECT_EQ(0x00, static_cast<uint8_t>(out[14]));
  EXPECT_EQ(0x00, static_cast<uint8_t>(out[6]));
}

TEST(Bandas, Alinhamento) {
  Simbolo s(21, xadrez);
  struct Caso {
    int n;
    int align;
    int offset;
  } casos[] = {{1, 1, 0}, {2, 0, 0}, {3, 3, 256}, {4, 2, 513}};
  for (const Caso& c : casos) {
    std::string out;
    ASSERT_EQ(0, qrCode_HRD().QRCodePrintout(&s.qr, 3, c.align, &out)) << "#" << c.n;
    const int n = c.offset + 63;
    EXPECT_EQ(n & 0xFF, static_cast<uint8_t>(out[3])) << "#" << c.n;
    EXPECT_EQ(n >> 8, static_cast<uint8_t>(out[4])) << "#" << c.n;
    const size_t banda = 3 * static_cast<size_t>(n) + 6;
    ASSERT_EQ(3 * banda, out.size()) << "#" << c.n;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::string(3 * static_cast<size_t>(c.offset), '\0'), out.substr(k * banda + 5, 3 * c.offset))
          << "#" << c.n << " blank offset columns";
    Raster r = bandsToRaster(Bytes(out.begin(), out.end()), 0, nullptr, 24);
    EXPECT_TRUE(r.at(c.offset, 0)) << "#" << c.n;
    EXPECT_FALSE(r.at(c.offset + 3, 0)) << "#" << c.n;
  }
}

TEST(Bandas, TamanhoDoModuloELarguraDoPapel) {
  qrCode_HRD hrd;
  Simbolo v1(21, xadrez);
  std::string out;
  // 0: nothing drawn, no failure; negative: drawn as 3.
  EXPECT_EQ(0, hrd.QRCodePrintout(&v1.qr, 0, 1, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(0, hrd.QRCodePrintout(&v1.qr, -1, 1, &out));
  std::string tres;
  hrd.QRCodePrintout(&v1.qr, 3, 1, &tres);
  EXPECT_EQ(tres, out);
  // 64 modules at 9 dots: exactly 576, drawn; 577 dots refused.
  Simbolo v64(64, xadrez);
  out.clear();
  EXPECT_EQ(0, hrd.QRCodePrintout(&v64.qr, 9, 1, &out));
  EXPECT_EQ(24u * (5 + 3 * 576 + 1), out.size());
  Simbolo v577(577, xadrez);
  out = "x";
  EXPECT_EQ(1, hrd.QRCodePrintout(&v577.qr, 1, 1, &out));
  EXPECT_EQ("x", out);
  // A module size whose product with the width leaves int: refused, not wrapped.
  EXPECT_EQ(1, hrd.QRCodePrintout(&v1.qr, INT_MAX / 8, 1, &out));
  EXPECT_EQ(1, hrd.QRCodePrintout(&v1.qr, INT_MAX, 1, &out));
  EXPECT_EQ(1, hrd.QRCodePrintout(nullptr, 3, 1, &out));
  EXPECT_EQ("x", out);
}

// The encoder end: libqrencode's symbol, drawn, read back by zxing.
TEST(Bandas, CodificaEDesenha) {
  qrCode_HRD hrd;
  std::string out;
  char texto[] = "1234567890ABCDEF";
  ASSERT_EQ(0, hrd.QRCodeEncodeString(texto, 4, &out, 3, 0, QR_ECLEVEL_L, QR_MODE_8, true));
  Raster r = bandsToRaster(Bytes(out.begin(), out.end()), 0, nullptr, 24);
  EXPECT_EQ(21 * 4, r.width);
  EXPECT_EQ("1234567890ABCDEF", decode(r, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
  out.clear();
  std::string demais(3000, 'z');
  EXPECT_EQ(1, hrd.QRCodeEncodeString(demais.data(), 3, &out, 3, 0, QR_ECLEVEL_L, QR_MODE_8, true));
  EXPECT_TRUE(out.empty());
}

}  // namespace
