// QR markup: the printer's own commands on model types 0, 1, 2 and 4 with the
// module size from "CONVERSOR.ini", and on model type 3 the bit image, decoded
// back into its text by an independent decoder.
#include "Barras.h"
#include "Utils/Seams.h"

using namespace kvtest;

namespace {

// GS ( k cn 49: model 2, module size s, level L, store, print (+ 00 00), LF.
Bytes gsQr(int s, const std::string& d) {
  const size_t k = d.size() + 3;
  return concat({hex("1D 28 6B 04 00 31 41 32 00"), Bytes{0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, static_cast<uint8_t>(s)},
                 hex("1D 28 6B 03 00 31 45 30"),
                 Bytes{0x1D, 0x28, 0x6B, static_cast<uint8_t>(k & 0xFF), static_cast<uint8_t>(k >> 8), 0x31, 0x50, 0x30},
                 bytes(d), hex("1D 28 6B 03 00 31 51 30 00 00 0A")});
}

// DC2 ';' s, then GS p 1 1 'Q' 0 'B' nL nH and the data.
Bytes kvbQr(int s, const std::string& d) {
  return concat({Bytes{0x0A, 0x12, 0x3B, static_cast<uint8_t>(s), 0x1D, 0x70, 0x01, 0x01, 0x51, 0x00, 0x42,
                       static_cast<uint8_t>(d.size() & 0xFF), static_cast<uint8_t>(d.size() >> 8)},
                 bytes(d)});
}

struct QrRow {
  int n;
  int type;
  int configured;  // TAMANHO_QRCODE
  std::string data;
  int size;        // module size expected in the command
  const char* source;
};

void PrintTo(const QrRow& r, std::ostream* os) { *os << "#" << r.n << " (" << r.source << ")"; }

class QrComando : public ::testing::TestWithParam<QrRow> {};

TEST_P(QrComando, BytesDoModelo) {
  const QrRow& r = GetParam();
  writeQrSize(r.configured);
  usarModelo(r.type);
  Converted c = convert("<qrcode>" + r.data + "</qrcode>");
  ASSERT_EQ(1, c.rc) << "#" << r.n;
  EXPECT_BYTES(r.type == 2 ? kvbQr(r.size, r.data) : gsQr(r.size, r.data), c.bytes) << "#" << r.n << " " << r.source;
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, QrComando,
    ::testing::Values(QrRow{1, 0, 3, "ABC", 3, "GS ( k cn 49, 47 bytes"},
                      QrRow{2, 1, 3, "ABC", 3, "GS ( k on model 1"},
                      QrRow{3, 4, 3, "ABC", 3, "GS ( k on model 4"},
                      QrRow{4, 2, 3, "ABC", 3, "DC2 ; / GS p, 16 bytes"},
                      QrRow{5, 0, 0, "ABC", 3, "TAMANHO_QRCODE 0 gives 3"},
                      QrRow{6, 0, 9, "ABC", 9, "TAMANHO_QRCODE 9 gives 9"},
                      QrRow{7, 2, 9, "xyz", 9, "module size on model 2"},
                      QrRow{8, 0, 3, std::string(253, 'q'), 3, "fn 80: pL 00 pH 01"},
                      QrRow{9, 1, 3, std::string(252, 'q'), 3, "fn 80: pL FF pH 00"},
                      QrRow{10, 0, 3, "a<b>c", 3, "markup inside is data"},
                      QrRow{11, 4, 3, std::string(3000, 'q'), 3, "3,000 characters: pL BB pH 0B"},
                      QrRow{12, 0, 3, std::string(7089, '7'), 3, "7,089: the most a symbol holds"},
                      QrRow{13, 2, 3, std::string(300, 'q'), 3, "GS p: nL 2C nH 01"}));

// Refusals answer -99 whatever the model; nothing is converted.
TEST(QrRecusa, ConteudoVazioAusenteOuLongoDemais) {
  writeQrSize(3);
  const std::string longo = "<qrcode>" + std::string(7090, '7') + "</qrcode>";
  const char* casos[] = {"<qrcode></qrcode>", "<qrcode>ABC", "x<qrcode>"};
  for (int tipo = 0; tipo <= 4; ++tipo) {
    usarModelo(tipo);
    for (const char* m : casos) EXPECT_EQ(-99, convert(m).rc) << tipo << " " << m;
    EXPECT_EQ(-99, convert(longo).rc) << tipo << ": 7,090 characters would wrap no count but fit no symbol";
  }
}

// Model type 3: one line feed, then ESC * 33 bands at a 24-dot line spacing;
// the image, laid out as the printer feeds it, decodes to the exact text.
// Module size 3 and 9 from the configuration.
struct HrdRow {
  int n;
  int configured;
  std::string text;
  const char* source;
};
void PrintTo(const HrdRow& r, std::ostream* os) { *os << "#" << r.n << " (" << r.source << ")"; }

class QrImagem : public ::testing::TestWithParam<HrdRow> {};

TEST_P(QrImagem, DecodificaNoTextoExato) {
  const HrdRow& r = GetParam();
  std::vector<unsigned long> pausas;
  Seams::setSleep([&](unsigned long ms) { pausas.push_back(ms); });
  writeQrSize(r.configured);
  usarModelo(3);
  Converted c = convert("<qrcode>" + r.text + "</qrcode>");
  Seams::reset();
  ASSERT_EQ(1, c.rc) << "#" << r.n;
  // The half-second pause before encoding, through the seam.
  EXPECT_EQ(std::vector<unsigned long>{500}, pausas);
  ASSERT_GE(c.bytes.size(), 6u);
  // The bands go out at a 24-dot line spacing, the default put back after.
  EXPECT_BYTES(hex("0A 1B 33 18"), Bytes(c.bytes.begin(), c.bytes.begin() + 4));
  EXPECT_BYTES(hex("0A 1B 32"), Bytes(c.bytes.end() - 3, c.bytes.end()));
  size_t end = 0;
  Raster img = bandsToRaster(c.bytes, 1, &end);
  EXPECT_EQ(c.bytes.size(), end) << "only bands follow the first line feed";
  ASSERT_GT(img.width, 0);
  EXPECT_EQ(0, img.width % r.configured);
  std::optional<std::string> got = decode(img, ZXing::BarcodeFormat::QRCode, 40);
  ASSERT_TRUE(got.has_value()) << "#" << r.n << " not decoded";
  EXPECT_EQ(r.text, *got) << "#" << r.n;
}

INSTANTIATE_TEST_SUITE_P(
    Modelo3, QrImagem,
    ::testing::Values(HrdRow{1, 3, "ABC", "short text"},
                      HrdRow{2, 3, "Leitor QR Code 123", "short text with blanks"},
                      HrdRow{3, 3,
                             "https://www.sefaz.example.gov.br/nfce/consulta?p=35150300822602000124650010000001231000"
                             "0012351|2|2|1",
                             "100-character URL"},
                      HrdRow{4, 3, fiscalQrText(), "400-character fiscal QR text"},
                      HrdRow{5, 9, "https://www.sefaz.example.gov.br/nfce/consulta?p=351503008226020001246500100000012310000012351|2|2",
                             "module size 9"},
                      HrdRow{6, 3, "a<b>c\xE7", "markup and a Latin-1 byte are data"}));

TEST(QrImagem, TextosDeTeste) {
  EXPECT_EQ(100u, std::string("https://www.sefaz.example.gov.br/nfce/consulta?p=35150300822602000124650010000001231000"
                              "0012351|2|2|1")
                      .size());
  EXPECT_EQ(400u, fiscalQrText().size());
}

// A symbol that can't be drawn is a failure, not a lone line feed: 400
// characters at module size 9 are wider than 576 dots; 2,954 bytes of 8-bit
// data fit no symbol at level L.
TEST(QrImagem, LargoOuLongoDemaisRecusa) {
  Seams::setSleep([](unsigned long) {});
  usarModelo(3);
  writeQrSize(9);
  EXPECT_EQ(-99, convert("<qrcode>" + fiscalQrText() + "</qrcode>").rc);
  writeQrSize(3);
  EXPECT_EQ(-99, convert("<qrcode>" + std::string(2954, 'q') + "</qrcode>").rc);
  EXPECT_EQ(-99, convert("<qrcode>" + std::string(7090, '7') + "</qrcode>").rc);
  // The widest that fits: byte mode near the limit of version 40 at 3 dots (531).
  Converted c = convert("<qrcode>" + std::string(2953, 'q') + "</qrcode>");
  ASSERT_EQ(1, c.rc);
  Raster img = bandsToRaster(c.bytes, 1);
  EXPECT_EQ(177 * 3, img.width);
  EXPECT_GT(c.bytes.size(), 25000u) << "answer larger than the tag's first buffer";
  std::optional<std::string> got = decode(img, ZXing::BarcodeFormat::QRCode, 40);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(std::string(2953, 'q'), *got);
  Seams::reset();
}

// Two QR tags in one text and the opening length: the interpreter skips the
// content, not the bit image.
TEST(QrImagem, DoisSimbolosNoMesmoTexto) {
  Seams::setSleep([](unsigned long) {});
  usarModelo(3);
  writeQrSize(3);
  Converted c = convert("<qrcode>UM</qrcode>|<qrcode>DOIS</qrcode>");
  ASSERT_EQ(1, c.rc);
  size_t end = 0;
  Raster a = bandsToRaster(c.bytes, 1, &end);
  ASSERT_LT(end + 1, c.bytes.size());
  EXPECT_EQ('|', c.bytes[end]);
  EXPECT_EQ(0x0A, c.bytes[end + 1]);
  Raster b = bandsToRaster(c.bytes, end + 2);
  EXPECT_EQ("UM", decode(a, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
  EXPECT_EQ("DOIS", decode(b, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
  Seams::reset();
}

}  // namespace
