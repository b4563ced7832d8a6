// The four image entries and the <ibmp> tag against the fake printer over
// TCP, on each model type: what arrives is read back into dots and compared
// with the test's own threshold of the fixture (black-and-white fixtures
// where the road dithers, since there the dithering is the threshold).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Decodifica.h"
#include "Imagem/Image.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

// Grey stripes with both threshold cases: (127,127,127) just under 127 and
// (138,128,93) exactly 127.0.
Rgb greyish(int x, int y) {
  if ((x + 2 * y) % 5 == 0) return {127, 127, 127};
  if ((x + y) % 4 == 1) return {138, 128, 93};
  return (x / 2 + y / 3) % 3 == 0 ? Rgb{20, 60, 30} : Rgb{250, 240, 200};
}
bool blot(int x, int y) { return (x - 9) * (x - 9) + (y - 12) * (y - 12) < 50 || (x + y) % 6 == 0; }
Rgb blotColour(int x, int y) { return blot(x, y) ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; }

const int W = 21, H = 30;

void writeIni(const std::string& address, const char* codePageSwitch) {
  IniDeTeste ini;
  ini.codepageAutomatico = codePageSwitch;
  ini.metodo = "ETHERNET";
  ini.ipPorta = address;
  ini.write();
}  // odd width, more than one band

class Entradas : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    pauses.install();
    writeIni(printer.address(), "0");
    answerAs(printer, GetParam());
    ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
    // The automatic code page is off: the set-up bytes less its command.
    const ModelCase& m = GetParam();
    ASSERT_TRUE(printer.waitForBytes(m.queries.size() + m.setup.size() - 3, 5000));
    ASSERT_TRUE(printer.waitDelivered());
    printer.clear();
    rgbFixture(W, H, greyish).write("grey.bmp");
    monoFixture(W, H, blot).write("mono.bmp");
  }
  void TearDown() override { Seams::reset(); }
  int type() const { return GetParam().type; }
  // What arrived: at least `atLeast` bytes, and everything written so far.
  Bytes sent(size_t atLeast = 0) {
    if (atLeast) printer.waitForBytes(atLeast, 5000);
    EXPECT_TRUE(printer.waitDelivered());
    return printer.received();
  }
  FakePrinter printer;
  PauseRecorder pauses;
};

char* c(std::string& s) { return &s[0]; }

// What the band roads send after their bands.
void expectPadding(const Bytes& got, size_t end, int h, int w) {
  const long n = long(h) * w - 3L * w * ((h + 23) / 24);
  ASSERT_EQ(size_t(std::max(0L, n)), got.size() - end);
  for (size_t i = end; i < got.size(); ++i) ASSERT_EQ(0, got[i]) << i;
}

}  // namespace

TEST_P(Entradas, ImprimirBmpArrivesAsTheModelsImage) {
  std::string grey = "grey.bmp", mono = "mono.bmp";
  switch (type()) {
    case 0:
    case 4: {  // GS 8 L of the plain threshold, below 127
      ASSERT_EQ(1, KV410_iImprimirBMP(c(grey)));
      EXPECT_TRUE(SameDots(threshold(W, H, greyish, false), decodeGs8l(sent(117))));
      break;
    }
    case 2: {  // GS v 0, below 127, the last column repeated up to 24 dots
      ASSERT_EQ(1, KV410_iImprimirBMP(c(grey)));
      const Dots d = decodeRaster(sent(98));
      EXPECT_EQ(24, d.w);
      EXPECT_TRUE(SameDots(threshold(24, H, [](int x, int y) { return greyish(std::min(x, W - 1), y); }, false), d));
      break;
    }
    default: {  // dithered bands, then the zero padding
      ASSERT_EQ(1, KV410_iImprimirBMP(c(mono)));
      const Bytes got = sent(642);
      size_t end = 0;
      const Dots d = decodeBands(got, 0, &end);
      EXPECT_EQ(48, d.h);
      EXPECT_TRUE(SameDots(threshold(W, H, blotColour, true), d));
      expectPadding(got, end, H, W);
    }
  }
}

TEST_P(Entradas, ImprimirImagemDithers) {
  std::string mono = "mono.bmp";
  switch (type()) {
    case 0:
    case 4:
      ASSERT_EQ(1, KV410_iImprimirImagem(c(mono)));
      EXPECT_TRUE(SameDots(threshold(W, H, blotColour, false), decodeGs8l(sent(117))));
      EXPECT_EQ(1u, pauses.count(500));
      break;
    case 2:  // no such image on this model: nothing sent, not a success
      EXPECT_EQ(0, KV410_iImprimirImagem(c(mono)));
      EXPECT_TRUE(sent().empty());
      break;
    default: {
      ASSERT_EQ(1, KV410_iImprimirImagem(c(mono)));
      const Bytes got = sent(642);
      size_t end = 0;
      EXPECT_TRUE(SameDots(threshold(W, H, blotColour, true), decodeBands(got, 0, &end)));
      expectPadding(got, end, H, W);
    }
  }
}

TEST_P(Entradas, StoredImageIsStoredAndPrinted) {
  std::string grey = "grey.bmp", mono = "mono.bmp";
  if (type() == 1 || type() == 3) {
    EXPECT_EQ(-27, KV410_iCarregarBMPMemoria(c(grey), 1));
    EXPECT_EQ(-27, KV410_iImprimirBMPMemoria());
    EXPECT_TRUE(sent().empty());
    return;
  }
  // Mode 1 thresholds with 127.0 itself dark; the others dither.
  const size_t stored = 7 + 3 * 4 * 8;
  ASSERT_EQ(1, KV410_iCarregarBMPMemoria(c(grey), 1));
  Bytes got = sent(stored);
  size_t end = 0;
  EXPECT_TRUE(SameDots(threshold(W, H, greyish, true), decodeStored(got, 0, &end)));
  EXPECT_EQ(got.size(), end);
  for (int mode : {0, 2}) {
    printer.clear();
    ASSERT_EQ(1, KV410_iCarregarBMPMemoria(c(mono), mode));
    got = sent(stored);
    EXPECT_TRUE(SameDots(threshold(W, H, blotColour, true), decodeStored(got, 0, &end))) << mode;
    EXPECT_EQ(got.size(), end);
  }
  printer.clear();
  ASSERT_EQ(1, KV410_iImprimirBMPMemoria());
  EXPECT_BYTES(hex("1C 70 01 00"), sent(4));
}

TEST_P(Entradas, RefusedFilesSendNothing) {
  rgbFixture(9, 9, greyish).write("x.BMP");
  ASSERT_EQ(0, mkfifo("fifo.bmp", 0600));
  ASSERT_EQ(0, symlink("fifo.bmp", "link.bmp"));
  BmpFixture huge = rgbFixture(2, 2, greyish);
  huge.saysWidth = 60000;
  huge.saysHeight = 60000;
  huge.write("huge.bmp");
  BmpFixture down = rgbFixture(2, 2, greyish);
  down.topDown = true;
  down.write("down.bmp");
  writeFile("doc.pdf", "%PDF-1.4");
  // What each entry answers, per path; a model without the entry's road
  // answers for itself (-27 for the image memory on the band models).
  const bool bands = type() == 1 || type() == 3;
  const bool gs8l = type() == 0 || type() == 4;
  struct Case {
    int n;
    const char* path;
    int bmp, imagem, carregar;
  };
  const Case cases[] = {
      {1, "x.BMP", -1, type() == 2 ? 0 : -1, bands ? -27 : -1},
      {2, "missing.bmp", -8, type() == 2 ? 0 : -8, bands ? -27 : -8},
      {3, "fifo.bmp", -8, type() == 2 ? 0 : -8, bands ? -27 : -8},
      {4, "link.bmp", -8, type() == 2 ? 0 : -8, bands ? -27 : -8},
      {5, "huge.bmp", -8, type() == 2 ? 0 : -8, bands ? -27 : -8},
      {6, "down.bmp", -8, type() == 2 ? 0 : -8, bands ? -27 : -8},
      // A PDF the converter can't read: -8 on the raster road, -1 on the
      // bands road, -1 where the model's road has no PDF branch; the colour
      // image reads the file before it looks at the name.
      {7, "doc.pdf", bands || type() == 2 ? -1 : -8, type() == 2 ? 0 : gs8l ? -8 : -1, bands ? -27 : -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.n) + ". " + k.path);
    std::string p = k.path;
    EXPECT_EQ(k.bmp, KV410_iImprimirBMP(c(p)));
    EXPECT_EQ(k.imagem, KV410_iImprimirImagem(c(p)));
    EXPECT_EQ(k.carregar, KV410_iCarregarBMPMemoria(c(p), 1));
    EXPECT_TRUE(sent().empty());
  }
  EXPECT_EQ(-99, KV410_iImprimirBMP(nullptr));
  EXPECT_EQ(-99, KV410_iImprimirImagem(nullptr));
  EXPECT_EQ(-99, KV410_iCarregarBMPMemoria(nullptr, 0));
  // Smaller than 8 x 8 dots: the graphics roads send nothing and answer 0.
  rgbFixture(7, 100, greyish).write("thin.bmp");
  std::string thin = "thin.bmp";
  if (gs8l) {
    EXPECT_EQ(0, KV410_iImprimirBMP(c(thin)));
    EXPECT_EQ(0, KV410_iImprimirImagem(c(thin)));
    EXPECT_TRUE(sent().empty());
  }
  // The lock was released on every path: a locked entry still runs.
  EXPECT_EQ(bands ? -27 : 1, KV410_iImprimirBMPMemoria());
}

TEST_P(Entradas, StoredImageSizeLimits) {
  if (type() == 1 || type() == 3) return;
  struct Case {
    int n, w, h, result;
  };
  for (const Case k : {Case{1, 576, 666, 1},     // 383,616 dots
                       Case{2, 577, 666, -8},    // 384,282 dots
                       Case{3, 100, 3072, 1},    // 384 bands of 8 rows
                       Case{4, 100, 3073, -1}}) {  // one band too many
    SCOPED_TRACE(k.n);
    rgbFixture(k.w, k.h, [](int x, int y) { return (x + y) % 9 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; }).write("big.bmp");
    std::string p = "big.bmp";
    printer.clear();
    EXPECT_EQ(k.result, KV410_iCarregarBMPMemoria(c(p), 1));
    const size_t size = 7 + size_t((k.w + 7) / 8) * size_t((k.h + 7) / 8) * 8;
    const Bytes got = sent(k.result == 1 ? size : 0);
    if (k.result == 1) {
      EXPECT_EQ(size, got.size());
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST_P(Entradas, AFailedSendAnswersZero) {
  // The printer hangs up after the first kilobyte of an 8-megabyte image: the
  // rest can't be written, and the entry must not call that printed.
  if (type() != 1) return;
  monoFixture(4096, 2048, [](int x, int y) { return (x ^ y) % 5 == 0; }).write("vast.bmp");
  std::string p = "vast.bmp";
  printer.dropAfter(1000);
  EXPECT_EQ(0, KV410_iImprimirImagem(c(p)));
}

INSTANTIATE_TEST_SUITE_P(Modelos, Entradas, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

// ---- the <ibmp> tag through KV410_iImprimirTexto ---------------------------

namespace {
int imprimir(const std::string& texto) {
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  return KV410_iImprimirTexto(t.data());
}
}  // namespace

TEST_P(Entradas, ImageTagArrivesAfterTheResetOfItsClosingKeyword) {
  const Bytes reset = hex("1B 40");
  const Bytes codePageCmd = hex(codePage(type()));
  ASSERT_EQ(1, imprimir("A<ibmp>grey.bmp</ibmp>B"));
  const Bytes got = sent(100);
  // The closing keyword's ESC @ goes out at once, before the converted text
  // (the code page command, then the text).
  const Bytes head = concat({reset, codePageCmd, hex("41")});
  ASSERT_GE(got.size(), head.size());
  EXPECT_BYTES(head, Bytes(got.begin(), got.begin() + long(head.size())));
  const size_t at = head.size();
  const Bytes tail = hex("42");
  switch (type()) {
    case 0:
    case 4: {  // ESC @, the graphic below 127, GS ( L print, LF (no ESC t: the switch is off)
      EXPECT_BYTES(reset, Bytes(got.begin() + long(at), got.begin() + long(at) + 2));
      EXPECT_TRUE(SameDots(threshold(W, H, greyish, false), decodeGs8l(got, hex("1D 28 4C 02 00 30 02 0A 42"), at + 2)));
      break;
    }
    case 2: {  // GS v 0 below 127, no reset of its own
      const Bytes image(got.begin() + long(at), got.end() - 1);
      EXPECT_TRUE(SameDots(threshold(24, H, [](int x, int y) { return greyish(std::min(x, W - 1), y); }, false),
                           decodeRaster(image)));
      EXPECT_EQ(0x42, got.back());
      break;
    }
    default: {  // bands, 127 and below, no padding
      size_t end = 0;
      EXPECT_TRUE(SameDots(threshold(W, H, greyish, true), decodeBands(got, at, &end)));
      EXPECT_BYTES(tail, Bytes(got.begin() + long(end), got.end()));
    }
  }
}

TEST_P(Entradas, ImageTagCodePageAndBigImages) {
  // With the automatic code page on, ESC t 16 closes the image on every
  // type but 2. A 576 x 600 image outgrows the tag's 25,000-byte block.
  writeIni(printer.address(), "1");
  rgbFixture(576, 600, [](int x, int y) { return (x * y) % 11 == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; })
      .write("wide.bmp");
  ASSERT_EQ(1, imprimir("<ibmp>wide.bmp</ibmp>"));
  const Bytes got = sent(40000);
  const Bytes head = concat({hex("1B 40"), hex(codePage(type()))});
  ASSERT_GE(got.size(), head.size() + 40000);
  EXPECT_BYTES(head, Bytes(got.begin(), got.begin() + long(head.size())));
  const size_t at = head.size();
  auto dark = [](int x, int y) { return (x * y) % 11 == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; };
  // The print's size is confirmed by the model query, which follows it.
  const Bytes query(GetParam().queries.end() - 3, GetParam().queries.end());
  ASSERT_GE(got.size(), at + query.size());
  Bytes body(got.begin() + long(at), got.end());
  while (body.size() >= 3 && Bytes(body.end() - 3, body.end()) == query) body.resize(body.size() - 3);
  switch (type()) {
    case 0:
    case 4:
      EXPECT_BYTES(hex("1B 40"), Bytes(body.begin(), body.begin() + 2));
      EXPECT_TRUE(SameDots(threshold(576, 600, dark, false), decodeGs8l(body, hex("1D 28 4C 02 00 30 02 0A 1B 74 10"), 2)));
      break;
    case 2: {
      EXPECT_TRUE(SameDots(threshold(568, 600, dark, false), decodeRaster(body)));
      break;
    }
    default: {
      size_t end = 0;
      EXPECT_EQ(25u * (5 + 1728 + 1) + 3, body.size());
      EXPECT_TRUE(SameDots(threshold(576, 600, dark, true), decodeBands(body, 0, &end)));
      EXPECT_BYTES(hex("1B 74 10"), Bytes(body.begin() + long(end), body.end()));
    }
  }
}

TEST_P(Entradas, ImageTagRefusals) {
  struct Case {
    int n;
    const char* markup;
    int result;
  };
  const Case cases[] = {
      {1, "<ibmp>logo.png</ibmp>", -1},          // no ".bmp" in the rest of the text
      {2, "<ibmp>missing.bmp</ibmp>", -27},
      {3, "<ibmp>grey.bmp", -27},                // no closing keyword: an empty path
      {4, "<ibmp>fifo.bmp</ibmp>", -27},         // not a regular file
      {5, "<ibmp>huge.bmp</ibmp>", -27},         // a size past the limits
  };
  ASSERT_EQ(0, mkfifo("fifo.bmp", 0600));
  BmpFixture huge = rgbFixture(2, 2, greyish);
  huge.saysWidth = 20000;
  huge.write("huge.bmp");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.n);
    EXPECT_EQ(k.result, imprimir(k.markup));
    EXPECT_TRUE(sent().empty());
  }
  // ".bmp" later in the text lets a path without it through to the reader.
  printer.clear();
  EXPECT_EQ(-27, imprimir("<ibmp>logo.png</ibmp> see a.bmp"));
  // A closing keyword alone still resets the printer and adds nothing.
  printer.clear();
  ASSERT_EQ(1, imprimir("x</ibmp>y"));
  EXPECT_BYTES(concat({hex("1B 40"), hex(codePage(type())), hex("78 79")}), sent());
  // Smaller than 8 x 8 on the graphics models: no bytes and no error.
  rgbFixture(7, 9, greyish).write("small.bmp");
  printer.clear();
  ASSERT_EQ(1, imprimir("a<ibmp>small.bmp</ibmp>b"));
  const Bytes got = sent();
  if (type() == 0 || type() == 4) {
    EXPECT_BYTES(concat({hex("1B 40"), hex(codePage(type())), hex("61 62")}), got);
  } else {
    EXPECT_GT(got.size(), 10u);
  }
}

TEST(EntradasSemImpressora, AnswerZeroAndSendNothing) {
  FakePrinter printer;
  printer.setAccepting(false);
  PauseRecorder pauses;
  pauses.install();
  writeEthernetIni(printer.address());
  monoFixture(16, 16, blot).write("m.bmp");
  std::string p = "m.bmp";
  EXPECT_EQ(0, KV410_iImprimirBMP(c(p)));
  EXPECT_EQ(0, KV410_iImprimirImagem(c(p)));
  EXPECT_EQ(0, KV410_iCarregarBMPMemoria(c(p), 1));
  EXPECT_EQ(0, KV410_iImprimirBMPMemoria());
  EXPECT_TRUE(printer.received().empty());
  Seams::reset();
}

// The graphics printers nothing in the library calls: the plain and the
// dithered GS 8 L, a 6 s pause, then ESC t 16 when the code page switch is on.
TEST_P(Entradas, PrintBitmapAndPrintColorBitmap) {
  if (type() != 0) return;
  writeIni(printer.address(), "1");
  MasterController::getInstance()->lerArquivoINI();
  std::string grey = "grey.bmp", mono = "mono.bmp", missing = "missing.bmp";
  PrinterController* pc = PrinterController::getInstance();
  ASSERT_EQ(1, pc->connect());
  Image img;
  ASSERT_EQ(1, img.printBitmap(c(grey)));
  EXPECT_TRUE(SameDots(threshold(W, H, greyish, false),
                       decodeGs8l(sent(117 + 3), hex("1B 40 1D 28 4C 02 00 30 02 0A 1B 74 10"))));
  EXPECT_EQ(1u, pauses.count(6000));
  EXPECT_EQ(nullptr, img.sendBuffer);
  printer.clear();
  ASSERT_EQ(1, img.printColorBitmap(c(mono)));
  EXPECT_TRUE(SameDots(threshold(W, H, blotColour, false),
                       decodeGs8l(sent(117 + 3), hex("1B 40 1D 28 4C 02 00 30 02 0A 1B 74 10"))));
  printer.clear();
  EXPECT_EQ(0, img.printBitmap(c(missing)));
  EXPECT_TRUE(sent().empty());
  pc->disconnect();
}

TEST_P(Entradas, TwoImageTagsPrintEachImageOnce) {
  if (type() != 0) return;
  ASSERT_EQ(1, imprimir("<ibmp>grey.bmp</ibmp><ibmp>mono.bmp</ibmp>"));
  const Bytes got = sent(2 * 117);
  // Both closing keywords' resets first, then the code page, then each image.
  const Bytes head = concat({hex("1B 40 1B 40"), hex(codePage(0))});
  ASSERT_GE(got.size(), head.size());
  EXPECT_BYTES(head, Bytes(got.begin(), got.begin() + long(head.size())));
  size_t at = head.size(), end = 0;
  const Bytes trailer = hex("1D 28 4C 02 00 30 02 0A");
  for (auto colour : {greyish, blotColour}) {
    ASSERT_GE(got.size(), at + 2);
    EXPECT_BYTES(hex("1B 40"), Bytes(got.begin() + long(at), got.begin() + long(at) + 2));
    EXPECT_TRUE(SameDots(threshold(W, H, colour, false), decodeGs8lStore(got, at + 2, &end)));
    ASSERT_GE(got.size(), end + trailer.size());
    EXPECT_BYTES(trailer, Bytes(got.begin() + long(end), got.begin() + long(end + trailer.size())));
    at = end + trailer.size();
  }
  EXPECT_EQ(got.size(), at);
}

TEST(EntradasLog, StartRecordsAndRefusalTexts) {
  FakePrinter printer;
  answerAs(printer, modelCases()[0]);
  PauseRecorder pauses;
  pauses.install();
  writeEthernetIni(printer.address(), "", "[SISTEMA]\nLOG=1\n");
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  std::string bmp = "x.BMP", missing = "missing.bmp";
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(-1, KV410_iImprimirBMP(c(bmp)));
  EXPECT_EQ(-8, KV410_iImprimirImagem(c(missing)));
  EXPECT_EQ(-1, KV410_iCarregarBMPMemoria(c(bmp), 1));
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("KV410_iImprimirBMP::Iniciando KV410_iImprimirBMP.")) << out;
  EXPECT_NE(std::string::npos, out.find("KV410_iImprimirImagem::Iniciando KV410_iImprimirImagem.")) << out;
  EXPECT_EQ(std::string::npos, out.find("Iniciando KV410_iCarregarBMPMemoria")) << out;
  // The console shows the log's single-byte texts as UTF-8.
  EXPECT_NE(std::string::npos, out.find("ImagemPB: Formato de arquivo inválido.")) << out;
  EXPECT_NE(std::string::npos, out.find("ImagemPB: Falha ao abrir arquivo de imagem.")) << out;
  EXPECT_NE(std::string::npos, out.find("Image->checkPathFile(): Falha ao carregar a imagem. Verifique o caminho.")) << out;
  Seams::reset();
}
