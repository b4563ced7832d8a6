// The engine's graphics end to end on a virtual printer whose port is a fake
// printer on a pseudo-terminal: stored images written (FS q) and printed
// (FS p), bitmaps and PDF417 symbols through the driver, page mode, the
// page-mode area, pattern fills, and saving a job as a BMP file (read back by
// PIL) while the drawer, status and identification still reach the printer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Bandas.h"
#include "printer/Bitmap.h"
#include "printer/PDF417.h"
#include "support/Pil.h"
#include "support/Symbols.h"

using kvtest::PtyVirtual;
using kvtest::Saida;
using Tarvik::Printer::Bitmap;

namespace {

kvtest::Raster rasterDe(const Saida& s) {
  kvtest::Raster r;
  r.width = static_cast<int>(s.largura);
  r.height = static_cast<int>(s.linhas());
  r.rows = s.imagem;
  return r;
}

// A w x h 24-bit BMP, top-down, black where preto(x, y).
Bitmap bitmap(int w, int h, bool (*preto)(int, int)) {
  const int passo = (3 * w + 3) / 4 * 4;
  std::string s(54 + static_cast<size_t>(passo) * h, '\xFF');
  auto p32 = [&s](size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>(v >> (8 * i));
  };
  s.replace(0, 54, std::string(54, '\0'));
  s[0] = 'B';
  s[1] = 'M';
  p32(10, 54);
  p32(14, 40);
  p32(18, static_cast<uint32_t>(w));
  p32(22, static_cast<uint32_t>(-h));
  s[26] = 1;
  s[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (preto(x, y)) s.replace(54 + static_cast<size_t>(y) * passo + 3 * x, 3, std::string(3, '\0'));
  std::istringstream in(s);
  Bitmap b;
  EXPECT_TRUE(b.lerBMP(in));
  return b;
}

bool desenho(int x, int y) { return (x * 7 + y * 3) % 11 < 4 || x == y; }

// Rows (MSB-first) of a w x h image from a dot function.
std::string linhas(unsigned w, unsigned h, bool (*preto)(int, int)) {
  std::string r(static_cast<size_t>((w + 7) / 8) * h, '\0');
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      if (preto(static_cast<int>(x), static_cast<int>(y))) r[y * ((w + 7) / 8) + x / 8] |= static_cast<char>(0x80 >> (x % 8));
  return r;
}

std::string lerArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// FS q stores an image in column order; FS p prints it, dot for dot.
TEST(EngineGraficos, StoredImageWrittenThenPrinted) {
  PtyVirtual p;
  const unsigned w = 40, h = 24;
  // Column-major, h / 8 bytes a column, top dot in the most significant bit.
  std::string colunas(w * h / 8, '\0');
  for (unsigned x = 0; x < w; ++x)
    for (unsigned y = 0; y < h; ++y)
      if (desenho(static_cast<int>(x), static_cast<int>(y))) colunas[x * (h / 8) + y / 8] |= static_cast<char>(0x80 >> (y % 8));
  p.d->definirImagemNV(3, w, h, colunas.data());
  EXPECT_EQ(p.colher(false).linhas(), 0u) << "storing prints nothing";
  p.d->imprimirImagemNV(3, 0);
  const Saida s = p.colher();
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, linhas(w, h, desenho), w, h, 0), s.imagem, 512), "");
  // A bitmap stored through the driver's gravarImagemNV (column order,
  // threshold for black and white) prints as the bitmap; 30 x 13 rounds to 32 x 16,
  // the padding white.
  p.d->gravarImagemNV(5, bitmap(30, 13, desenho), 1 | 4);
  p.colher(false);
  p.d->imprimirImagemNV(5, 0);
  const Saida b = p.colher();
  std::vector<uint8_t> esperado = kvtest::colocar(512, linhas(30, 13, desenho), 30, 13, 0);
  esperado.resize(16 * 64, 0);  // the rows under the image stay white
  EXPECT_EQ(kvtest::diferenca(esperado, b.imagem, 512), "");
}

// imprimirBitmap: a bitmap centred (alignment 1) at the threshold, then
// inverted; gravarBitmapNV stores it as an image that prints the same.
TEST(EngineGraficos, BitmapPrintedThroughTheDriver) {
  PtyVirtual p;
  p.d->imprimirBitmap(bitmap(100, 20, desenho), 4, 1, 128);
  const Saida s = p.colher();
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, linhas(100, 20, desenho), 100, 20, 206), s.imagem, 512), "");
  // Inverted (flag 8): 100 is not a multiple of 8, yet nothing right of the
  // image turns black.
  p.d->imprimirBitmap(bitmap(100, 20, desenho), 4 | 8, 0, 128);
  const Saida inv = p.colher();
  ASSERT_EQ(inv.linhas(), 20u);
  for (unsigned y = 0; y < 20; ++y)
    for (unsigned x = 0; x < 512; ++x)
      ASSERT_EQ(inv.ponto(x, y), x < 100 && !desenho(static_cast<int>(x), static_cast<int>(y))) << x << "," << y;
  p.d->gravarBitmapNV(2, bitmap(16, 8, desenho), 0x10 | 4, 128);
  p.colher(false);
  p.d->imprimirImagemNV(2, 0);
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, linhas(16, 8, desenho), 16, 8, 0), p.colher().imagem, 512), "");
}

// The facade's request (text, 0, 0, 2, 3): twice the encoder's row width,
// six lines a row, decoded from the bands to its exact input.
TEST(EngineGraficos, Pdf417ThroughTheVirtualPrinter) {
  PtyVirtual p;
  const std::string entradas[] = {"Consulte pela chave de acesso em www.fazenda.sp.gov.br", "35150861099008000141599000026310003024847397",
                                  std::string("bytes\0com\0zeros\x01\xFE\xFF", 19)};
  for (const std::string& t : entradas) {
    SCOPED_TRACE(t);
    Tarvik::Printer::PDF417 e;
    e.init();
    e.text = t.data();
    e.textLength = static_cast<int>(t.size());
    e.encode();
    ASSERT_EQ(e.status, Tarvik::Printer::PDF417::Ok);
    const unsigned largura = static_cast<unsigned>(e.rowDots) * 2, altura = static_cast<unsigned>(e.rows) * 6;
    e.free();
    ASSERT_TRUE(p.d->imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(t, 0, 0, 2, 3)));
    const Saida s = p.colher();
    EXPECT_EQ(s.linhas(), 6u + altura + 6u) << "a feed of 6 each side";
    const auto x = [&s](unsigned y) {
      for (unsigned c = 0; c < s.largura; ++c)
        if (s.ponto(c, y)) return c;
      return 0u;
    };
    EXPECT_EQ(x(6), 0u) << "at the margin (alignment -1 is the driver's, left)";
    unsigned ultima = 0;
    for (unsigned c = 0; c < s.largura; ++c)
      if (s.ponto(c, 6)) ultima = c;
    EXPECT_EQ(ultima + 1, largura) << "the stop pattern's last bar ends the row";
    const auto lido = kvtest::decode(rasterDe(s), ZXing::BarcodeFormat::PDF417);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, t);
  }
}

// ESC L, text, GS $ 0 (back to the page's top), text, ESC FF: nothing goes
// out before ESC FF; then the page, both texts on its first line.
TEST(EngineGraficos, PageModeHoldsThePageUntilItIsPrinted) {
  PtyVirtual p;
  p.d->imprimirTexto("\x1BL" "AAA  AAA\n" + std::string("\x1D$\0\0", 4) + "  BBB\n");
  EXPECT_TRUE(p.fake.waitQuiet(100, 2000));
  EXPECT_EQ(p.fake.received().size(), 0u);
  p.d->imprimirTexto("\x1B\x0C");
  const Saida pagina = p.colher();
  ASSERT_GT(pagina.linhas(), 0u);
  // The same two lines printed one under the other, overlaid.
  p.d->imprimirTexto("AAA  AAA\n");
  const Saida a = p.colher();
  p.d->imprimirTexto("  BBB\n");
  const Saida b = p.colher();
  std::vector<uint8_t> junto = a.imagem;
  for (size_t i = 0; i < b.imagem.size() && i < junto.size(); ++i) junto[i] |= b.imagem[i];
  EXPECT_EQ(kvtest::diferenca(junto, pagina.imagem, 512), "");
  // CAN in page mode drops the page and sends nothing.
  p.d->imprimirTexto("\x1BL" "perdido\n\x18");
  EXPECT_TRUE(p.fake.waitQuiet(100, 2000));
  p.d->imprimirTexto("\x1B\x0C");
  EXPECT_EQ(p.colher(false).linhas(), 0u);
}

// ESC W x y dx dy: margin x, a feed of y, width dx from the margin.
TEST(EngineGraficos, PageModeAreaSetsMarginFeedAndWidth) {
  PtyVirtual p;
  p.d->imprimirTexto("\x1BL");
  p.d->definirAreaImpressaoPaginada(100, 30, 180, 0);
  p.d->imprimirTexto(std::string(60, 'W') + "\n\x1B\x0C");
  const Saida s = p.colher();
  int primeira = 512, ultima = -1, topo = -1;
  for (unsigned y = 0; y < s.linhas(); ++y)
    for (unsigned x = 0; x < 512; ++x)
      if (s.ponto(x, y)) {
        primeira = std::min(primeira, static_cast<int>(x));
        ultima = std::max(ultima, static_cast<int>(x));
        if (topo < 0) topo = static_cast<int>(y);
      }
  EXPECT_GE(primeira, 100);
  EXPECT_LT(ultima, 280) << "wrapped text stays inside 100-280";
  EXPECT_GE(topo, 30) << "the area starts 30 dots down";
}

// Patterns 1-4 over (x1, y1)-(x2, y2): columns x1 to x2 both filled, rows y1
// to y2 - 1; the pattern's row restarts at the first filled row.
TEST(EngineGraficos, PatternFillsByTheirRows) {
  // The patterns as printed: 24 rows of 24 dots, bit 7 of the first byte
  // leftmost.
  auto padrao = [](int k, unsigned r) -> uint32_t {
    switch (k) {
      case 1: return r % 2 ? 0x555555 : 0xAAAAAA;
      case 2: return r % 3 == 0 ? 0x492492 : r % 3 == 1 ? 0x249249 : 0x924924;
      case 3: return r % 4 == 1 ? 0x555555 : r % 4 == 3 ? 0xAAAAAA : 0;
      default: return r % 3 == 2 ? 0x555555 : 0;
    }
  };
  const struct {
    int no, k, x1, y1, x2, y2;
  } casos[] = {{1, 1, 0, 0, 511, 30}, {2, 2, 10, 3, 100, 40}, {3, 3, 25, 0, 47, 9}, {4, 4, 300, 5, 520, 60}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.no);
    PtyVirtual p;
    p.d->preencherAreaComPadrao(c.x1, c.y1, c.x2, c.y2, c.k);
    p.d->avancarPapel(80);
    const Saida s = p.colher();
    ASSERT_EQ(s.linhas(), 80u);
    const int x2 = std::min(c.x2, 511);
    for (unsigned y = 0; y < 80; ++y)
      for (unsigned x = 0; x < 512; ++x) {
        const bool dentro = static_cast<int>(x) >= c.x1 && static_cast<int>(x) <= x2 && static_cast<int>(y) >= c.y1 &&
                            static_cast<int>(y) < c.y2;
        const bool esperado = dentro && ((padrao(c.k, y - static_cast<unsigned>(c.y1)) >> (23 - x % 24)) & 1);
        ASSERT_EQ(s.ponto(x, y), esperado) << x << "," << y;
      }
  }
}

// Saving: the job's bands go to the file, read back by PIL as the same dots
// the printer receives for the same job; meanwhile the drawer, status and
// identification still reach the printer, and the cutter only feeds.
TEST(EngineGraficos, SavedJobReadsAsWhatThePrinterReceives) {
  KV_PIL_OR_SKIP();
  PtyVirtual p;
  auto trabalho = [&p] {
    p.d->imprimirTexto("\x1B" "a\x01" "CUPOM 123\n\x1B" "a\x00");
    p.d->imprimirBitmap(bitmap(64, 30, desenho), 4, 0, 128);
    p.d->imprimirTexto(std::string("\x1Dk\x43\x0C", 4) + "789100000001");
    p.d->avancarLinhas(1);
  };
  trabalho();
  const Saida impresso = p.colher();
  ASSERT_TRUE(p.d->salvarComoImagem("cupom.bmp"));
  trabalho();
  p.fake.setStatus(1, 0x16);
  p.fake.setStatus(2, 0x12);
  p.fake.setStatus(3, 0x12);
  p.fake.setStatus(4, 0x12);
  Tarvik::Printer::Status st;
  EXPECT_TRUE(p.d->lerStatus(st));
  EXPECT_EQ(st.sensorGaveta, 1u);
  Tarvik::Printer::PrinterID id;
  EXPECT_TRUE(p.d->identificarImpressora(id));
  EXPECT_EQ(id.nomeModelo, "KV-410");
  p.d->acionarGuilhotina(4);
  p.d->abrirGaveta(0, 100, 200);
  p.d->finalizarGravacaoImagem();
  EXPECT_TRUE(p.d->esperarTerminoImpressao(5000));
  EXPECT_TRUE(p.fake.waitDelivered());
  const std::string recebido = kvtest::dump(p.fake.received(), 0, 4096);
  EXPECT_NE(recebido.find("1B 70 00 32 64"), std::string::npos) << recebido;
  EXPECT_EQ(recebido.find("1D 56"), std::string::npos) << "no cut while saving: " << recebido;
  EXPECT_EQ(recebido.find("1D 76 30"), std::string::npos) << "no band while saving";
  const auto pil = kvtest::readWithPil("cupom.bmp");
  ASSERT_TRUE(pil);
  ASSERT_EQ(pil->width, 512);
  // The cutter's feed of 50 follows the job in the file.
  ASSERT_EQ(static_cast<unsigned>(pil->height), impresso.linhas() + 50);
  size_t diferentes = 0;
  kvtest::Raster salvo;
  salvo.width = 512;
  salvo.height = pil->height;
  salvo.rows.assign(static_cast<size_t>(pil->height) * 64, 0);
  for (int y = 0; y < pil->height; ++y)
    for (int x = 0; x < 512; ++x) {
      const bool preto = pil->rgb[3 * (static_cast<size_t>(y) * 512 + x)] == 0;
      if (preto) salvo.rows[static_cast<size_t>(y) * 64 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      const bool impressoPreto = static_cast<unsigned>(y) < impresso.linhas() && impresso.ponto(static_cast<unsigned>(x), static_cast<unsigned>(y));
      diferentes += preto != impressoPreto;
    }
  EXPECT_EQ(diferentes, 0u);
  EXPECT_EQ(kvtest::decode(salvo, ZXing::BarcodeFormat::EAN13), std::optional<std::string>("7891000000014"));
  EXPECT_EQ(lerArquivo("cupom.bmp").size(), 130u + 64u * pil->height);
}
