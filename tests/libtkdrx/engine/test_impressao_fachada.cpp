// The facade's printing end to end: marked-up text, barcode tags, the QR
// code beside text, the header, the DRX_ entries, all through the real
// driver, the engine and its worker to a fake printer on a pseudo-terminal.
// What arrives is decoded from the GS v 0 bands and read back by zxing-cpp
// and tesseract. The entries run on the facade this program supplies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "Bandas.h"
#include "TKDRX.h"
#include "api/Fachada.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Symbols.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using kvtest::Saida;
using TARVIK_DRX::TKDRX;

namespace {
std::unique_ptr<TKDRX> g_fachada;
}

namespace TARVIK_DRX {
TKDRX* fachada() { return g_fachada.get(); }
}  // namespace TARVIK_DRX

namespace {

void identidade(FakePrinter& f) {
  f.setIdentity('1', std::string("\x20") + "KV");
  f.setIdentity('A', "_1.0");
  f.setIdentity('B', "_Tarvik");
  f.setIdentity('C', "_KV-410");
  for (uint8_t n = 1; n <= 4; ++n) f.setStatus(n, 0x12);
}

// The facade on PORTA ttyACM0, a fake printer there (unless `semImpressora`),
// its driver made and the connection's bytes cleared.
struct Rig {
  FakePrinter fake{FakePrinter::Transport::Pty};
  kvtest::DeviceMap devices;
  explicit Rig(bool comImpressora = true) {
    if (comImpressora) devices.map("/dev/ttyACM0", fake.ptyPath());
    identidade(fake);
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=ttyACM0\nTAMANHO_QRCODE=4\n");
    g_fachada.reset(new TKDRX("CONVERSOR.ini"));
    f().configuracao.enterAutomatico = false;
    f().obterDriver().esperarTerminoImpressao(5000);
    EXPECT_TRUE(fake.waitDelivered());
    fake.clear();
  }
  ~Rig() { g_fachada.reset(); }
  TKDRX& f() { return *g_fachada; }
  Tarvik::Printer::Driver& d() { return f().obterDriver(); }
  // What the printer got since the last call, decoded.
  Saida colher() {
    EXPECT_TRUE(d().esperarTerminoImpressao(20000));
    // The last band is on the line once the ring drained; the fake reads it
    // soon after.
    EXPECT_TRUE(fake.waitDelivered());
    Saida s;
    std::string erro;
    EXPECT_TRUE(kvtest::decodificar(fake.received(), s, erro)) << erro;
    fake.clear();
    return s;
  }
  void texto(const std::string& t) {
    std::lock_guard<std::mutex> g(f().mutexAPI);
    f().imprimirTexto(t);
  }
};

// The box holding every black dot of rows y0..y1 (exclusive); false when none.
struct Caixa {
  unsigned x0 = ~0u, y0 = ~0u, x1 = 0, y1 = 0;  // x1, y1 exclusive
  unsigned largura() const { return x1 - x0; }
  unsigned altura() const { return y1 - y0; }
};
bool tinta(const Saida& s, Caixa& c, unsigned y0 = 0, unsigned y1 = ~0u, unsigned x0 = 0, unsigned x1 = ~0u) {
  bool alguma = false;
  y1 = std::min(y1, s.linhas());
  x1 = std::min(x1, s.largura);
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = x0; x < x1; ++x)
      if (s.ponto(x, y)) {
        alguma = true;
        c.x0 = std::min(c.x0, x);
        c.x1 = std::max(c.x1, x + 1);
        c.y0 = std::min(c.y0, y);
        c.y1 = std::max(c.y1, y + 1);
      }
  return alguma;
}

// Groups of consecutive rows that hold ink: one per printed text line.
std::vector<std::pair<unsigned, unsigned>> linhasDeTinta(const Saida& s) {
  std::vector<std::pair<unsigned, unsigned>> r;
  const unsigned porLinha = s.largura / 8;
  bool dentro = false;
  for (unsigned y = 0; y < s.linhas(); ++y) {
    bool t = false;
    for (unsigned k = 0; k < porLinha && !t; ++k) t = s.imagem[y * porLinha + k] != 0;
    if (t && !dentro) r.push_back({y, y + 1});
    if (t) r.back().second = y + 1;
    dentro = t;
  }
  return r;
}

bool contem(const Bytes& b, const Bytes& agulha) {
  return std::search(b.begin(), b.end(), agulha.begin(), agulha.end()) != b.end();
}

}  // namespace

TEST(ImpressaoFachada, BarcodeTagsDecodeFromTheBands) {
  const struct {
    int no;
    const char* marcacao;
    ZXing::BarcodeFormat formato;
    const char* lido;
  } casos[] = {
      {3, "<upc-a>03600029145</upc-a>", ZXing::BarcodeFormat::UPCA, "036000291452"},
      {4, "<ean8>9638507</ean8>", ZXing::BarcodeFormat::EAN8, "96385074"},
      {5, "<ean13>789123456789</ean13>", ZXing::BarcodeFormat::EAN13, "7891234567895"},
      {6, "<code39>TARVIK-39</code39>", ZXing::BarcodeFormat::Code39, "TARVIK-39"},
      {7, "<code93>TARVIK93</code93>", ZXing::BarcodeFormat::Code93, "TARVIK93"},
      {8, "<codabar>A40156B</codabar>", ZXing::BarcodeFormat::Codabar, "A40156B"},
      // Code 128 takes code values: 104 ('h') starts code set B, where each
      // character is its code less 32.
      {9, "<code128>h4ARVIK\x11\x12\x18</code128>", ZXing::BarcodeFormat::Code128, "Tarvik128"},
      {10, "<i2of5>12345678</i2of5>", ZXing::BarcodeFormat::ITF, "12345678"},
      // Set by tags first: a taller, wider symbol still reads.
      {11, "<altbarras>120</altbarras><largbarras>3</largbarras><code39>ALTO</code39>", ZXing::BarcodeFormat::Code39,
       "ALTO"},
      {1, "<qrcode>https://tarvik.example/qr?x=1</qrcode>", ZXing::BarcodeFormat::QRCode,
       "https://tarvik.example/qr?x=1"},
      {2, "<pdf>Tarvik PDF417 na bobina</pdf>", ZXing::BarcodeFormat::PDF417, "Tarvik PDF417 na bobina"},
  };
  Rig r;
  for (const auto& c : casos) {
    r.texto(std::string("ab") + c.marcacao + "\n");
    const Saida s = r.colher();
    ASSERT_EQ(s.largura, 512u) << "row " << c.no;
    const auto lido = kvtest::decode(kvtest::faixa(s), c.formato, 40, 2);
    EXPECT_EQ(lido.value_or("<nothing>"), c.lido) << "row " << c.no << ": " << c.marcacao;
    if (!lido) kvtest::writePbm(kvtest::faixa(s), "barras-" + std::to_string(c.no) + ".pbm");
    EXPECT_EQ(r.f().coluna, 0) << "row " << c.no;
  }
}

TEST(ImpressaoFachada, BarcodeEntryDecodesFromTheBands) {
  Rig r;
  DRX_SelecionarAlturaCodigoBarras(60);
  EXPECT_EQ(DRX_ImprimirCodigoBarras(4, "DRX-39", 0), 0);  // up to the terminating zero
  Saida s = r.colher();
  EXPECT_EQ(kvtest::decode(kvtest::faixa(s), ZXing::BarcodeFormat::Code39, 40, 2).value_or("<nothing>"), "DRX-39");
  EXPECT_EQ(DRX_ImprimirCodigoBarras(2, "7891234567895xyz", 13), 0);  // the length given
  s = r.colher();
  EXPECT_EQ(kvtest::decode(kvtest::faixa(s), ZXing::BarcodeFormat::EAN13, 40, 2).value_or("<nothing>"), "7891234567895");
  // A symbol the engine refuses (UPC-A of 3 digits) prints nothing; the
  // entry does not look at the driver's result.
  EXPECT_EQ(DRX_ImprimirCodigoBarras(0, "123", 0), 0);
  EXPECT_TRUE(r.d().esperarTerminoImpressao(5000));
  EXPECT_TRUE(r.fake.waitDelivered());
  Saida nada;
  std::string erro;
  ASSERT_TRUE(kvtest::decodificar(r.fake.received(), nada, erro)) << erro;
  EXPECT_EQ(nada.linhas(), 0u);
}

TEST(ImpressaoFachada, EveryFontNumberPrintsInItsOwnCell) {
  // Full blocks of code page 437 fill their cell, so ten of them measure it.
  const std::string blocos = "\x1Bt" + std::string(1, '\0') + std::string(10, '\xDB') + "\n";
  const struct {
    int no;
    const char* como;
    std::function<void(Rig&)> selecionar;
    unsigned largura, altura;
  } casos[] = {
      {1, "font 0", [](Rig&) { DRX_SelecionarFonteCaracteres(0); }, 9, 21},
      {2, "font 1", [](Rig&) { DRX_SelecionarFonteCaracteres(1); }, 9, 21},
      {3, "font 2", [](Rig&) { DRX_SelecionarFonteCaracteres(2); }, 10, 23},
      {4, "font 3", [](Rig&) { DRX_SelecionarFonteCaracteres(3); }, 10, 23},
      {5, "font 4", [](Rig&) { DRX_SelecionarFonteCaracteres(4); }, 12, 23},
      {6, "font 5", [](Rig&) { DRX_SelecionarFonteCaracteres(5); }, 10, 24},
      {7, "default mode, font 5", [](Rig&) {
         DRX_DefinirModoImpressaoPadrao(5, 0);
         DRX_SelecionarModoImpressaoPadrao();
       }, 10, 24},
      {8, "<c>", [](Rig& r) { r.texto("<c>"); }, 9, 21},
      // Wider than the text before <c>: the closing tag selects font 4.
      {9, "</c>", [](Rig& r) { r.texto("<c></c>"); }, 12, 23},
      {10, "<n> after font 4", [](Rig& r) {
         DRX_SelecionarFonteCaracteres(4);
         r.texto("<n>");
       }, 9, 21},
  };
  for (const auto& c : casos) {
    Rig r;
    DRX_SelecionarEspacamentoEntreLinhas(0);
    c.selecionar(r);
    r.texto(blocos);
    const Saida s = r.colher();
    Caixa k;
    ASSERT_TRUE(tinta(s, k)) << "row " << c.no << ": " << c.como;
    EXPECT_EQ(k.largura(), 10 * c.largura) << "row " << c.no << ": " << c.como;
    EXPECT_EQ(k.altura(), c.altura) << "row " << c.no << ": " << c.como;
    EXPECT_EQ(s.linhas(), c.altura) << "row " << c.no << ": " << c.como << ", the line feed";
  }
}

TEST(ImpressaoFachada, LongLinesWrapAndTheRuleStaysOneLine) {
  Rig r;
  // 70 characters of 9 dots on 512: 56 on the first line, 14 on the second.
  r.texto(std::string(70, 'H') + "\n");
  Saida s = r.colher();
  auto linhas = linhasDeTinta(s);
  ASSERT_EQ(linhas.size(), 2u) << "the tail of the line is printed below";
  Caixa primeira, segunda;
  ASSERT_TRUE(tinta(s, primeira, linhas[0].first, linhas[0].second));
  ASSERT_TRUE(tinta(s, segunda, linhas[1].first, linhas[1].second));
  EXPECT_GT(primeira.x1, 55u * 9);
  EXPECT_LE(segunda.x1, 14u * 9);
  EXPECT_GT(segunda.x1, 13u * 9);

  // An ESC @ inside one text turns wrap off for the rest of that text only.
  r.texto("\x1B@" + std::string(70, 'H') + "\n");
  s = r.colher();
  EXPECT_EQ(linhasDeTinta(s).size(), 1u) << "the engine's power-on defaults: wrap off";
  r.texto(std::string(70, 'H') + "\n");
  s = r.colher();
  EXPECT_EQ(linhasDeTinta(s).size(), 2u) << "the next text wraps again";

  // The rule under double width: 56 characters, of which 28 fit, clipped on
  // one line; the text after it wraps as usual.
  r.texto("<e><tc>-</tc></e>\n");
  s = r.colher();
  linhas = linhasDeTinta(s);
  ASSERT_EQ(linhas.size(), 1u);
  Caixa regra;
  ASSERT_TRUE(tinta(s, regra));
  EXPECT_GT(regra.x1, 27u * 18) << "reaches the edge";
}

TEST(ImpressaoFachada, QrCodeBesideTextKeepsTheTextRightOfIt) {
  Rig r;
  const std::string url = "https://tarvik.example/consulta?chave=35191111111111111111650010000000011000000019";
  const std::string texto = "Consulte pela chave de acesso no portal da fazenda do estado, texto longo";
  bool ok;
  {
    std::lock_guard<std::mutex> g(r.f().mutexAPI);
    ok = r.f().imprimirQRCodeTextoDireita(url.c_str(), texto.c_str());
  }
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.f().coluna, 0);
  const Saida s = r.colher();
  ASSERT_EQ(s.largura, 512u);
  // The symbol: the ink at the left edge, from its first row.
  Caixa tudo;
  ASSERT_TRUE(tinta(s, tudo));
  unsigned y0 = tudo.y0, fimQR = 0;
  while (fimQR < s.largura && s.ponto(fimQR, y0)) ++fimQR;  // the finder's top edge: 7 modules
  ASSERT_GT(fimQR, 0u);
  EXPECT_EQ(fimQR % 7, 0u);
  const unsigned modulo = fimQR / 7;
  EXPECT_EQ(modulo, 4u) << "TAMANHO_QRCODE";
  // The symbol's right edge: the last ink column of its top row.
  unsigned direita = 0;
  for (unsigned x = 0; x < s.largura; ++x)
    if (s.ponto(x, y0)) direita = x + 1;
  const unsigned lado = direita;
  ASSERT_EQ(lado % modulo, 0u);
  kvtest::Raster qr = kvtest::faixa(s, y0, y0 + lado);
  EXPECT_EQ(kvtest::decode(qr, ZXing::BarcodeFormat::QRCode, 40, 1).value_or("<nothing>"), url);
  // Outside the symbol every dot of ink is text, at its right edge + 8 or beyond.
  Caixa textoAEsquerda;
  EXPECT_FALSE(tinta(s, textoAEsquerda, y0 + lado, ~0u, 0, lado + 8)) << "text under the symbol at the left";
  EXPECT_FALSE(tinta(s, textoAEsquerda, y0, y0 + lado, lado, lado + 8)) << "text within 8 dots of the symbol";
  Caixa aDireita;
  ASSERT_TRUE(tinta(s, aDireita, 0, ~0u, lado + 8)) << "the text printed";
}

TEST(ImpressaoFachada, QrCodeBesideTextRefusesASymbolLeavingNoRoom) {
  Rig r;
  r.f().tamanhoModuloQRCode = 16;
  bool ok;
  {
    std::lock_guard<std::mutex> g(r.f().mutexAPI);
    ok = r.f().imprimirQRCodeTextoDireita(std::string(300, 'x').c_str(), "texto");
  }
  EXPECT_FALSE(ok);
  // No page was opened: the next text prints at once.
  r.texto("depois\n");
  const Saida s = r.colher();
  Caixa k;
  ASSERT_TRUE(tinta(s, k));
  EXPECT_LT(k.x0, 20u);
}

TEST(ImpressaoFachada, HeaderPrintsItsTextInAPage) {
  Rig r;
  r.f().configuracao.cabecalho = "<b>LOJA</b> TARVIK\nRua Um, 1";
  // The configured header (empty content), then the text after it.
  r.texto("<ce><cabecalho></cabecalho>depois\n");
  const Saida s = r.colher();
  const auto linhas = linhasDeTinta(s);
  ASSERT_EQ(linhas.size(), 3u) << "two header lines and the text after it";
  for (unsigned i = 0; i < 3; ++i) {
    Caixa c;
    ASSERT_TRUE(tinta(s, c, linhas[i].first, linhas[i].second));
    EXPECT_LT(c.x0, 9u) << "line " << i << ": the header sets left alignment";
  }
}

TEST(ImpressaoFachada, TextReadBackByOcr) {
  if (std::system("tesseract --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "tesseract-ocr is not installed";
  Rig r;
  r.texto("<ce>MERCADO BOM PRECO</ce>\n<b>TOTAL R$ 33,39</b>\nObrigado<sp>2</sp>pela preferencia\n");
  const Saida s = r.colher();
  kvtest::Raster img = kvtest::faixa(s);
  // Twice the size with a white border reads best.
  kvtest::Raster grande;
  const int borda = 16;
  grande.width = (img.width + 2 * borda) * 2;
  grande.height = (img.height + 2 * borda) * 2;
  grande.rows.assign(static_cast<size_t>((grande.width + 7) / 8) * grande.height, 0);
  for (int y = 0; y < grande.height; ++y)
    for (int x = 0; x < grande.width; ++x) {
      const int sx = x / 2 - borda, sy = y / 2 - borda;
      if (sx >= 0 && sy >= 0 && sx < img.width && sy < img.height && img.at(sx, sy))
        grande.rows[static_cast<size_t>(y) * ((grande.width + 7) / 8) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  kvtest::writePbm(grande, "texto.pbm");
  FILE* p = popen("tesseract texto.pbm stdout --psm 6 -l eng 2>/dev/null", "r");
  ASSERT_TRUE(p);
  std::string lido;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) lido.append(buf, n);
  pclose(p);
  for (const char* esperado : {"MERCADO BOM PRECO", "TOTAL R$ 33,39", "Obrigado  pela preferencia"}) {
    std::string e = esperado, l = lido;
    e.erase(std::remove(e.begin(), e.end(), ' '), e.end());
    l.erase(std::remove(l.begin(), l.end(), ' '), l.end());
    EXPECT_NE(l.find(e), std::string::npos) << esperado << "\nOCR:\n" << lido;
  }
  // The centred line is centred.
  const auto linhas = linhasDeTinta(s);
  ASSERT_GE(linhas.size(), 1u);
  Caixa c;
  ASSERT_TRUE(tinta(s, c, linhas[0].first, linhas[0].second));
  EXPECT_NEAR(static_cast<int>(c.x0), static_cast<int>(512 - c.x1), 12);
}

TEST(ImpressaoFachada, DrawerAndCutReachThePrinter) {
  Rig r;
  DRX_AbrirGavetaDinheiro();
  EXPECT_TRUE(r.d().esperarTerminoImpressao(5000));
  EXPECT_TRUE(r.fake.waitDelivered());
  EXPECT_TRUE(contem(r.fake.received(), {0x1B, 0x70, 0x00, 0x96, 0xFA})) << kvtest::dump(r.fake.received());
  r.fake.clear();
  DRX_AcionarCortadorPapel();
  const Saida s = r.colher();
  ASSERT_FALSE(s.eventos.empty());
  EXPECT_EQ(s.eventos.back(), "1D 56 31") << "the partial cut after the feed";
  EXPECT_GE(s.linhas(), 50u) << "fed before the cut";
}

TEST(ImpressaoFachada, PageFillAndGraphicImageDotForDot) {
  Rig r;
  const unsigned W = 512;
  // A graphic image: its rows come back as sent.
  const std::string img = kvtest::imagemAleatoria(64, 20, 7);
  EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 64, 20, img.data()), 0);
  Saida s = r.colher();
  ASSERT_EQ(s.largura, W);
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(W, img, 64, 20, 0), s.imagem, W), "");

  // A page with a solid fill over columns 100-199 and rows 0-9, 16 rows long.
  DRX_SelecionarImpressaoPaginada();
  DRX_PreencherArea(100, 0, 199, 10, 0);
  DRX_AvancarPapelBobina(16);  // the page reaches as far as the feed
  DRX_RealizarImpressaoPaginada();
  s = r.colher();
  ASSERT_EQ(s.linhas(), 16u);
  for (unsigned y = 0; y < s.linhas(); ++y)
    for (unsigned x = 0; x < W; ++x) {
      const bool dentro = y < 10 && x >= 100 && x <= 199;
      ASSERT_EQ(s.ponto(x, y), dentro) << "dot " << x << "," << y;
    }
}

TEST(ImpressaoFachada, PrintingEntriesWithNoPrinterSendNothing) {
  const std::string img = kvtest::imagemAleatoria(16, 4, 1);
  {
    Rig r(false);  // no printer at all
    EXPECT_EQ(DRX_ImprimirCodigoBarras(4, "ABC", 0), 1);
    EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 16, 4, img.data()), 1);
    // Collecting a job needs no printer: the bytes go into the job.
    r.d().iniciarTrabalhoImpressao();
    EXPECT_EQ(DRX_ImprimirCodigoBarras(4, "ABC", 0), 0);
    EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 16, 4, img.data()), 0);
    EXPECT_TRUE(contem(kvtest::bytes(r.d().obterTrabalhoImpressao()), {0x1D, 0x6B, 69, 3, 'A', 'B', 'C'}));
    EXPECT_EQ(DRX_ImprimirCodigoBarras(11, nullptr, 0), 5);
    // Wrap goes to the engine as a setting: the job holds only the text's own bytes.
    r.d().limparTrabalhoImpressao();
    r.texto("<b>x</b>");
    EXPECT_EQ(r.d().obterTrabalhoImpressao(), std::string("\x1B" "E\x01x\x1B" "E\x00", 7));
  }
  {
    Rig r;
    r.fake.setSilent(true);  // connected, and answers nothing
    EXPECT_EQ(DRX_ImprimirCodigoBarras(4, "ABC", 0), 1);
    EXPECT_EQ(DRX_ImprimirImagemGrafica(0, 16, 4, img.data()), 1);
    r.d().esperarTerminoImpressao(2000);
    EXPECT_TRUE(r.fake.waitDelivered());
    Saida s;
    std::string erro;
    ASSERT_TRUE(kvtest::decodificar(r.fake.received(), s, erro)) << erro;
    EXPECT_EQ(s.linhas(), 0u) << "no band reached the printer";
  }
}

TEST(ImpressaoFachada, AreaWidthChangeDuringAnotherThreadsWait) {
  Rig r;
  const std::string img = kvtest::imagemAleatoria(512, 1500, 3);
  r.fake.setStalled(true);
  {
    std::lock_guard<std::mutex> g(r.f().mutexAPI);
    r.d().imprimirImagemGrafica(0, 512, 1500, img.data());
  }
  std::atomic<bool> terminou{false};
  const auto t0 = std::chrono::steady_clock::now();
  std::thread espera([&] {
    DRX_EsperarPeloTerminoImpressao();
    terminou = true;
  });
  // The width change drains (bounded), stops the worker and makes a new ring
  // while the other thread is still waiting on the old one.
  std::thread mudanca([&] { DRX_SelecionarLarguraAreaImpressao(384); });
  mudanca.join();
  r.fake.setStalled(false);
  espera.join();
  EXPECT_TRUE(terminou);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 25.0);
  EXPECT_EQ(r.d().obterLarguraImpressao(), 384u);
}
