// The page-mode entries end to end over TCP to the fake printer: the fixed
// page-mode bytes, the text area and its keywords, the logo bands read back
// into the fixture's dots, and the refusals that send nothing.
#include <cstring>
#include <string>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Comum/BandasPagina.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "kv410dll/Tags/Marcacao.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

// The pattern has no simple symmetry, so mirrored, swapped or shifted dots show up. (2,1) is black
// because 17 % 13 = 4; (10,5) has remainder 7 and is black through x == 2 * y.
bool logoPreto(int x, int y) { return (x * 5 + y * 7) % 13 < 5 || x == 2 * y; }

class Pagina : public ::testing::Test {
 protected:
  // Pauses are recorded from before the first connect. TearDown resets the seams while the
  // recorder still exists, as members are destroyed after it.
  void SetUp() override { pausas.install(); }
  void TearDown() override { Seams::reset(); }

  // The first connect identifies the model; the test looks at what follows.
  void conectar(int tipo) { connectAndClear(printer, modelCases()[static_cast<size_t>(tipo)]); }
  // What arrived since the last look, waiting for at least `n` bytes: the
  // entry wrote them in one send before it returned.
  Bytes recebido(size_t n = 1) { return takeSent(printer, n); }
  // Copies the text into a writable buffer with its own terminating zero, because the entry takes
  // a char*. The result is the entry's return code.
  int texto(const std::string& t, int x, int linhas) {
    std::vector<char> v(t.begin(), t.end());
    v.push_back('\0');
    return KV410_setTextPagemode(v.data(), x, linhas);
  }

  PauseRecorder pausas;
  FakePrinter printer;
};

TEST_F(Pagina, ModoPaginaLigaEDesliga) {
  conectar(0);
  EXPECT_EQ(1, KV410_setPagemode());
  // Taking the bytes here keeps the two entries apart; otherwise the next look would return both
  // sends together.
  EXPECT_BYTES(hex("1B 40 1B 4C 1B 74 10"), recebido(7));
  EXPECT_EQ(1, KV410_Disable_PageMode());
  EXPECT_BYTES(hex("0C 1B 40 1B 74 10"), recebido(6));
}

// Only model type 0 has these: 0 and nothing sent for the others.
class PaginaOutroModelo : public Pagina, public ::testing::WithParamInterface<int> {};

TEST_P(PaginaOutroModelo, NadaEnviado) {
  // A valid logo is in place, so the zeros below come from the model and not from a missing file.
  monoFixture(16, 8, logoPreto).write("logo.bmp");
  conectar(GetParam());
  // Makes sure the connect really selected the type under test before its refusals are judged.
  ASSERT_EQ(GetParam(), Type_Printer::GetInstance()->getType());
  char t[] = "A", p[] = "logo.bmp";
  EXPECT_EQ(0, KV410_setPagemode());
  EXPECT_EQ(0, KV410_Disable_PageMode());
  EXPECT_EQ(0, KV410_setTextPagemode(t, 0, 1));
  EXPECT_EQ(0, KV410_LogoBitMapMode(p));
  EXPECT_EQ(0, KV410_PrintHeaderLogo_Text(p, t, 1));
  // One look after the five calls covers them all; asking for 0 bytes means there is no minimum to
  // wait for.
  EXPECT_TRUE(recebido(0).empty());
}

INSTANTIATE_TEST_SUITE_P(Tipos, PaginaOutroModelo, ::testing::Values(1, 2, 3, 4));

// Without a connection an entry with good arguments returns 0. Null arguments still give -99, so
// they are told apart from a failed connection.
TEST_F(Pagina, SemConexaoENulos) {
  printer.setAccepting(false);
  writeEthernetIni(printer.address());
  char t[] = "A", p[] = "logo.bmp";
  EXPECT_EQ(0, KV410_setPagemode());
  EXPECT_EQ(0, KV410_setTextPagemode(t, 0, 1));
  EXPECT_EQ(-99, KV410_setTextPagemode(nullptr, 0, 1));
  EXPECT_EQ(-99, KV410_LogoBitMapMode(nullptr));
  EXPECT_EQ(-99, KV410_PrintHeaderLogo_Text(nullptr, t, 1));
  EXPECT_EQ(-99, KV410_PrintHeaderLogo_Text(p, nullptr, 1));
}

struct CasoTexto {
  int n;
  const char* texto;
  int x, linhas;
  int rc;
  const char* bytes;  // for esperado(); nothing is sent unless rc is 1
  const char* fonte;
};
// GoogleTest calls this to name the parameter in its messages, instead of dumping the bytes of the
// struct.
void PrintTo(const CasoTexto& c, std::ostream* os) { *os << "#" << c.n << " " << c.fonte; }

class PaginaTexto : public Pagina, public ::testing::WithParamInterface<CasoTexto> {};

TEST_P(PaginaTexto, AreaETexto) {
  const CasoTexto& c = GetParam();
  conectar(0);
  EXPECT_EQ(c.rc, texto(c.texto, c.x, c.linhas)) << c.fonte;
  // A refused text must send nothing at all, not even the area command that precedes it.
  const Bytes e = c.rc == 1 ? esperado(c.bytes) : Bytes();
  EXPECT_BYTES(e, recebido(e.size())) << c.fonte;
}

// The area holds x + 13 and 48 x lines, low byte first. So 65522 + 13 = 65535 gives FF FF and 48 x
// 1365 = 65520 gives F0 FF, while 65523 or 1366 lines would pass 65535. For cespl the division
// drops the remainder: 300 / 144 sends 02 and 50 / 144 sends 00.
INSTANTIATE_TEST_SUITE_P(
    Tabela, PaginaTexto,
    ::testing::Values(
        CasoTexto{1, "A\\nB", 0, 1, 1, "1B 57 0D 00 09 00 00 02 30 00 41 0A 42", "worked example"},
        CasoTexto{2, "<b>X</b><B>", 0, 0, 1, "1B 57 0D 00 09 00 00 02 00 00 1B 45 01 58 1B 45 00 '<B>'",
                  "ESC E; case-sensitive"},
        CasoTexto{3, "<s>a</s><c>b</c>", 0, 0, 1,
                  "1B 57 0D 00 09 00 00 02 00 00 1B 2D 01 'a' 1B 2D 00 1B 4D 01 'b' 1B 4D 00", "ESC -, ESC M"},
        CasoTexto{4, "<xl>a</xl><e>b</e><da>T</da><n></n><l></l>", 0, 0, 1,
                  "1B 57 0D 00 09 00 00 02 00 00 1B 21 20 'a' 1B 21 00 1B 21 20 'b' 1B 21 00 1B 21 10 'T' 1B 21 00 "
                  "1B 21 00 0A",
                  "ESC ! modes"},
        CasoTexto{5, "<cespl>300</cespl>x<cespl>50</cespl>", 0, 0, 1,
                  "1B 57 0D 00 09 00 00 02 00 00 1B 33 02 'x' 1B 33 00", "N / 144"},
        CasoTexto{6, "<cespl>1000</cespl>x", 0, 0, -27, "", "four digits"},
        CasoTexto{7, "a<cespl>7", 0, 0, 1, "1B 57 0D 00 09 00 00 02 00 00 'a' 1B 33 00",
                  "value at the end of the text"},
        CasoTexto{8, "<z>\\\xC3\xA7", 0, 0, 1, "1B 57 0D 00 09 00 00 02 00 00 '<z>\\' C3 A7",
                  "unknown keyword, lone backslash, no code conversion"},
        CasoTexto{9, "", 65522, 1365, 1, "1B 57 FF FF 09 00 00 02 F0 FF", "largest x and lines"},
        CasoTexto{10, "", 65523, 1, -1, "", "x + 13 past 16 bits"},
        CasoTexto{11, "", -1, 1, -1, "", "negative x"},
        CasoTexto{12, "", 0, 1366, -1, "", "48 x lines past 16 bits"},
        CasoTexto{13, "", 0, -1, -1, "", "negative lines"}));

TEST_F(Pagina, LogoEmBandas) {
  monoFixture(100, 50, logoPreto).write("logo.bmp");
  conectar(0);
  char p[] = "logo.bmp";
  EXPECT_EQ(1, KV410_LogoBitMapMode(p));
  // A band carries 24 rows, three bytes a column: 100 columns make 300 bytes, plus 17 of commands.
  // Fifty rows need three bands.
  const Bytes b = recebido(3 * (17 + 300));
  LogoLido l = lerBandasPagina(b, 0, false);
  ASSERT_EQ("", l.erro);
  EXPECT_EQ(b.size(), l.fim);  // nothing after the bands: the page is not printed
  // Each band moves down 48 units for its 24 rows of dots.
  EXPECT_EQ((std::vector<long>{0, 48, 96}), l.ys);
  ASSERT_EQ(100, l.w);
  EXPECT_EQ(50, l.h);
  // Three bands cover 72 rows; the 22 below the picture must come out blank.
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(y < 50 && logoPreto(x, y), l.at(x, y)) << x << "," << y;
}

TEST_F(Pagina, LogoComTexto) {
  monoFixture(30, 30, logoPreto).write("logo.bmp");
  conectar(0);
  for (char codepage : {'1', '0'}) {
    // The setting lives in a singleton and outlasts the call, so each turn sets its own value. It
    // decides whether 1B 74 10 follows the final 1B 40.
    MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO = codepage;
    char p[] = "logo.bmp", t[] = "<b>X</b>\xC3\xA7";
    EXPECT_EQ(1, KV410_PrintHeaderLogo_Text(p, t, 2));
    // Opening 7, two bands of 30 columns at 17 + 90, area 10, text 8 and the closing 0C 1B 40. The
    // optional code page bytes come on top, so this is a minimum.
    const Bytes b = recebido(7 + 2 * (17 + 90) + 10 + 8 + 3);
    ASSERT_GT(b.size(), 7u);
    EXPECT_BYTES(hex("1B 40 1B 4C 1B 74 10"), Bytes(b.begin(), b.begin() + 7));
    LogoLido l = lerBandasPagina(b, 7, false);
    ASSERT_EQ("", l.erro);
    EXPECT_EQ((std::vector<long>{0, 48}), l.ys);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(y < 30 && logoPreto(x, y), l.at(x, y)) << x << "," << y;
    const std::string fim = codepage == '1' ? " 0C 1B 40 1B 74 10" : " 0C 1B 40";
    // The text starts to the right of the logo: 30 + 13 = 43 = 2B, and two lines give 96 = 60.
    // Unlike in KV410_setTextPagemode, the two bytes C3 A7 are converted here to the single E7.
    EXPECT_BYTES(esperado("1B 57 2B 00 09 00 00 02 60 00 1B 45 01 'X' 1B 45 00 E7" + fim),
                 Bytes(b.begin() + static_cast<long>(l.fim), b.end()))
        << codepage;
  }
}

TEST_F(Pagina, LogoRecusado) {
  // Good picture data under a refused name; the next file is the reverse, an accepted name without
  // a picture in it.
  monoFixture(8, 8, logoPreto).write("logo.png");
  writeFile("texto.bmp", std::string("not an image"));
  conectar(0);
  const struct {
    const char* path;
    const char* texto;
    int linhas;
    int rc;
  } casos[] = {{"logo.png", "x", 1, -99}, {"falta.bmp", "x", 1, -99}, {"texto.bmp", "x", 1, -99},
               {"texto.bmp", nullptr, 1, -99}, {"logo.bmp", "x", 1366, -1}};
  // Has to exist before the loop: in the row with 1366 lines the logo is good, so the -1 can come
  // from the line count alone.
  monoFixture(8, 8, logoPreto).write("logo.bmp");
  writeFile("ruim.txt", std::string("<cespl>5000</cespl>"));
  for (const auto& c : casos) {
    std::vector<char> p(c.path, c.path + strlen(c.path) + 1);
    if (c.texto) {
      std::vector<char> t(c.texto, c.texto + strlen(c.texto) + 1);
      EXPECT_EQ(c.rc, KV410_PrintHeaderLogo_Text(p.data(), t.data(), c.linhas)) << c.path;
      // The entry without text takes no line count, so the row that is refused for its lines says
      // nothing about it.
      if (c.linhas == 1) {
        EXPECT_EQ(c.rc, KV410_LogoBitMapMode(p.data())) << c.path;
      }
    }
    EXPECT_TRUE(recebido(0).empty()) << c.path;
  }
  char p[] = "logo.bmp", t[] = "<cespl>5000</cespl>";
  // The logo is valid and the error sits in the text, yet nothing may be sent: the text has to be
  // checked before the first band goes out.
  EXPECT_EQ(-27, KV410_PrintHeaderLogo_Text(p, t, 1));
  EXPECT_TRUE(recebido(0).empty());
}

}  // namespace
