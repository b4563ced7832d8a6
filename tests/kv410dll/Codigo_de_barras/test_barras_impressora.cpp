// Barcode and QR markup printed with KV410_iImprimirTexto to the fake printer
// over TCP: the bytes that arrive on each model, the model-3 QR read back from
// what arrived, and refusals that send nothing.
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "Barras.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"

using namespace kvtest;

namespace {

// Rewrites the whole file after changing one key, so the other settings survive; `write_ini` given
// a fresh tree would drop them. The dot in path separates section from key, and `read_ini` throws
// when the file doesn't exist yet.
void setIniKey(const std::string& path, const std::string& value) {
  boost::property_tree::ptree t;
  boost::property_tree::read_ini("CONVERSOR.ini", t);
  t.put(path, value);
  boost::property_tree::write_ini("CONVERSOR.ini", t);
}

class BarrasImpressora : public ::testing::TestWithParam<ModelCase> {
 protected:
  // Both hooks capture this fixture, so TearDown has to drop them before the object dies.
  void SetUp() override {
    // Pauses move the library's clock instead of waiting.
    Seams::setClock([this] { return agora; });
    // Each pause advances the clock by ten times its length: 50 ms adds 500 to `agora`.
    Seams::setSleep([this](unsigned long ms) { agora += static_cast<int64_t>(ms) * 10; });
  }
  void TearDown() override { Seams::reset(); }

  void conectar(const ModelCase& m) { connectAndClear(printer, m); }
  // Copies the text because the call takes a writable, NUL-terminated buffer. Waiting for delivery
  // before returning lets the tests read `received()` at once, and also covers prints that are
  // refused.
  int imprimir(const std::string& texto) {
    std::vector<char> t(texto.begin(), texto.end());
    t.push_back('\0');
    int r = KV410_iImprimirTexto(t.data());
    EXPECT_TRUE(printer.waitDelivered());
    return r;
  }

  FakePrinter printer;
  int64_t agora = 1000;
};

// Height and width come first because they apply to the barcodes after them. The closing newline
// is the 0A that ends `bytesDasBarras`, not part of the QR that follows.
const char* const kBarras =
    "<altbarras>50</altbarras><largbarras>2</largbarras>"
    "<ean13>789012345678</ean13><ean8>1234567</ean8><upc-a>03600029145</upc-a>"
    "<code39>AB-12</code39><code93>TEST93</code93><codabar>A40156B</codabar><i2of5>1234567890</i2of5>"
    "<code128>123456</code128><code128>{BABC</code128><code11>11</code11><msi>22</msi><s2of5>33</s2of5>"
    "<pdf>ABC</pdf>\n";

// Code128 digits travel in pairs: 123456 becomes 0C 22 38, five bytes with the {C prefix. For
// {BABC, type 1 puts {C ahead of {B, so its length is 7 instead of 5. Code11, msi and s2of5 arrive
// as plain digits, 112233, with no barcode command.
Bytes bytesDasBarras(int type) {
  return concat({hex("1D 68 32 1D 77 02"), hex("1D 6B 43 0C"), bytes("789012345678"), hex("1D 6B 44 07"),
                 bytes("1234567"), hex("1D 6B 41 0B"), bytes("03600029145"), hex("1D 6B 45 05"), bytes("AB-12"),
                 hex("1D 6B 48 06"), bytes("TEST93"), hex("1D 6B 47 07"), bytes("A40156B"), hex("1D 6B 46 0A"),
                 bytes("1234567890"), hex("1D 6B 49 05 7B 43 0C 22 38"),
                 type == 1 ? hex("1D 6B 49 07 7B 43 7B 42 41 42 43") : hex("1D 6B 49 05 7B 42 41 42 43"),
                 bytes("112233"),
                 hex("1D 28 6B 03 00 30 41 00 1D 28 6B 03 00 30 42 00 1D 28 6B 03 00 30 43 03 1D 28 6B 03 00 30 44 03"
                     " 1D 28 6B 04 00 30 45 31 01 1D 28 6B 06 00 30 50 30 41 42 43 1D 28 6B 03 00 30 51 30 0A")});
}

TEST_P(BarrasImpressora, ChegamComOsBytesDoModelo) {
  const ModelCase& m = GetParam();
  conectar(m);
  ASSERT_EQ(1, imprimir(std::string(kBarras) + "<qrcode>ABC</qrcode>"));
  Bytes got = printer.received();
  const Bytes inicio = concat({hex(codePage(m.type)), bytesDasBarras(m.type)});
  // Must stop the test here: the iterators below would run past a shorter answer.
  ASSERT_GE(got.size(), inicio.size());
  EXPECT_BYTES(inicio, Bytes(got.begin(), got.begin() + static_cast<long>(inicio.size())));
  Bytes qr(got.begin() + static_cast<long>(inicio.size()), got.end());
  if (m.type == 3) {
    // A line feed, then only bands; they decode to the text.
    ASSERT_FALSE(qr.empty());
    EXPECT_EQ(0x0A, qr[0]);
    size_t end = 0;
    // Starts behind the line feed; `end` equal to the size proves that nothing trails the bands.
    Raster img = bandsToRaster(qr, 1, &end);
    EXPECT_EQ(qr.size(), end);
    EXPECT_EQ("ABC", decode(img, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
  } else if (m.type == 2) {
    EXPECT_BYTES(hex("0A 12 3B 03 1D 70 01 01 51 00 42 03 00 41 42 43"), qr);
  } else {
    // The store command's length counts three bytes besides the data: ABC gives 06 00.
    EXPECT_BYTES(hex("1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 03 1D 28 6B 03 00 31 45 30"
                     " 1D 28 6B 06 00 31 50 30 41 42 43 1D 28 6B 03 00 31 51 30 00 00 0A"),
                 qr);
  }
  EXPECT_EQ("1\n", statusFile());
}

// The label becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Modelos, BarrasImpressora, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

const ModelCase& modelo(int type) {
  // Static, because the function returns a reference into this vector.
  static const std::vector<ModelCase> casos = modelCases();
  for (const ModelCase& m : casos)
    if (m.type == type) return m;
  // An unknown type falls back to the first model instead of failing.
  return casos[0];
}

// Reuses the fixture for tests without a parameter: they choose their model through `modelo()` and
// can't call `GetParam()`.
class BarrasHrd : public BarrasImpressora {};

// The consultation QR of a fiscal receipt on the model without a QR command:
// what reaches the printer reads back as the exact text.
TEST_F(BarrasHrd, QrFiscalDecodificadoDoQueChegou) {
  conectar(modelo(3));
  const std::string texto = fiscalQrText();
  ASSERT_EQ(1, imprimir("<qrcode>" + texto + "</qrcode>fim"));
  Bytes got = printer.received();
  // Code page selection, then the QR's line feed; the bands therefore start at offset 4.
  const Bytes inicio = hex("1B 74 08 0A");
  ASSERT_GT(got.size(), inicio.size());
  EXPECT_BYTES(inicio, Bytes(got.begin(), got.begin() + 4));
  size_t end = 0;
  Raster img = bandsToRaster(got, 4, &end);
  // Text after the tag must follow the last band directly, with no stray bytes between.
  EXPECT_BYTES(bytes("fim"), Bytes(got.begin() + static_cast<long>(end), got.end()));
  EXPECT_EQ(texto, decode(img, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
}

// A refused content ends the print with -99 before anything is sent, and the
// status file keeps what it held.
TEST_F(BarrasHrd, RecusasNadaEnviam) {
  conectar(modelo(3));
  // A successful print leaves 1 in the status file, so starting from 0 exposes any write by a
  // refused one.
  Criar_ArqStatus("0");
  // Several cases put valid text or markup before the bad tag, to show that the good part isn't
  // sent on its own. 300 doesn't fit the one-byte height, and 7090 digits are one more than the
  // largest symbol holds.
  const std::string casos[] = {
      "antes<ean13>123</ean13>depois",
      "<b>x</b><code128>1</code128>",
      "<altbarras>300</altbarras><code39>A</code39>",
      "<pdf></pdf>",
      "<qrcode>ABC",
      "<qrcode>" + std::string(7090, '1') + "</qrcode>",
      "<qrcode>" + std::string(2954, 'q') + "</qrcode>",  // fits no symbol
  };
  for (const std::string& c : casos) EXPECT_EQ(-99, imprimir("texto " + c)) << c.substr(0, 40);
  // Too wide for the paper at module size 9.
  setIniKey("KV410.TAMANHO_QRCODE", "9");
  // At 9 dots a module, the 576-dot paper holds 64 modules, and this symbol needs more.
  EXPECT_EQ(-99, imprimir("<qrcode>" + fiscalQrText() + "</qrcode>"));
  // Nothing clears the printer between prints, so this one check covers every refusal above.
  EXPECT_TRUE(printer.received().empty()) << dump(printer.received());
  EXPECT_EQ("0\n", statusFile());
}

TEST_F(BarrasHrd, TamanhoDoModuloDoArquivo) {
  conectar(modelo(0));
  // Written after connecting, yet it must govern the next print: the 09 in the size command below.
  setIniKey("KV410.TAMANHO_QRCODE", "9");
  ASSERT_EQ(1, imprimir("<qrcode>x</qrcode>"));
  EXPECT_BYTES(hex("1B 74 10 1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 09 1D 28 6B 03 00 31 45 30"
                   " 1D 28 6B 04 00 31 50 30 78 1D 28 6B 03 00 31 51 30 00 00 0A"),
               printer.received());
}

}  // namespace
