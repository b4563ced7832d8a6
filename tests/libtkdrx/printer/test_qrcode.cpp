// QR symbols as rasters, read back by an independent decoder (zxing-cpp), the
// raster scaling they use, and the QR raster printed by the driver.
#include <gtest/gtest.h>

#include "libtkdrx/uart/DeviceMap.h"
#include "printer/KV410.h"
#include "support/Bytes.h"
#include "support/Symbols.h"

using kvtest::hex;
using Tarvik::Printer::ConfiguracaoQRCode;
using Tarvik::Printer::Driver;
using Tarvik::Printer::KV410;
using Tarvik::Printer::Raster;

namespace {

kvtest::Raster toTest(const Raster& r) {
  kvtest::Raster t;
  t.width = static_cast<int>(r.largura);
  t.height = static_cast<int>(r.altura);
  t.rows.assign(r.bytes.begin(), r.bytes.begin() + r.tamanhoBytes());
  return t;
}

Raster fromRows(unsigned w, unsigned h, const std::string& bits) {
  Raster r;
  r.largura = w;
  r.altura = h;
  r.bytes.assign((w + 7) / 8 * h, '\0');
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      if (bits[y * w + x] == '#') r.marcar(x, y);
  return r;
}

std::string toRows(const Raster& r) {
  std::string s;
  for (unsigned y = 0; y < r.altura; ++y)
    for (unsigned x = 0; x < r.largura; ++x) s += r.ponto(x, y) ? '#' : '.';
  return s;
}

TEST(QrRaster, DecodesToItsText) {
  const struct {
    int row;
    std::string text;
    int level;
    unsigned module;
    unsigned side;  // modules of the smallest version x module size
  } rows[] = {
      {1, "0123456789", 1, 4, 21 * 4},          // 10 bytes, M: version 1
      {2, "hello", 0, 1, 21},                   // L, one dot a module
      {3, "Tarvik KV410 receipt 2026", 2, 3, 29 * 3},  // Q: 25 bytes need version 3
      {4, std::string("\x00\x01\xFF\xE7 bytes", 10), 3, 2, 0},  // binary data, H
      {5, "https://example.org/consulta?chNFe=35260112345678000199650010000001231000001234&nVersao=100&tpAmb=2"
          "&dhEmi=323032362d30312d3031&vNF=10.00&vICMS=0.00&digVal=6162&cIdToken=000001&cHashQRCode="
          "0123456789abcdef0123456789abcdef01234567",
       1, 2, 0},  // an NFC-e sized URL at M
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    const Raster q = Tarvik::Printer::gerarRasterQRCode(ConfiguracaoQRCode(1, r.text, r.module, r.level));
    ASSERT_FALSE(q.vazio());
    EXPECT_EQ(q.largura, q.altura);
    EXPECT_EQ(0u, q.largura % r.module);
    if (r.side) {
      EXPECT_EQ(r.side, q.largura);
    }
    const auto text = kvtest::decode(toTest(q), ZXing::BarcodeFormat::QRCode, 40, 2);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(r.text, *text);
  }
}

TEST(QrRaster, EmptyOrTooLongGivesNoRaster) {
  EXPECT_TRUE(Tarvik::Printer::gerarRasterQRCode(ConfiguracaoQRCode(1, "", 4, 0)).vazio());
  EXPECT_TRUE(Tarvik::Printer::gerarRasterQRCode(ConfiguracaoQRCode(1, std::string(8000, 'x'), 4, 0)).vazio());
  // Module size 0 leaves one dot a module.
  const Raster q = Tarvik::Printer::gerarRasterQRCode(ConfiguracaoQRCode(1, "abc", 0, 0));
  EXPECT_EQ(21u, q.largura);
  EXPECT_EQ("abc", kvtest::decode(toTest(q), ZXing::BarcodeFormat::QRCode, 40, 4).value_or(""));
}

TEST(RasterScaling, NearestNeighbour) {
  const Raster src = fromRows(3, 2,
                              "#.."
                              ".##");
  // 1 same size and 2 width 0: unchanged.
  Raster a = src;
  EXPECT_EQ("#...##", toRows(a.redimensionar(3, 2)));
  EXPECT_EQ(3u, a.redimensionar(0, 9).largura);
  // 3 doubled both ways.
  Raster b = src;
  b.redimensionar(6, 4);
  EXPECT_EQ(
      "##...."
      "##...."
      "..####"
      "..####",
      toRows(b));
  // 4 height 0 keeps the aspect: 6 x (2 * 6 / 3) = 6 x 4.
  Raster c = src;
  c.redimensionar(6, 0);
  EXPECT_EQ(4u, c.altura);
  EXPECT_EQ(toRows(b), toRows(c));
  // 5 shrinking takes source dot (w * x / W, h * y / H).
  Raster d = fromRows(4, 1, "#.#.");
  EXPECT_EQ("##", toRows(d.redimensionar(2, 1)));
  // 6 an empty raster stays empty (no division by its zero width).
  Raster e;
  EXPECT_TRUE(e.redimensionar(10, 0).vazio());
  // 7 rows are (width + 7) / 8 bytes.
  Raster f = fromRows(9, 1, "#.......#");
  EXPECT_EQ(2u, f.tamanhoBytes());
  EXPECT_EQ(std::string("\x80\x80", 2), f.bytes);
}

// The driver's own QR operation draws the symbol as a raster: feed, GS v 0,
// feed.
TEST(QrRaster, DriverPrintsTheStoredSymbolAsARaster) {
  kvtest::DeviceMap devices;
  KV410 d("/dev/none");
  d.iniciarTrabalhoImpressao();
  d.Driver::imprimirQRCodeArmazenado();  // nothing stored: nothing
  EXPECT_EQ("", d.obterTrabalhoImpressao());

  d.Driver::selecionarTamanhoModuloQRCode(3);  // avanco stays 8 (2 x 4)
  d.Driver::selecionarNivelCorrecaoQRCode(2);
  d.Driver::armazenarDadosQRCode("KV410 QR");
  d.alinhamento = 1;  // alignment -1: the driver's
  d.Driver::imprimirQRCodeArmazenado();
  const std::string job = d.obterTrabalhoImpressao();

  // ESC J 8, GS L centre, GS v 0 0 xL xH yL yH rows, GS L 0, ESC J 8.
  ASSERT_GT(job.size(), 3u + 4u + 8u + 4u + 3u);
  EXPECT_BYTES(hex("1B 4A 08 1D 4C"), kvtest::bytes(job.substr(0, 5)));
  const unsigned margin = static_cast<unsigned char>(job[5]) | static_cast<unsigned char>(job[6]) << 8;
  const std::string head = job.substr(7, 4);
  EXPECT_BYTES(hex("1D 76 30 00"), kvtest::bytes(head));
  const unsigned xBytes = static_cast<unsigned char>(job[11]) | static_cast<unsigned char>(job[12]) << 8;
  const unsigned lines = static_cast<unsigned char>(job[13]) | static_cast<unsigned char>(job[14]) << 8;
  kvtest::Raster printed;
  printed.width = static_cast<int>(xBytes * 8);
  printed.height = static_cast<int>(lines);
  ASSERT_EQ(15u + xBytes * lines + 4u + 3u, job.size());
  printed.rows.assign(job.begin() + 15, job.begin() + 15 + xBytes * lines);
  EXPECT_BYTES(hex("1D 4C 00 00 1B 4A 08"), kvtest::bytes(job.substr(job.size() - 7)));

  const Raster q = Tarvik::Printer::gerarRasterQRCode(ConfiguracaoQRCode(1, "KV410 QR", 3, 2));
  EXPECT_EQ(q.altura, lines);
  EXPECT_EQ((q.largura + 7) / 8, xBytes);
  EXPECT_EQ(0 + (512 - q.largura) / 2, margin);
  EXPECT_EQ("KV410 QR", kvtest::decode(printed, ZXing::BarcodeFormat::QRCode, 40, 2).value_or("<none>"));
}

TEST(TestPattern, RowsLimitedByTheBuffer) {
  kvtest::DeviceMap devices;
  KV410 d("/dev/none");
  d.iniciarTrabalhoImpressao();
  d.imprimirPadraoTeste(0, 512, 100);
  const std::string job = d.obterTrabalhoImpressao();
  // 64 bytes a row: 31 rows fit in 2047 bytes, 32 do not.
  ASSERT_EQ(8u + 31u * 64u + 4u, job.size());
  EXPECT_BYTES(hex("1D 76 30 00 40 00 1F 00"), kvtest::bytes(job.substr(0, 8)));
  EXPECT_EQ(std::string(64, '\xAA'), job.substr(8, 64));
  EXPECT_EQ(std::string(64, '\x55'), job.substr(8 + 64, 64));
  // From column 3 on: the first byte of an even row holds dots 4 and 6 only.
  d.limparTrabalhoImpressao();
  d.imprimirPadraoTeste(3, 8, 1);
  EXPECT_BYTES(hex("1D 76 30 00 01 00 01 00 0A 1D 4C 00 00"), kvtest::bytes(d.obterTrabalhoImpressao()));
  // No width: nothing, however many lines are asked for.
  d.limparTrabalhoImpressao();
  d.imprimirPadraoTeste(0, 0, 4000000000u);
  EXPECT_EQ("", d.obterTrabalhoImpressao());
}

}  // namespace
