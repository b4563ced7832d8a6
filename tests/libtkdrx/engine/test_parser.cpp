// The engine's command parser and drawing on a recording device: each
// command's effect on the engine state as a table of cases, the payloads of
// refused commands, macros, forwarded commands and the paper-width change.
#include <gtest/gtest.h>

#include <functional>

#include "Bandas.h"
#include "printer/TEngine.h"
#include "support/Bytes.h"
#include "support/EngineTestAccess.h"

using kvtest::Bytes;
using kvtest::Gravador;
using kvtest::Motor;
using kvtest::hex;
using Acesso = Tarvik::Printer::EngineTestAccess;
using Tarvik::Printer::Engine;
using Tarvik::Printer::PrintSettings;
using Tarvik::Printer::TEngine;

namespace {

const PrintSettings& ps(Engine& e) { return e; }

// GS v 0 (normal) of `linhas` full-width rows of 512 dots.
Bytes rasterGsV0(const std::string& rows, unsigned linhas) {
  Bytes b = hex("1D 76 30 00 40 00");
  b.push_back(static_cast<uint8_t>(linhas & 0xFF));
  b.push_back(static_cast<uint8_t>(linhas >> 8));
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

struct Caso {
  int no;
  const char* origem;  // the ESC/POS command and where the expected value comes from
  const char* bytes;
  std::function<bool(Engine&)> ok;
};

}  // namespace

TEST(EngineParser, CommandsChangeTheSettingsTheyName) {
  const std::vector<Caso> casos = {
      {1, "ESC a 1: centre", "1B 61 01", [](Engine& e) { return ps(e).alinhamento == 1; }},
      {2, "ESC a '1' (0x31): centre too", "1B 61 31", [](Engine& e) { return ps(e).alinhamento == 1; }},
      {3, "ESC a 5: no such alignment, unchanged", "1B 61 05", [](Engine& e) { return ps(e).alinhamento == 0; }},
      {4, "ESC t 16: WPC1252, code page number 16", "1B 74 10",
       [](Engine& e) { return e.paginaCodigo && e.paginaCodigo->numero == 16; }},
      {5, "ESC t 1: no such page, unchanged", "1B 74 01", [](Engine& e) { return e.paginaCodigo == nullptr; }},
      {6, "GS ( k 3 0 '1' 'E' '1': QR error level 1", "1D 28 6B 03 00 31 45 31",
       [](Engine& e) { return e.qrcode.nivelCorrecao == 1; }},
      {7, "ESC 3 40: line spacing 40 dots", "1B 33 28", [](Engine& e) { return e.espacamentoLinhas == 40; }},
      {8, "ESC SP 48: above 47, refused", "1B 20 30", [](Engine& e) { return e.espacamentoCaracteres == 0; }},
      {9, "ESC SP 47: the largest accepted", "1B 20 2F", [](Engine& e) { return e.espacamentoCaracteres == 47; }},
      {10, "GS L 10 0: margin 10, column 10", "1D 4C 0A 00",
       [](Engine& e) { return ps(e).margemEsquerda == 10 && Acesso::posEscrita(e) % 512 == 10; }},
      {11, "GS L 10 0, GS W 100 0: right edge at margin + 100", "1D 4C 0A 00 1D 57 64 00",
       [](Engine& e) { return e.limiteDireito == 110; }},
      {12, "GS P 0 0 (default units), ESC 3 30: 30 dots, no division by zero", "1D 50 00 00 1B 33 1E",
       [](Engine& e) { return e.espacamentoLinhas == 30; }},
      {13, "GS P 90 90 (units of 1/90 inch, 2 dots), ESC 3 30: 60 dots", "1D 50 5A 5A 1B 33 1E",
       [](Engine& e) { return e.espacamentoLinhas == 60; }},
      {14, "ESC M '1': font 1", "1B 4D 31", [](Engine& e) { return (e.modoTexto & 7) == 1; }},
      {15, "ESC M 6: above 5, unchanged", "1B 4D 06", [](Engine& e) { return (e.modoTexto & 7) == 0; }},
      {16, "GS ! 0x21: width x3, height x2", "1D 21 21", [](Engine& e) { return ((e.modoTexto >> 8) & 0xFF) == 0x12; }},
      {17, "ESC E 1, GS B 1, ESC - 1: bold, reverse, underline bits", "1B 45 01 1D 42 01 1B 2D 01",
       [](Engine& e) { return (e.modoTexto & 0x38) == 0x38; }},
      {18, "GS a 5: automatic status mask stored", "1D 61 05", [](Engine& e) { return Acesso::mascaraStatus(e) == 5; }},
      {19, "ESC x (no such command) is dropped with its byte", "1B 78 1B 33 07",
       [](Engine& e) { return e.espacamentoLinhas == 7; }},
      {20, "DLE EOT 1 (not an engine command) prints nothing and changes nothing", "10 04 01 1B 33 07",
       [](Engine& e) { return e.espacamentoLinhas == 7; }},
      {21, "ESC @ restores the power-on settings", "1B 33 28 1D 4C 0A 00 1D 57 64 00 1B 74 10 1D 77 04 1D 68 20 1B 40",
       [](Engine& e) {
         return e.espacamentoLinhas == 0 && ps(e).margemEsquerda == 0 && e.limiteDireito == 512 &&
                e.paginaCodigo == nullptr && e.opcoesCodigoBarras.largura == 2 && e.opcoesCodigoBarras.altura == 80 &&
                e.opcoesCodigoBarras.posicaoHRI == 2 && (e.atributosHRI & 7) == 1;
       }},
      {22, "ESC J 30: feeds 30 lines", "1B 4A 1E", [](Engine& e) { return Acesso::posEscrita(e) == 30u * 512; }},
      {23, "LF on an empty line feeds the font's height (font 0: 21 rows)", "0A",
       [](Engine& e) { return Acesso::posEscrita(e) == 21u * 512; }},
      {24, "ESC 3 40 then LF feeds the line spacing", "1B 33 28 0A", [](Engine& e) { return Acesso::posEscrita(e) == 40u * 512; }},
  };
  for (const Caso& c : casos) {
    Motor m;
    m.enviar(c.bytes);
    EXPECT_TRUE(c.ok(m.e())) << "row " << c.no << ": " << c.origem;
    EXPECT_TRUE(Acesso::entreComandos(m.e())) << "row " << c.no << " left the parser in a data state";
  }
}

// Each refused command's payload holds ESC 3 7 (line spacing 7); ESC 3 9
// follows it. Reading the payload as commands would leave 7 (or 27).
TEST(EngineParser, RefusedCommandsStillConsumeTheirPayload) {
  const std::vector<std::pair<const char*, const char*>> casos = {
      {"GS ( k with length 2 (below 3): its two bytes", "1D 28 6B 02 00 1B 33"},
      {"GS ( k with length 9000 (above 8192)", nullptr},
      {"GS v 0 with mode 4: 1 x 3 bytes", "1D 76 30 04 01 00 03 00 1B 33 07"},
      {"GS v 0 wider than the paper (100 bytes = 800 dots), one row", nullptr},
      {"FS q with image number 8: 1 x 1 x 8 bytes", "1C 71 08 01 00 01 00 1B 33 07 1B 33 07 1B 33"},
      {"ESC & with y = 2: 2 x 9 bytes for 'A' in font 0", "1B 26 02 41 41 1B 33 07 1B 33 07 1B 33 07 1B 33 07 1B 33 07 1B 33 07"},
      {"GS k with 3 data bytes: barcode data", "1D 6B 49 03 1B 33 07"},
  };
  for (const auto& c : casos) {
    Motor m;
    Bytes b;
    if (c.second) {
      b = hex(c.second);
    } else if (std::string(c.first).find("9000") != std::string::npos) {
      b = hex("1D 28 6B 28 23");
      for (int i = 0; i < 3000; ++i) b.insert(b.end(), {0x1B, 0x33, 0x07});
    } else {
      b = hex("1D 76 30 00 64 00 01 00");
      for (int i = 0; i < 33; ++i) b.insert(b.end(), {0x1B, 0x33, 0x07});
      b.push_back(0x1B);
    }
    m.enviar(b);
    m.enviar("1B 33 09");
    EXPECT_EQ(m.e().espacamentoLinhas, 9u) << c.first;
  }
}

TEST(EngineParser, BitImageOfAnUnknownModeLeavesItsBytesAsInput) {
  // ESC * 5: the data length of an unknown mode can't be known.
  Motor m;
  m.enviar("1B 2A 05 02 00 1B 33 07");
  EXPECT_EQ(m.e().espacamentoLinhas, 7u);
}

TEST(EngineParser, MacroRecordsBetweenItsMarksAndReplays) {
  Motor m;
  m.enviar("1D 3A 1B 33 05 1D 3A");
  EXPECT_EQ(Acesso::macroGravada(m.e()), std::string("\x1B\x33\x05", 3));
  EXPECT_EQ(m.e().espacamentoLinhas, 0u) << "recorded-only commands don't run while defining";
  m.enviar("1D 5E 01 00 00");
  EXPECT_EQ(m.e().espacamentoLinhas, 5u);
  // A definition still open at GS ^ is closed and run once, not again from
  // inside itself.
  Motor n;
  n.enviar("1D 3A 1B 33 06 1D 5E 01 00 00");
  EXPECT_EQ(n.e().espacamentoLinhas, 6u);
  EXPECT_FALSE(Acesso::macroAberta(n.e()));
}

TEST(EngineParser, DrawerCutAndPanelGoToTheDevice) {
  struct Linha {
    int no;
    const char* origem;
    const char* entrada;
    const char* dispositivo;  // non-band bytes the device got
  } linhas[] = {
      {1, "ESC p 0 150 250: drawer 0, 300 and 500 ms, sent again as ESC p 0 150 250", "1B 70 00 96 FA", "1B 70 00 96 FA"},
      {2, "GS V '0': full cut", "1D 56 30", "1D 56 30"},
      {3, "GS V '1': partial cut", "1D 56 31", "1D 56 31"},
      {4, "GS V 0 (binary): no cut", "1D 56 00", ""},
      {5, "ESC c 5 1: panel buttons off", "1B 63 35 01", "1B 63 35 01"},
      {6, "ESC c 5 0: panel buttons on", "1B 63 35 00", "1B 63 35 00"},
      {7, "ESC = 3: device selection, the low bit", "1B 3D 03", "1B 3D 01"},
  };
  for (const Linha& l : linhas) {
    Motor m;
    m.enviar(l.entrada);
    kvtest::Saida s = m.saida();
    std::string outros;
    for (const std::string& ev : s.eventos)
      if (ev != "band") outros += (outros.empty() ? "" : " ") + ev;
    EXPECT_EQ(outros, l.dispositivo) << "row " << l.no << ": " << l.origem;
  }
}

TEST(EngineParser, CutFeedsTheModelsCutDistanceFirst) {
  Motor m;
  m.enviar("1D 56 31");
  kvtest::Saida s = m.saida();
  ASSERT_GE(s.eventos.size(), 2u);
  for (size_t i = 0; i + 1 < s.eventos.size(); ++i) EXPECT_EQ(s.eventos[i], "band");
  EXPECT_EQ(s.linhas(), 50u) << "avancoCorte1 of the model";
  EXPECT_EQ(s.eventos.back(), "1D 56 31");
}

TEST(EngineImagens, RasterAndBitImageMagnification) {
  // GS v 0 m = 1 with a 100-dot image: 200 dots wide, one line per row.
  {
    Motor m;
    Bytes b = hex("1D 76 30 01 0D 00 02 00");
    const std::string rows = kvtest::imagemAleatoria(104, 2, 7);
    b.insert(b.end(), rows.begin(), rows.end());
    m.enviar(b);
    EXPECT_EQ(Acesso::posEscrita(m.e()) / 512, 2u);
    kvtest::Saida s = m.saida();
    ASSERT_EQ(s.linhas(), 2u);
    for (unsigned y = 0; y < 2; ++y)
      for (unsigned x = 0; x < 104; ++x) {
        const bool p = static_cast<uint8_t>(rows[y * 13 + x / 8]) & (0x80 >> (x % 8));
        ASSERT_EQ(s.ponto(2 * x, y), p) << x << "," << y;
        ASSERT_EQ(s.ponto(2 * x + 1, y), p) << x << "," << y;
      }
  }
  // m = 2: each row feeds 2 lines.
  {
    Motor m;
    m.enviar("1D 76 30 02 01 00 03 00 FF 81 FF");
    EXPECT_EQ(Acesso::posEscrita(m.e()) / 512, 6u);
  }
  // ESC * 33 with 100 columns: a 200 x 24 band, column 200, nothing fed.
  {
    Motor m;
    Bytes b = hex("1B 2A 21 64 00");
    for (int i = 0; i < 100; ++i) b.insert(b.end(), {0x80, 0x00, 0x01});
    m.enviar(b);
    EXPECT_EQ(Acesso::posEscrita(m.e()), 200u);
    m.enviar("0A");  // the host's feed: the band's 24 lines
    kvtest::Saida s = m.saida();
    ASSERT_EQ(s.linhas(), 24u);
    for (unsigned x = 0; x < 200; ++x) {
      EXPECT_TRUE(s.ponto(x, 0) && s.ponto(x, 23)) << x;
      EXPECT_FALSE(s.ponto(x, 1) || s.ponto(x, 22)) << x;
    }
    EXPECT_FALSE(s.ponto(200, 0));
  }
}

TEST(EngineLargura, PaperWidthIsRoundedClampedOrRefused) {
  Motor m;
  Engine& e = m.e();
  EXPECT_EQ(e.definirLarguraPapel(500), 1u);
  EXPECT_EQ(e.larguraImpressao, 504u);
  EXPECT_EQ(Acesso::capacidade(e), 180u * 504 * 40);
  EXPECT_EQ(e.definirLarguraPapel(240), 0u) << "below half the model's 512";
  EXPECT_EQ(e.larguraImpressao, 504u);
  EXPECT_EQ(e.definirLarguraPapel(600), 1u);
  EXPECT_EQ(e.larguraImpressao, 512u);
  EXPECT_EQ(Acesso::raster(e).size(), 180u * 512 * 40 / 8);
  EXPECT_TRUE(e.trabalhadorAtivo());
  // The ring still streams at the new width.
  e.definirLarguraPapel(384);
  m.enviar("1D 76 30 00 30 00 01 00");
  m.enviar(Bytes(48, 0xFF));
  kvtest::Saida s = m.saida();
  EXPECT_EQ(s.largura, 384u);
  EXPECT_EQ(s.linhas(), 1u);
}

TEST(EngineEspera, PageModeWaitReturnsAtOnceAndHoldsTheLines) {
  Motor m;
  m.enviar("1B 4C 1B 4A 40");  // ESC L, feed 64 in the page
  EXPECT_TRUE(m.e().esperarTerminoImpressao(0));
  EXPECT_EQ(Acesso::posEscrita(m.e()), 64u * 512);
  m.enviar("1B 0C");  // ESC FF: the page goes out
  kvtest::Saida s = m.saida();
  EXPECT_EQ(s.linhas(), 64u);
}

TEST(EngineEspera, CanInPageModeClearsThePageAndSendsNothing) {
  Motor m;
  m.enviar("1B 4C 1D 76 30 00 01 00 02 00 FF FF 18");
  EXPECT_EQ(m.e().modoPagina.load(), 0);
  EXPECT_EQ(Acesso::posEscrita(m.e()), 0u);
  kvtest::Saida s = m.saida();
  EXPECT_EQ(s.linhas(), 0u);
  const std::vector<uint8_t>& anel = Acesso::raster(m.e());
  EXPECT_TRUE(std::all_of(anel.begin(), anel.begin() + 512, [](uint8_t v) { return v == 0; }));
}

TEST(EngineImagens, SavedJobIsAOneBitBmpAndTheCutterOnlyFeeds) {
  Motor m;
  ASSERT_TRUE(m.e().salvarComoImagem("job.bmp"));
  const std::string rows = kvtest::imagemAleatoria(512, 50, 70);
  m.enviar(rasterGsV0(rows, 50));
  m.enviar("1D 56 31");  // feeds the cut distance (50), cuts nothing while saving
  m.e().finalizarGravacaoImagem();
  const Bytes f = kvtest::readFile("job.bmp");
  ASSERT_EQ(f.size(), 130u + 64 * 100) << "100 lines at width 512";
  auto le32 = [&](size_t o) { return uint32_t(f[o]) | uint32_t(f[o + 1]) << 8 | uint32_t(f[o + 2]) << 16 | uint32_t(f[o + 3]) << 24; };
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(le32(2), 130u + 6400);
  EXPECT_EQ(le32(10), 130u);
  EXPECT_EQ(le32(14), 108u);
  EXPECT_EQ(le32(18), 512u);
  EXPECT_EQ(static_cast<int32_t>(le32(22)), -100) << "rows top-down";
  EXPECT_EQ(le32(38), 7086u) << "180 dpi in pixels per metre";
  EXPECT_EQ(f[122], 0xDF);
  EXPECT_TRUE(std::equal(f.begin() + 130, f.begin() + 130 + 50 * 64, rows.begin(),
                         [](uint8_t a, char c) { return a == static_cast<uint8_t>(c); }));
  EXPECT_TRUE(m.g().recebidos().empty()) << "nothing reached the device";
}

namespace {
// Takes the first `limite` bytes, then refuses every write, as a full disk.
struct DiscoCheio : std::streambuf {
  size_t limite, aceitos = 0;
  explicit DiscoCheio(size_t l) : limite(l) {}
  int_type overflow(int_type c) override {
    if (aceitos >= limite) return traits_type::eof();
    ++aceitos;
    return c;
  }
};
}  // namespace

// An image file that fails half-way (disk full) still ends the saving: the
// engine goes back to the printer and what is drawn next is printed.
TEST(EngineImagens, SavingThatFailsHalfWayStillGivesThePrinterBack) {
  Motor m;
  DiscoCheio disco(130 + 64 * 10);  // the headers and ten lines
  std::ostream arquivo(&disco);
  ASSERT_TRUE(m.e().iniciarGravacaoImagem(&arquivo));
  const std::string rows = kvtest::imagemAleatoria(512, 50, 71);
  m.enviar(rasterGsV0(rows, 50));
  // A long job: the worker has written (and failed) before the end comes.
  EXPECT_TRUE(m.e().esperarTerminoImpressao(10000));
  EXPECT_FALSE(arquivo.good());
  testing::internal::CaptureStderr();
  m.e().finalizarGravacaoImagem();
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, erro.find("nao foi gravada")) << "said, not silent: " << erro;
  EXPECT_TRUE(m.g().recebidos().empty()) << "the saved lines never reach the printer";

  // GS v 0 of 8 lines after the saving: GS v 0 bands at the device.
  const std::string depois = kvtest::imagemAleatoria(512, 8, 72);
  m.enviar(rasterGsV0(depois, 8));
  const kvtest::Saida s = m.saida();
  ASSERT_EQ(s.linhas(), 8u);
  EXPECT_EQ("", kvtest::diferenca(kvtest::colocar(512, depois, 512, 8, 0), s.imagem, 512));
}

// A second image begun before the first was ended: the worker leaves the
// first file before the stream is reopened on the second (ThreadSanitizer
// sees the difference), and the second holds only its own lines.
TEST(EngineImagens, SecondImageBegunBeforeTheFirstEnded) {
  Motor m;
  ASSERT_TRUE(m.e().salvarComoImagem("a.bmp"));
  const std::string primeira = kvtest::imagemAleatoria(512, 30, 73);
  m.enviar(rasterGsV0(primeira, 30));
  ASSERT_TRUE(m.e().salvarComoImagem("b.bmp"));
  const std::string segunda = kvtest::imagemAleatoria(512, 20, 74);
  m.enviar(rasterGsV0(segunda, 20));
  m.e().finalizarGravacaoImagem();
  const Bytes f = kvtest::readFile("b.bmp");
  ASSERT_EQ(f.size(), 130u + 64 * 20);
  EXPECT_TRUE(std::equal(f.begin() + 130, f.end(), segunda.begin(),
                         [](uint8_t a, char x) { return a == static_cast<uint8_t>(x); }));
  EXPECT_TRUE(m.g().recebidos().empty());
}
