// The ESC/POS bytes of every driver operation, one numbered row each, checked
// in the job buffer and then as they reach a fake printer on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <functional>

#include "libtkdrx/ImpressoraPty.h"
#include "printer/KV410.h"
#include "printer/PDF417.h"
#include "support/Symbols.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using kvtest::hex;
using Tarvik::Printer::ConfiguracaoCodigoBarras;
using Tarvik::Printer::ConfiguracaoQRCode;
using Tarvik::Printer::KV410;
using Tarvik::Printer::Raster;

namespace {

// A KV410 whose port ttyACM0 is a fake printer on a pseudo-terminal.
using PtyKV410 = kvtest::ImpressoraPty<KV410>;

// A value that knows its printed form, as the formatted data of the receipts.
struct Formatado : std::string {
  // The constructor is explicit, so a plain std::string never turns into this type by itself; row
  // 87 names it to reach the output operator for values that have formatar().
  explicit Formatado(const std::string& s) : std::string(s) {}
  // Puts a dot after the first two characters: "1234" becomes "12.34", which row 87 expects as 31
  // 32 2E 33 34. A two-character text gives "12.", and a shorter one makes substr(2) throw
  // std::out_of_range.
  std::string formatar() const { return substr(0, 2) + "." + substr(2); }
};

// One operation with the exact bytes it must produce. Both tests below run the same rows, so a row
// has to give the same bytes whether the output is a job or the device. Rows share one driver
// within a test, so state set by one row is still there for the next ones.
struct Row {
  int no;
  const char* command;  // the ESC/POS command the bytes come from
  // Runs the operation on the driver it is given. It may hold several calls, and expectations on
  // return values, which then run in both tests.
  std::function<void(KV410&)> op;
  // Hex text, read through expected(). An empty string means the operation sends nothing; a null
  // pointer is allowed only for a row that expected() handles by number, now row 79.
  const char* bytes;
  // Such bytes go to the printer even while a job is being collected, so the job must stay empty
  // and the bytes are read from the fake printer. It makes no difference when no job is active.
  bool direct;  // bypasses the job buffer
};

// Builds a fresh table on each call. The lambdas outlive this function's locals, so the raster
// strings are captured by value; a reference would dangle once the table is returned.
std::vector<Row> rows() {
  // One line of 100 dots takes 13 bytes, as 100 / 8 is rounded up. On paper 512 dots wide,
  // centring gives a margin of (512 - 100) / 2 = 206 (CE 00) and right alignment 512 - 100 = 412
  // (9C 01), as rows 77 and 78 expect.
  const std::string raster13(13, '\x0F');
  // One line of 64 x 8 = 512 dots, the full printable width, which leaves no room for a margin.
  const std::string raster64(64, '\xF0');
  return {
      {1, "CAN: cancel page-mode data", [](KV410& d) { d.cancelarImpressaoPaginada(); }, "18", false},
      {2, "ESC % 0: cancel user-defined characters", [](KV410& d) { d.desativarCaracteresUsuario(); }, "1B 25 00", false},
      {3, "cut 9: ESC J 50 then GS V 49 (partial)", [](KV410& d) { d.acionarGuilhotina(9); }, "1B 4A 32 1D 56 31", false},
      {4, "cut 6: ESC J 208 then GS V 48 (full)", [](KV410& d) { d.acionarGuilhotina(6); }, "1B 4A D0 1D 56 30", false},
      {5, "cut 3: both feeds, second first, no cut", [](KV410& d) { d.acionarGuilhotina(3); }, "1B 4A D0 1B 4A 32", false},
      {6, "cut 12: partial wins over full", [](KV410& d) { d.acionarGuilhotina(12); }, "1D 56 31", false},
      {7, "cut 0: nothing", [](KV410& d) { d.acionarGuilhotina(0); }, "", false},
      {8, "FS q n xL xH yL yH d...: 12x3 dots, zero-filled to x*y*8",
       [](KV410& d) { d.definirImagemNV(1, 12, 3, "\xAA\xBB\xCC\xDD\xEE\xFF"); },
       "1C 71 01 02 00 01 00 AA BB CC DD EE FF 00 00 00 00 00 00 00 00 00 00", true},
      {9, "ESC & y c1 c2 d...: 3 x width bytes", [](KV410& d) { d.definirCaracteresUsuario('A', 2, 3, "123456"); },
       "1B 26 03 41 41 31 32 33 34 35 36", false},
      {10, "GS a 0: automatic status off", [](KV410& d) { d.desativarStatusAutomatico(); }, "1D 61 00", true},
      {11, "ESC c 5 1: panel buttons off", [](KV410& d) { d.desabilitarBotoesPainel(); }, "1B 63 35 01", false},
      {12, "automatic wrap off: no command", [](KV410& d) { d.desativarQuebraAutomatica(); }, "", false},
      {13, "ESC E n: emphasis on, off", [](KV410& d) { d.selecionarNegrito(true), d.selecionarNegrito(false); },
       "1B 45 01 1B 45 00", false},
      {14, "GS a 15: automatic status on", [](KV410& d) { d.ativarStatusAutomatico(); }, "1D 61 0F", true},
      {15, "ESC c 5 0: panel buttons on", [](KV410& d) { d.habilitarBotoesPainel(); }, "1B 63 35 00", false},
      {16, "automatic wrap on: no command", [](KV410& d) { d.ativarQuebraAutomatica(); }, "", false},
      {17, "GS : ends a macro", [](KV410& d) { d.gravarMacro(); }, "1D 3A", false},
      {18, "GS ^ 1 0 0: run the macro", [](KV410& d) { d.executarMacro(); }, "1D 5E 01 00 00", false},
      {19, "ESC J n: 600 dots as 255, 255, 90", [](KV410& d) { d.avancarPapel(600); }, "1B 4A FF 1B 4A FF 1B 4A 5A", false},
      {20, "ESC J: 0 dots is nothing", [](KV410& d) { d.avancarPapel(0); }, "", false},
      {21, "ESC p m t1 t2: times in 2 ms units", [](KV410& d) { d.abrirGaveta(0, 100, 250); }, "1B 70 00 32 7D", true},
      {22, "ESC @: initialise", [](KV410& d) { d.inicializarImpressora(); }, "1B 40", false},
      {23, "ESC FF: print the page", [](KV410& d) { d.realizarImpressaoPaginada(); }, "1B 0C", false},
      {24, "GS k m n d...: m = type + 65 (EAN-13)", [](KV410& d) { d.imprimirCodigoBarras(2, "789", 3); },
       "1D 6B 43 03 37 38 39", false},
      {25, "FS p n m: print stored image", [](KV410& d) { d.imprimirImagemNV(1, 3); }, "1C 70 01 03", false},
      {26, "GS v 0 m xL xH yL yH then the rows", [](KV410& d) { d.imprimirImagemGrafica(0, 10, 2, "\x01\x02\x03\x04"); },
       "1D 76 30 00 02 00 02 00 01 02 03 04", false},
      {27, "GS v 0 has no mode 4: neither header nor rows",
       [](KV410& d) { d.imprimirImagemGrafica(4, 10, 2, "\x01\x02\x03\x04"); }, "", false},
      {28, "GS B n: reverse", [](KV410& d) { d.selecionarReverso(true); }, "1D 42 01", false},
      {29, "ESC a n: justification", [](KV410& d) { d.selecionarAlinhamento(1); }, "1B 61 01", false},
      {30, "ESC * 0 nL nH: 8-dot single density", [](KV410& d) { d.imprimirImagemBits(4, 2, "\x11\x22"); },
       "1B 2A 00 02 00 11 22", false},
      {31, "ESC * 1: 8-dot double density", [](KV410& d) { d.imprimirImagemBits(5, 1, "\x33"); }, "1B 2A 01 01 00 33", false},
      {32, "ESC * 32: 24-dot, 3 bytes a column", [](KV410& d) { d.imprimirImagemBits(6, 1, "\x01\x02\x03"); },
       "1B 2A 20 01 00 01 02 03", false},
      {33, "ESC * 33: 24-dot double density", [](KV410& d) { d.imprimirImagemBits(7, 1, "\x01\x02\x03"); },
       "1B 2A 21 01 00 01 02 03", false},
      {34, "ESC *: type 3 is no bit-image type", [](KV410& d) { d.imprimirImagemBits(3, 1, "\x01"); }, "", false},
      {35, "ESC t n: key 10 selects 19, key 22 selects 51; keys 9 and 23 nothing",
       [](KV410& d) {
         // The two accepted keys account for all the bytes of this row: 0x13 is 19 and 0x33 is 51.
         // The refused keys are called in between, so a stray byte from one of them would break
         // the comparison.
         EXPECT_TRUE(d.selecionarConjuntoCaracteres(10));
         EXPECT_FALSE(d.selecionarConjuntoCaracteres(9));
         EXPECT_TRUE(d.selecionarConjuntoCaracteres(22));
         EXPECT_FALSE(d.selecionarConjuntoCaracteres(23));
       },
       "1B 74 13 1B 74 33", false},
      {36, "ESC M n: font", [](KV410& d) { d.selecionarFonte(1); }, "1B 4D 01", false},
      {37, "GS ! n: (w << 4) & 0x70 | h & 7",
       [](KV410& d) { d.selecionarTamanhoCaracter(1, 2), d.selecionarTamanhoCaracter(7, 7), d.selecionarTamanhoCaracter(8, 9); },
       "1D 21 12 1D 21 77 1D 21 01", false},
      {38, "GS f n: font B only above 1", [](KV410& d) { d.selecionarFonteHRI(1), d.selecionarFonteHRI(2); },
       "1D 66 00 1D 66 01", false},
      {39, "ESC L: page mode", [](KV410& d) { d.selecionarImpressaoPaginada(); }, "1B 4C", false},
      {40, "GS H n: HRI position", [](KV410& d) { d.selecionarPosicaoHRI(2); }, "1D 48 02", false},
      {41, "ESC S: standard mode", [](KV410& d) { d.selecionarModoPadrao(); }, "1B 53", false},
      {42, "ESC $ nL nH: absolute position", [](KV410& d) { d.ajustarPosicaoHorizontal(300); }, "1B 24 2C 01", false},
      {43, "GS $ nL nH: absolute vertical position", [](KV410& d) { d.ajustarPosicaoVertical(513); }, "1D 24 01 02", false},
      {44, "GS h n: bar height", [](KV410& d) { d.selecionarAlturaCodigoBarras(80); }, "1D 68 50", false},
      {45, "GS w n: module width", [](KV410& d) { d.selecionarLarguraCodigoBarras(3); }, "1D 77 03", false},
      {46, "ESC 3 n: line spacing", [](KV410& d) { d.selecionarEspacamentoLinhas(30); }, "1B 33 1E", false},
      {47, "GS L nL nH: left margin", [](KV410& d) { d.selecionarMargemEsquerda(260), d.margemEsquerda = 0; },
       "1D 4C 04 01", false},
      {48, "GS P x y: 200 mod 180, 400 mod 360", [](KV410& d) { d.redefinirUnidadeMovimentacao(200, 400); },
       "1D 50 14 28", false},
      {49, "ESC = n: peripheral device", [](KV410& d) { d.selecionarDispositivo(1); }, "1B 3D 01", false},
      {50, "ESC W: dx limited to 512 - 500 - 1 = 11", [](KV410& d) { d.definirAreaImpressaoPaginada(500, 0, 100, 10); },
       "1B 57 F4 01 00 00 0B 00 0A 00", false},
      {51, "ESC W: an area inside the width as given", [](KV410& d) { d.definirAreaImpressaoPaginada(0, 8, 100, 50); },
       "1B 57 00 00 08 00 64 00 32 00", false},
      {52, "GS W nL nH: printing area width", [](KV410& d) { d.definirLarguraAreaImpressao(512); }, "1D 57 00 02", false},
      {53, "GS v 0 header: 17 dots is 3 bytes, 300 lines", [](KV410& d) { d.iniciarImagemRaster(3, 17, 300); },
       "1D 76 30 03 03 00 2C 01", false},
      {54, "GS v 0: mode 4 sends nothing", [](KV410& d) { d.iniciarImagemRaster(4, 17, 300); }, "", false},
      {55, "ESC \\ nL nH: relative -1", [](KV410& d) { d.deslocarHorizontal(-1); }, "1B 5C FF FF", false},
      {56, "GS \\ nL nH: relative vertical", [](KV410& d) { d.deslocarVertical(24); }, "1D 5C 18 00", false},
      {57, "ESC SP n: character spacing", [](KV410& d) { d.selecionarEspacamentoCaracteres(2); }, "1B 20 02", false},
      {58, "ESC % 1: user-defined characters on", [](KV410& d) { d.ativarCaracteresUsuario(); }, "1B 25 01", false},
      {59, "ESC { n: upside down", [](KV410& d) { d.selecionarModoInvertido(true); }, "1B 7B 01", false},
      {60, "GS : starts a macro", [](KV410& d) { d.definirMacro(); }, "1D 3A", false},
      {61, "ESC - n with ASCII '1' and '0'", [](KV410& d) { d.selecionarSublinhado(true), d.selecionarSublinhado(false); },
       "1B 2D 31 1B 2D 30", false},
      {62, "position: ESC $ then GS $", [](KV410& d) { d.ajustarPosicao(1, 2); }, "1B 24 01 00 1D 24 02 00", false},
      {63, "relative: ESC \\ then GS \\", [](KV410& d) { d.deslocar(3, 4); }, "1B 5C 03 00 1D 5C 04 00", false},
      {64, "station 0: DLE ENQ 3, ESC c 0 1, ESC c 1 1", [](KV410& d) { EXPECT_TRUE(d.selecionarEstacaoPapel(0)); },
       "10 05 03 1B 63 30 01 1B 63 31 01", false},
      {65, "station 2: ESC c 0 4, ESC c 1 4",
       [](KV410& d) {
         EXPECT_TRUE(d.selecionarEstacaoPapel(2));
         // The driver remembers the station it accepted, besides sending the two commands.
         EXPECT_EQ(2, d.estacaoPapel);
       },
       "1B 63 30 04 1B 63 31 04", false},
      {66, "station 3: refused, nothing", [](KV410& d) { EXPECT_FALSE(d.selecionarEstacaoPapel(3)); }, "", false},
      {67, "FF: eject", [](KV410& d) { d.ejetarDocumento(); }, "0C", false},
      {68, "GS ( k fn 65: QR model 2", [](KV410& d) { d.selecionarModeloQRCode(1); }, "1D 28 6B 04 00 31 41 32 00", false},
      {69, "GS ( k fn 67: module size", [](KV410& d) { d.selecionarTamanhoModuloQRCode(6); }, "1D 28 6B 03 00 31 43 06", false},
      {70, "GS ( k fn 69: level M", [](KV410& d) { d.selecionarNivelCorrecaoQRCode(1); }, "1D 28 6B 03 00 31 45 31", false},
      {71, "GS ( k fn 81: print the stored symbol", [](KV410& d) { d.imprimirQRCodeArmazenado(); },
       "1D 28 6B 03 00 31 51 30 00 00 0A", false},
      {72, "GS ( k fn 80: store, p = length + 3", [](KV410& d) { d.armazenarDadosQRCode("abc"); },
       "1D 28 6B 06 00 31 50 30 61 62 63", false},
      {73, "GS ( k fn 80: empty data or 7090 bytes send nothing",
       [](KV410& d) { d.armazenarDadosQRCode(""), d.armazenarDadosQRCode(std::string(7090, 'x')); }, "", false},
      {74, "QR request: the five GS ( k commands in turn", [](KV410& d) { d.imprimirQRCode(ConfiguracaoQRCode(1, "AB", 4, 2)); },
       "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 32 "
       "1D 28 6B 05 00 31 50 30 41 42 1D 28 6B 03 00 31 51 30 00 00 0A",
       false},
      {75, "formatted text", [](KV410& d) { d.imprimirFormatado("%d-%s", 42, "x"); }, "34 32 2D 78", false},
      {76, "line feeds: LF 3 times, none for 0", [](KV410& d) { d.avancarLinhas(3), d.avancarLinhas(0), d.avancarLinhas(-2); },
       "0A 0A 0A", false},
      {77, "centred raster: GS L 206, GS v 0, GS L 0",
       [raster13](KV410& d) { d.margemEsquerda = 0, d.imprimirRasterAlinhado(0, 100, 1, raster13.data(), 1); },
       "1D 4C CE 00 1D 76 30 00 0D 00 01 00 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 1D 4C 00 00", false},
      {78, "right raster: GS L 412; alignment -1 takes the driver's",
       [raster13](KV410& d) { d.margemEsquerda = 0, d.alinhamento = 2, d.imprimirRasterAlinhado(1, 100, 1, raster13.data(), -1); },
       "1D 4C 9C 01 1D 76 30 01 0D 00 01 00 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 0F 1D 4C 00 00", false},
      {79, "raster as wide as the paper keeps the margin",
       [raster64](KV410& d) { d.margemEsquerda = 0, d.imprimirRasterAlinhado(0, 512, 1, raster64.data(), 1); },
       nullptr, false},
      {80, "raster of width 0: nothing", [](KV410& d) { d.imprimirRaster(0, Raster(), 1); }, "", false},
      {81, "test pattern 0-16, 2 lines: AA AA / 55 55 as GS v 0",
       [](KV410& d) { d.margemEsquerda = 0, d.imprimirPadraoTeste(0, 16, 2); },
       "1D 76 30 00 02 00 02 00 AA AA 55 55 1D 4C 00 00", false},
      {82, "wider from 1 sets 3: GS ! 0x30",
       [](KV410& d) { d.multiplicadorLargura = 1, d.multiplicadorAltura = 0, d.ampliarLargura(); }, "1D 21 30", false},
      {83, "narrower from 3 sets 1, from 0 nothing",
       [](KV410& d) {
         // The fields are set directly, which sends nothing, so the row does not depend on the
         // sizes left by earlier rows. Going from 3 to 1 with height 0 gives 1 << 4 = 0x10.
         d.multiplicadorLargura = 3, d.multiplicadorAltura = 0, d.reduzirLargura();
         // At 0 there is no narrower width, so the call adds no second GS ! to the expected bytes.
         d.multiplicadorLargura = 0, d.reduzirLargura();
       },
       "1D 21 10", false},
      {84, "taller from 0 sets 1, shorter from 0 nothing",
       [](KV410& d) { d.multiplicadorLargura = 0, d.multiplicadorAltura = 0, d.ampliarAltura(), d.multiplicadorAltura = 0, d.reduzirAltura(); },
       "1D 21 01", false},
      {85, "barcode from text (CODE128)", [](KV410& d) { d.imprimirCodigoBarrasTexto(8, "{BAB"); }, "1D 6B 49 04 7B 42 41 42", false},
      {86, "configured barcode: GS h, GS w, GS L, ESC a, GS H, GS f, GS k",
       [](KV410& d) {
         // The values can be followed into the bytes: type 4 gives m = 4 + 65 = 69 (45), 60 is the
         // bar height (3C), and 10 is the left margin (0A 00).
         const ConfiguracaoCodigoBarras cb{4, "12", 2, 1, 2, 60, 10, 2, 0};
         d.imprimirCodigoBarrasConfigurado(cb);
         // Puts the margin back to zero for the rows that follow on the same driver. Assigning the
         // field sends no command, so no second GS L appears in the expected bytes.
         d.margemEsquerda = 0;
       },
       "1D 68 3C 1D 77 02 1D 4C 0A 00 1B 61 01 1D 48 02 1D 66 00 1D 6B 45 02 31 32", false},
      {87, "text and stream output chain", [](KV410& d) { d << "ab" << 'c' << std::string("d") << Formatado("1234"); },
       "61 62 63 64 31 32 2E 33 34", false},
  };
}

// Gives the bytes of a row, from its hex text or, for the long raster, built in code. Both tests
// go through here, so a row with a null text must be caught before the last line.
Bytes expected(const Row& r) {
  // 512 dots make 64 bytes a row, hence xL = 40 and one line in yL. The whole is 8 header bytes,
  // 64 data bytes and 4 for the margin.
  if (r.no == 79)  // GS v 0 with 64 bytes a row, margin GS L 0 restored
    return kvtest::concat({hex("1D 76 30 00 40 00 01 00"), Bytes(64, 0xF0), hex("1D 4C 00 00")});
  return hex(r.bytes);
}

// Checks the rows one at a time, so a failure names its row. Each row gets its own job; buffered
// bytes are compared there, while direct ones are taken from the fake printer.
TEST(EscPosBytes, EveryOperationInTheJobBuffer) {
  PtyKV410 p;
  for (const Row& r : rows()) {
    SCOPED_TRACE("row " + std::to_string(r.no) + ": " + r.command);
    // Starting a job also empties the buffer, so nothing of the previous row is left in it.
    p.d->iniciarTrabalhoImpressao();
    r.op(*p.d);
    const std::string job = p.d->obterTrabalhoImpressao();
    // Sends output back to the device, so each row enters its job from the same state.
    p.d->restaurarSaidaDispositivo();
    if (r.direct) {
      EXPECT_EQ("", job);
      // Takes just the number of bytes the row expects; any surplus stays in the printer and shows
      // up in the next direct row or in the final check.
      EXPECT_BYTES(expected(r), p.take(expected(r).size()));
    } else {
      EXPECT_BYTES(expected(r), kvtest::bytes(job));
    }
  }
  // With the direct rows already taken, anything left here would be an excess byte or a buffered
  // row that leaked to the printer.
  EXPECT_TRUE(p.take(0).empty());
}

// No job is started here, so buffered and direct operations share one way out. The expected bytes
// of all rows are joined and compared as a single stream, which also proves that the two kinds
// keep their order relative to each other.
TEST(EscPosBytes, EveryOperationReachesThePrinterInOrder) {
  PtyKV410 p;
  Bytes all;
  // Nothing is read from the printer until all rows have run; a mismatch therefore gives a
  // position in the stream, not a row.
  for (const Row& r : rows()) {
    r.op(*p.d);
    const Bytes e = expected(r);
    all.insert(all.end(), e.begin(), e.end());
  }
  EXPECT_BYTES(all, p.take(all.size()));
}

// A payload longer than its command's length fields can announce would have
// its excess read by the printer as commands (a barcode's content opening the
// drawer): such a command is not sent at all; the longest that fits is.
TEST(EscPosBytes, PayloadsTheirHeaderCannotAnnounceAreNotSent) {
  // The cases sit on both sides of a limit: 255 fits in one length byte and 65535 in two, while
  // 256 and 65536 do not.
  PtyKV410 p;
  struct Caso {
    int no;
    const char* command;  // the length field that can't hold the size
    std::function<void(KV410&)> op;
    size_t bytes;  // what goes out (0: nothing)
  };
  // Each buffer is at least as long as the largest size passed with it: 256 data bytes, and 65536
  // columns of one byte each. The calls with a null image have no data to read; case 3 still
  // expects all 65535 rows after its 8-byte header.
  const std::string dados(256, '1'), imagem(70000, '\x55');
  // Capturing by reference is enough here, because the table is used up before the two strings go
  // out of scope.
  const std::vector<Caso> casos = {
      {1, "GS k m n: n is one byte, 255 fits", [&](KV410& d) { d.imprimirCodigoBarras(8, dados.data(), 255); }, 4 + 255},
      {2, "GS k m n: 256 data bytes", [&](KV410& d) { d.imprimirCodigoBarras(8, dados.data(), 256); }, 0},
      {3, "GS v 0 yL yH: 65535 rows fit", [&](KV410& d) { d.imprimirImagemGrafica(0, 8, 65535, nullptr); }, 8 + 65535},
      {4, "GS v 0 yL yH: 65536 rows", [&](KV410& d) { d.imprimirImagemGrafica(0, 8, 65536, nullptr); }, 0},
      {5, "GS v 0 xL xH: 65536 bytes a row", [&](KV410& d) { d.imprimirImagemGrafica(0, 8 * 65536, 1, nullptr); }, 0},
      {6, "ESC * m nL nH: 65536 columns", [&](KV410& d) { d.imprimirImagemBits(4, 65536, imagem.data()); }, 0},
      {7, "FS q n xL xH yL yH: 65536 x 8 columns", [&](KV410& d) { d.definirImagemNV(1, 8 * 65536, 8, nullptr); }, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE("case " + std::to_string(c.no) + ": " + c.command);
    p.d->iniciarTrabalhoImpressao();
    c.op(*p.d);
    const std::string job = p.d->obterTrabalhoImpressao();
    p.d->restaurarSaidaDispositivo();
    // Only the size matters here, as the contents are checked by the rows above. For case 7 an
    // empty job proves little, since FS q bypasses the buffer (row 8); the check of the printer
    // after the loop covers it.
    EXPECT_EQ(c.bytes, job.size());
  }
  // Nothing of the refused ones went to the printer either.
  EXPECT_TRUE(p.take(0).empty());
}

// Two upper limits: the largest QR text goes out whole, while formatted text is cut at its limit
// instead of being refused.
TEST(EscPosBytes, LongestQrDataAndLongFormattedText) {
  PtyKV410 p;
  p.d->iniciarTrabalhoImpressao();
  p.d->armazenarDadosQRCode(std::string(7089, 'q'));
  const std::string job = p.d->obterTrabalhoImpressao();
  // The 8 header bytes are 1D 28 6B, pL, pH and 31 50 30. The test stops here on a wrong size,
  // before taking the header apart.
  ASSERT_EQ(8u + 7089u, job.size());
  // The announced length counts the three bytes after it: 7089 + 3 = 7092 = 0x1BB4, sent low byte
  // first as B4 1B.
  EXPECT_BYTES(hex("1D 28 6B B4 1B 31 50 30"), kvtest::bytes(job.substr(0, 8)));

  // Empties the job but keeps it as the target, so the formatted text below is collected too.
  p.d->limparTrabalhoImpressao();
  const std::string longo(5000, 'z');
  p.d->imprimirFormatado("%s", longo.c_str());
  // Of the 5000 characters the first 4095 are kept and the rest is dropped.
  EXPECT_EQ(std::string(4095, 'z'), p.d->obterTrabalhoImpressao());
}

// Follows one text through the job: collected, printed, extended, discarded, and finally bypassed
// by direct output.
TEST(EscPosJob, JobBufferHoldsTextUntilPrinted) {
  PtyKV410 p;
  p.d->iniciarTrabalhoImpressao();
  EXPECT_EQ(Tarvik::Printer::Driver::Saida::Trabalho, p.d->saida());
  p.d->imprimirTexto("job text");
  // The text is held back: nothing reaches the printer before imprimirTrabalho.
  EXPECT_TRUE(p.take(0).empty());
  EXPECT_EQ("job text", p.d->obterTrabalhoImpressao());
  EXPECT_TRUE(p.d->imprimirTrabalho());
  EXPECT_BYTES(kvtest::bytes("job text"), p.take(8));
  // Printing the job keeps it and the target.
  EXPECT_EQ("job text", p.d->obterTrabalhoImpressao());
  p.d->imprimirTexto("more");
  // The buffer was not emptied by printing, so new text is appended. Printing again at this point
  // would send the first part a second time; a new job or limparTrabalhoImpressao is needed to
  // avoid that.
  EXPECT_EQ("job textmore", p.d->obterTrabalhoImpressao());
  // Starting a job empties the buffer.
  p.d->iniciarTrabalhoImpressao();
  EXPECT_EQ("", p.d->obterTrabalhoImpressao());
  p.d->restaurarSaidaDispositivo();
  p.d->imprimirTexto("direct");
  EXPECT_BYTES(kvtest::bytes("direct"), p.take(6));
  // Text sent to the device is not copied into the job buffer.
  EXPECT_EQ("", p.d->obterTrabalhoImpressao());
}

// Checks the model's measures and its font table. Font metrics depend on the selected font only,
// character metrics also on the size multipliers.
TEST(DriverState, FontMetricsAndColumns) {
  PtyKV410 p;
  KV410& d = *p.d;
  EXPECT_EQ(4, d.fonte);
  // Font 4 of this model is all zero: no columns rather than a division by zero.
  EXPECT_EQ(0u, d.obterNumeroColunas());
  d.selecionarFonte(0);
  EXPECT_EQ(12, d.obterLarguraFonte());
  EXPECT_EQ(24, d.obterAlturaFonte());
  EXPECT_EQ(42u, d.obterNumeroColunas());  // 512 / 12
  d.selecionarTamanhoCaracter(1, 2);
  // Multipliers count from zero, so (1, 2) means twice the width and three times the height: 12 x
  // 2 = 24 and 24 x 3 = 72.
  EXPECT_EQ(24, d.obterLarguraCaracter());
  EXPECT_EQ(72, d.obterAlturaCaracter());
  d.selecionarFonte(1);
  // The multipliers are still 1 and 2 here, yet the font width is the plain 9 dots.
  EXPECT_EQ(9, d.obterLarguraFonte());
  EXPECT_EQ(17, d.obterAlturaFonte());
  // Reading the table wraps the index round, whereas selecionarFonte refuses one outside it. The
  // two must not be confused: 17 reads font 1 but cannot be selected.
  EXPECT_STREQ("Condensada", d.obterFonte(17).nome);  // i mod 16
  EXPECT_STREQ("Normal", d.obterFonte(-16).nome);
  // Outside the table (-15 would be font 1 taken mod 16) or an empty entry:
  // refused, the font stays 0 and nothing is sent.
  d.selecionarFonte(0);
  // A job collects whatever the refused selections might send, which makes "nothing sent"
  // checkable as an empty text.
  d.iniciarTrabalhoImpressao();
  d.selecionarFonte(-15);
  d.selecionarFonte(2);
  d.selecionarFonte(16);
  EXPECT_EQ("", d.obterTrabalhoImpressao());
  d.restaurarSaidaDispositivo();
  EXPECT_EQ(0, d.fonte);
  EXPECT_EQ(12, d.obterLarguraFonte());
  EXPECT_EQ(180, d.obterResolucao());
  EXPECT_EQ(512u, d.obterLarguraImpressao());
  EXPECT_EQ(0u, d.definirLarguraPapel(576));
  EXPECT_FALSE(d.salvarComoImagem("x.bmp"));
  EXPECT_STREQ("Esc/POS for KV410", d.descricao);
  // These two feeds are the amounts in the cut rows: ESC J 50 is 1B 4A 32 and ESC J 208 is 1B 4A
  // D0.
  EXPECT_EQ(50, d.avancoCorte1);
  EXPECT_EQ(208, d.avancoCorte2);
}

TEST(DriverState, QrStateKeepsValidValuesOnly) {
  PtyKV410 p;
  KV410& d = *p.d;
  using Drv = Tarvik::Printer::Driver;
  EXPECT_EQ(1, d.qrcode.modelo);
  EXPECT_EQ(2u, d.qrcode.tamanhoModulo);
  // Naming the base class calls its own version, which stores the value, instead of the ESC/POS
  // one, which sends a command. Model 0 is stored, then 2 is refused and leaves 0 in place.
  d.Drv::selecionarModeloQRCode(0);
  d.Drv::selecionarModeloQRCode(2);
  // Each setter gets its highest valid value first and an invalid one after it: 15 then 16 here, 3
  // then 4 and -1 for the correction level. A refused value must not replace the stored one.
  d.Drv::selecionarTamanhoModuloQRCode(15);
  d.Drv::selecionarTamanhoModuloQRCode(16);
  d.Drv::selecionarNivelCorrecaoQRCode(3);
  d.Drv::selecionarNivelCorrecaoQRCode(4);
  d.Drv::selecionarNivelCorrecaoQRCode(-1);
  d.Drv::armazenarDadosQRCode("t");
  EXPECT_EQ(0, d.qrcode.modelo);
  EXPECT_EQ(15u, d.qrcode.tamanhoModulo);
  EXPECT_EQ(3, d.qrcode.nivelCorrecao);
  EXPECT_EQ("t", d.qrcode.texto);
  // The ESC/POS QR commands leave the state alone.
  d.iniciarTrabalhoImpressao();
  // These calls use values different from the stored ones (model 1 against 0, "other" against
  // "t"), so a write to the state would be noticed.
  d.selecionarModeloQRCode(1);
  d.armazenarDadosQRCode("other");
  EXPECT_EQ(0, d.qrcode.modelo);
  EXPECT_EQ("t", d.qrcode.texto);
  // avanco is fixed by the constructor.
  ConfiguracaoQRCode q(1, "x", 5, 0);
  EXPECT_EQ(20, q.avanco);
}

// PDF417 as a raster: a feed of scale x row height, the GS v 0 image, the
// same feed; the image read back by zxing is the text, zero bytes included.
TEST(DriverState, Pdf417GoesOutAsARasterBetweenTwoFeeds) {
  PtyKV410 p;
  // The length is given because the text contains a zero byte; built from the literal alone, the
  // string would end after "CF-e".
  const std::string texto("CF-e\0 35 \x01\xFF fim", 15);
  p.d->iniciarTrabalhoImpressao();
  ASSERT_TRUE(p.d->imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(texto, 0, 0, 2, 3)));
  const std::string job = p.d->obterTrabalhoImpressao();
  // 14 is a 3-byte feed, the 8-byte image header and another feed. Stopping here keeps the substr
  // calls and the indexes up to 10 within the job.
  ASSERT_GT(job.size(), 14u);
  // The feed is 2 x 3 = 6 dots, from scale 2 and row height 3.
  EXPECT_EQ(job.substr(0, 3), std::string("\x1BJ\x06"));
  EXPECT_EQ(job.substr(job.size() - 3), std::string("\x1BJ\x06"));
  // The mode byte is zero, so the expected text needs its length of 4 as well.
  ASSERT_EQ(job.substr(3, 4), std::string("\x1Dv0\0", 4));
  kvtest::Raster r;
  // xL and xH count bytes a row, so they are multiplied by 8 to get dots. The casts stop a byte of
  // 0x80 or more from being sign-extended where char is signed.
  r.width = (static_cast<uint8_t>(job[7]) | static_cast<uint8_t>(job[8]) << 8) * 8;
  r.height = static_cast<uint8_t>(job[9]) | static_cast<uint8_t>(job[10]) << 8;
  // The margin restored after the image (GS L 0 0), then the second feed.
  ASSERT_EQ(job.size(), 11u + static_cast<size_t>(r.width / 8) * r.height + 4 + 3);
  EXPECT_EQ(job.substr(job.size() - 7, 4), std::string("\x1DL\0\0", 4));
  // The pixels start after the first feed and the header (3 + 8 = 11) and end before the margin
  // command and the second feed (4 + 3 = 7).
  r.rows.assign(job.begin() + 11, job.end() - 7);
  EXPECT_EQ(kvtest::decode(r, ZXing::BarcodeFormat::PDF417), texto);
  // Refused, with nothing sent: no scale, no row height, or wider than the
  // printable width.
  p.d->iniciarTrabalhoImpressao();
  EXPECT_FALSE(p.d->imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(texto, 0, 0, 0, 3)));
  EXPECT_FALSE(p.d->imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(texto, 0, 0, 2, 0)));
  EXPECT_FALSE(p.d->imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(texto, 0, 0, -1, 3)));
  // 600 digits at scale 3 make a symbol too wide for the paper.
  const Tarvik::Printer::ConfiguracaoPDF417 largo(std::string(600, '7'), 0, 0, 3, 3);
  Raster bruto;
  // Generating the raster works and gives more than 512 dots, which shows that the refusal below
  // comes from the width and not from a failed encoding.
  ASSERT_TRUE(Tarvik::Printer::gerarRasterPDF417(*p.d, largo, bruto));
  ASSERT_GT(bruto.largura, 512u);
  EXPECT_FALSE(p.d->imprimirPDF417(largo));
  // One job spans all four refusals, so this also rules out a feed sent before the request was
  // turned down.
  EXPECT_EQ("", p.d->obterTrabalhoImpressao());
}

}  // namespace
