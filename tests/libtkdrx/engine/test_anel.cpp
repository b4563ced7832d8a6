// Raster jobs streamed to a fake printer on a pseudo-terminal: the GS v 0
// bands decoded back into an image and compared dot for dot, band limits,
// the ring's wrap, commands forwarded in order, and a printer that stalls or
// vanishes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Bandas.h"
#include "libtkdrx/ImpressoraPty.h"
#include "printer/VirtualPrinter.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/EngineTestAccess.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using kvtest::PtyVirtual;
using kvtest::Saida;
using Acesso = Tarvik::Printer::EngineTestAccess;
using Tarvik::Printer::KV410;
using Tarvik::Printer::Raster;
using Tarvik::Printer::VirtualPrinter;

namespace {

std::vector<uint8_t> juntar(std::initializer_list<std::vector<uint8_t>> partes) {
  std::vector<uint8_t> r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

double segundosDesde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

TEST(EngineSaida, RulesBlocksAndImagesComeBackDotForDot) {
  PtyVirtual p;
  const unsigned W = 512;
  // A rule: pattern 0 (solid) over columns 16-495, 8 rows, then the feed
  // that releases them.
  p.d->preencherAreaComPadrao(16, 0, 495, 8, 0);
  p.d->avancarPapel(8);
  std::vector<uint8_t> regua(W / 8 * 8, 0);
  for (unsigned y = 0; y < 8; ++y)
    for (unsigned x = 16; x <= 495; ++x) regua[y * 64 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  // An image at the margin, one that is not a whole number of bytes wide,
  // one centred, and one at double width and height.
  const std::string a = kvtest::imagemAleatoria(400, 300, 1);
  p.imagem(a, 400, 300);
  const std::string b = kvtest::imagemAleatoria(37, 20, 2);
  p.imagem(b, 37, 20);
  Raster c;
  c.largura = 100;
  c.altura = 40;
  c.bytes = kvtest::imagemAleatoria(100, 40, 3);
  p.d->imprimirRaster(0, c, 1);  // centred: margin (512 - 100) / 2 = 206
  const std::string d = kvtest::imagemAleatoria(64, 30, 4);
  p.d->imprimirImagemGrafica(3, 64, 30, d.data());
  std::string d2;  // d doubled both ways
  for (unsigned y = 0; y < 60; ++y)
    for (unsigned k = 0; k < 16; ++k) {
      uint8_t v = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        const unsigned x = (k * 8 + bit) / 2;
        if (static_cast<uint8_t>(d[(y / 2) * 8 + x / 8]) & (0x80 >> (x % 8))) v |= static_cast<uint8_t>(0x80 >> bit);
      }
      d2.push_back(static_cast<char>(v));
    }
  const Saida s = p.colher();
  ASSERT_EQ(s.largura, W);
  const std::vector<uint8_t> esperado =
      juntar({regua, kvtest::colocar(W, a, 400, 300, 0), kvtest::colocar(W, b, 37, 20, 0),
              kvtest::colocar(W, c.bytes, 100, 40, 206), kvtest::colocar(W, d2, 128, 60, 0)});
  EXPECT_EQ(kvtest::diferenca(esperado, s.imagem, W), "");
  for (unsigned n : s.bandas) EXPECT_LE(n, 512u);
}

// Page mode holds the lines until ESC FF, so the worker finds them all at
// once and the band sizes are exact.
TEST(EngineSaida, BandsAreAtMost512Lines) {
  const struct {
    int no;
    unsigned linhas;
    std::vector<unsigned> bandas;
  } casos[] = {{1, 511, {511}}, {2, 512, {512}}, {3, 513, {512, 1}}, {4, 600, {512, 88}}, {5, 1100, {512, 512, 76}}};
  PtyVirtual p;
  for (const auto& c : casos) {
    const std::string img = kvtest::imagemAleatoria(512, c.linhas, 10 + c.no);
    p.d->selecionarImpressaoPaginada();
    p.imagem(img, 512, c.linhas);
    p.d->realizarImpressaoPaginada();
    const Saida s = p.colher();
    EXPECT_EQ(s.bandas, c.bandas) << "row " << c.no << ": " << c.linhas << " lines";
    EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, img, 512, c.linhas, 0), s.imagem, 512), "") << "row " << c.no;
  }
}

TEST(EngineSaida, RingWrapsWithoutLosingOrMovingALine) {
  PtyVirtual p;
  // 9,000 lines through a ring of 7,200.
  const std::string longa = kvtest::imagemAleatoria(512, 9000, 20);
  p.imagem(longa, 512, 9000);
  const Saida s = p.colher();
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, longa, 512, 9000, 0), s.imagem, 512), "");
  EXPECT_EQ(Acesso::posEscrita(p.d->motor()), (9000u - 7200u) * 512);
}

TEST(EngineSaida, APageAcrossTheRingsEndGoesOutTailFirst) {
  PtyVirtual p;
  // Write position at line 7,000 of 7,200, everything sent.
  p.d->avancarPapel(7000);
  p.colher();
  ASSERT_EQ(Acesso::posLeitura(p.d->motor()), 7000u * 512);
  const std::string img = kvtest::imagemAleatoria(512, 513, 30);
  p.d->selecionarImpressaoPaginada();
  p.imagem(img, 512, 513);
  p.d->realizarImpressaoPaginada();
  const Saida s = p.colher();
  EXPECT_EQ(s.bandas, (std::vector<unsigned>{200, 313})) << "the 200 lines up to the ring's end, then from line 0";
  EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, img, 512, 513, 0), s.imagem, 512), "");
}

TEST(EngineSaida, ForwardedCommandsKeepTheirPlaceAmongTheBands) {
  PtyVirtual p;
  const std::string a = kvtest::imagemAleatoria(512, 40, 40), b = kvtest::imagemAleatoria(512, 30, 41);
  p.imagem(a, 512, 40);
  p.d->acionarGuilhotina(8);   // GS V 1: the engine feeds 50, drains, cuts
  p.d->abrirGaveta(0, 300, 500);  // ESC p 0 150 250 after the ring drained
  p.imagem(b, 512, 30);
  p.d->acionarGuilhotina(4);
  const Saida s = p.colher();
  // Lines sent before each forwarded command (bytes with no band between
  // them form one entry).
  std::vector<std::pair<std::string, unsigned>> comandos;
  unsigned linhas = 0, banda = 0;
  for (const std::string& ev : s.eventos) {
    if (ev == "band")
      linhas += s.bandas[banda++];
    else
      comandos.emplace_back(ev, linhas);
  }
  const std::vector<std::pair<std::string, unsigned>> esperado = {
      {"1D 56 31 1B 70 00 96 FA", 40 + 50}, {"1D 56 30", 40 + 50 + 30 + 50}};
  EXPECT_EQ(comandos, esperado);
  const std::vector<uint8_t> branco(50 * 64, 0);
  EXPECT_EQ(kvtest::diferenca(juntar({kvtest::colocar(512, a, 512, 40, 0), branco, kvtest::colocar(512, b, 512, 30, 0), branco}),
                              s.imagem, 512),
            "");
}

TEST(EngineSaida, StatusAndIdentificationAreAnsweredByThePrinter) {
  PtyVirtual p;
  p.fake.setStatus(1, 0x16);  // drawer sensor (bit 2)
  p.fake.setStatus(2, 0x12);
  p.fake.setStatus(3, 0x12);
  p.fake.setStatus(4, 0x12);
  Tarvik::Printer::Status st;
  ASSERT_TRUE(p.d->lerStatus(st));
  EXPECT_EQ(st.sensorGaveta, 1u);
  Tarvik::Printer::PrinterID id;
  ASSERT_TRUE(p.d->identificarImpressora(id));
  EXPECT_EQ(id.nomeModelo, "KV-410");
  EXPECT_EQ(p.d->obterNomePorta(), "ttyACM0");
}

// A printer that stops reading: every wait ends within its time-out, reports
// the failure, and the driver can still be destroyed (port released).
TEST(EngineFalhas, StalledPrinterEndsEveryWait) {
  testing::internal::CaptureStderr();
  auto p = std::make_unique<PtyVirtual>();
  p->d->dispositivo().porta->tempoLimiteEscritaMs = 200;
  p->fake.setStalled(true);
  const std::string img = kvtest::imagemAleatoria(512, 4000, 50);  // 256 KB, far more than the line holds
  auto t0 = std::chrono::steady_clock::now();
  p->imagem(img, 512, 4000);
  EXPECT_LT(segundosDesde(t0), 30.0) << "drawing waits for room only while the worker makes progress";
  t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(p->d->esperarTerminoImpressao(3000));
  EXPECT_LT(segundosDesde(t0), 3.0 + 5.0);
  EXPECT_GT(p->d->motor().bandasPerdidas(), 0u);
  // A status query on the caller's thread is not held behind the worker for long.
  t0 = std::chrono::steady_clock::now();
  Tarvik::Printer::Status st;
  EXPECT_FALSE(p->d->lerStatus(st));
  EXPECT_LT(segundosDesde(t0), 10.0);
  t0 = std::chrono::steady_clock::now();
  p->d.reset();
  EXPECT_LT(segundosDesde(t0), 15.0) << "destruction drains with a bound, stops the worker and closes the port";
  const std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("descartada"), std::string::npos) << erros;
}

TEST(EngineFalhas, VanishedPrinterLosesBandsAndSaysSo) {
  testing::internal::CaptureStderr();
  PtyVirtual p;
  p.fake.hangUp();
  p.fake.waitQuiet(100, 1000);
  p.imagem(kvtest::imagemAleatoria(512, 600, 60), 512, 600);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(p.d->esperarTerminoImpressao(5000));
  EXPECT_LT(segundosDesde(t0), 5.0 + 5.0);
  EXPECT_GT(p.d->motor().bandasPerdidas(), 0u);
  const std::string erros = testing::internal::GetCapturedStderr();
  EXPECT_NE(erros.find("descartada"), std::string::npos) << erros;
}

// A vertical move is bounded: with the motion unit set to an inch (GS P 0 1)
// the page area's 65535 would be 11.8 million dots, a feed of days; one feed
// stops at 65535 dots, then the text prints.
TEST(EngineFalhas, OneFeedStopsAtWhatASixteenBitCountGives) {
  PtyVirtual p;
  p.d->imprimirTexto(std::string("\x1DP\x00\x01", 4) + std::string("\x1BW\x00\x00\xFF\xFF\x00\x02\x00\x01", 10) + "x\n");
  const Saida s = p.colher();
  EXPECT_GE(s.linhas(), 65535u);
  EXPECT_LE(s.linhas(), 65535u + 64) << "the feed, then one line of text";
}
