// The receipt header tag and its inline keywords: markup in, bytes out, for
// each model type and each source of the header text.
#include <cstring>
#include <sys/stat.h>
#include <string>

#include "Marcacao.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"
#include "kv410dll/Comum/BandasPagina.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

// The text area without a logo: ESC W at x = 1 + 13, y = 9, width 512, height d.
std::string area(int d) {
  char b[64];
  snprintf(b, sizeof b, "1B 57 0E 00 09 00 00 02 %02X %02X ", d & 0xFF, d >> 8);
  return b;
}

struct CasoCabecalho {
  int n;
  int tipo;
  const char* cabecalho;  // CABECALHO
  const char* altura;     // ALTURA_CABECALHO
  char codepage;          // CODEPAGE_AUTOMATICO
  const char* markup;
  std::string bytes;
  int rc;
  const char* fonte;
};

std::ostream& operator<<(std::ostream& os, const CasoCabecalho& c) {
  return os << "#" << c.n << " type " << c.tipo << " [" << legivel(c.cabecalho) << "] [" << legivel(c.markup)
            << "] (" << c.fonte << ")";
}
void PrintTo(const CasoCabecalho& c, std::ostream* os) { *os << "#" << c.n; }

void configurar(const char* cabecalho, const char* altura, char codepage) {
  CFG& c = cfg();
  memset(c.CABECALHO, 0, sizeof c.CABECALHO);
  memcpy(c.CABECALHO, cabecalho, strnlen(cabecalho, sizeof c.CABECALHO));
  memset(c.ALTURA_CABECALHO, 0, sizeof c.ALTURA_CABECALHO);
  memcpy(c.ALTURA_CABECALHO, altura, strnlen(altura, sizeof c.ALTURA_CABECALHO));
  c.CODEPAGE_AUTOMATICO = codepage;
  c.ENTERAUTOMATICO = '0';
}

class TagCabecalho : public ::testing::TestWithParam<CasoCabecalho> {};

TEST_P(TagCabecalho, ImprimeOCabecalho) {
  const CasoCabecalho& c = GetParam();
  usarModelo(c.tipo);
  ImprimeTexto it;
  configurar(c.cabecalho, c.altura, c.codepage);
  Conversao r = converter(it, c.markup);
  ASSERT_EQ(c.rc, r.rc) << c;
  if (c.rc == 1) {
    EXPECT_BYTES(esperado(c.bytes), r.bytes) << c;
  }
}

const CasoCabecalho kCabecalhos[] = {
    // Text area heights: (ALTURA_CABECALHO + 1) x 24 / 12 / 1 by model.
    {1, 0, "ABCD", "0", '0', "<cabecalho></cabecalho>", area(0x18) + "'ABCD' 0C 1B 40", 1, "worked example"},
    {2, 0, "ABCD", "4", '0', "<cabecalho></cabecalho>", area(120) + "'ABCD' 0C 1B 40", 1, "5 x 24"},
    {3, 4, "ABCD", "4", '0', "<cabecalho></cabecalho>", area(120) + "'ABCD' 0C 1B 40", 1, "5 x 24"},
    {4, 3, "ABCD", "4", '0', "<cabecalho></cabecalho>", area(120) + "'ABCD' 0C 1B 40", 1, "5 x 24"},
    {5, 2, "ABCD", "4", '0', "<cabecalho></cabecalho>", area(60) + "'ABCD' 0C 1B 40", 1, "5 x 12"},
    {6, 1, "ABCD", "4", '0', "<cabecalho></cabecalho>", "'ABCD'", 1, "plain text on type 1"},
    // The code page of the model after the reset.
    {7, 0, "A", "0", '1', "<cabecalho></cabecalho>", area(24) + "'A' 0C 1B 40 1B 74 10", 1, "ESC t 16"},
    {8, 4, "A", "0", '1', "<cabecalho></cabecalho>", area(24) + "'A' 0C 1B 40 1B 74 10", 1, "ESC t 16"},
    {9, 3, "A", "0", '1', "<cabecalho></cabecalho>", area(24) + "'A' 0C 1B 40 1B 74 08", 1, "ESC t 8"},
    {10, 2, "A", "0", '1', "<cabecalho></cabecalho>", area(12) + "'A' 0C 1B 40 1B 74 07", 1, "ESC t 7"},
    {11, 1, "A", "0", '1', "<cabecalho></cabecalho>", "'A'", 1, "no code page on type 1"},
    // Sources: NULL, the tag's content, the rest of the markup.
    {12, 0, "NULL", "0", '0', "<cabecalho>xy</cabecalho>z", "00 00 00 00 'xy' 'z'", 1, "NULL: four zero bytes"},
    {13, 0, "ABCD", "0", '0', "<cabecalho>XYZ</cabecalho>q", area(24) + "'XYZ' 0C 1B 40 'q'", 1,
     "content replaces the text, 14 consumed"},
    {14, 0, "", "0", '0', "<cabecalho></cabecalho>", area(24) + "0C 1B 40", 1, "empty header: empty area"},
    {15, 0, "ABCD", "0", '0', "<cabecalho>abc", "", -99, "no closing keyword"},
    {16, 0, "ABCD", "0", '0', "a</cabecalho>b", "'ab'", 1, "closing keyword alone sends nothing"},
    // Inline keywords through the header's walk.
    {17, 0, "<b>x</b>", "0", '0', "<cabecalho></cabecalho>", area(24) + "1B 45 01 'x' 1B 45 00 0C 1B 40", 1,
     "ESC E"},
    {18, 1, "<b>X</b>", "0", '0', "<cabecalho></cabecalho>", "'X'", 1, "type 1: the plain text alone"},
    {19, 0, "A\\nB", "0", '0', "<cabecalho></cabecalho>", area(24) + "'A' 0A 'B' 0C 1B 40", 1, "\\n is LF"},
    {20, 1, "A\\nB<l></l>", "0", '0', "<cabecalho></cabecalho>", "'A' 0A 'B'", 1, "type 1 keeps \\n, drops <l></l>"},
    {21, 0, "A\\", "0", '0', "<cabecalho></cabecalho>", area(24) + "'A\\' 0C 1B 40", 1, "lone backslash"},
    {22, 3, "<c>x</c>", "0", '0', "<cabecalho></cabecalho>", area(24) + "1B 16 01 'x' 1B 16 00 0C 1B 40", 1,
     "condensed on type 3"},
    {23, 0, "<c>x</c>", "0", '0', "<cabecalho></cabecalho>", area(24) + "1B 4D 01 'x' 1B 4D 00 0C 1B 40", 1,
     "ESC M elsewhere"},
    {24, 0, "<cespl>50</cespl>A", "0", '0', "<cabecalho></cabecalho>", area(24) + "1B 33 00 'A' 0C 1B 40", 1,
     "N / 144"},
    {25, 0, "<cespl>1000</cespl>A", "0", '0', "<cabecalho></cabecalho>", "", -27, "four digits refuse the header"},
    {26, 0, "AB<cespl>300", "0", '0', "<cabecalho></cabecalho>", area(24) + "'AB' 1B 33 02 0C 1B 40", 1,
     "value at the end of the text ends the walk"},
    {27, 0, "AB<cespl>3000", "0", '0', "<cabecalho></cabecalho>", "", -27, "over-long value at the end"},
    {28, 0, "<z><l>", "0", '0', "<cabecalho></cabecalho>", area(24) + "'<z><l>' 0C 1B 40", 1, "not keywords"},
    // ALTURA_CABECALHO within its four characters, the 16-bit field never wrapped.
    {29, 0, "A", "abc", '0', "<cabecalho></cabecalho>", area(24) + "'A' 0C 1B 40", 1, "not numeric reads as 0"},
    {30, 0, "A", "2729", '0', "<cabecalho></cabecalho>", area(65520) + "'A' 0C 1B 40", 1, "largest height"},
    {31, 0, "A", "2730", '0', "<cabecalho></cabecalho>", "", -99, "65,544 would wrap"},
    {32, 0, "A", "-2", '0', "<cabecalho></cabecalho>", "", -99, "negative height"},
    {33, 2, "A", "-1", '0', "<cabecalho></cabecalho>", area(0) + "'A' 0C 1B 40", 1, "-1 gives 0"},
    // Logo element refusals that need no file.
    {34, 0, "<logo>a.bmp", "0", '0', "<cabecalho></cabecalho>", "", -99, "no </logo>"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, TagCabecalho, ::testing::ValuesIn(kCabecalhos));

// The fiscal receipt's header is used once; the next header is the
// configured one, and the receipt's text is cleared.
TEST(TagCabecalhoXml, UsadoUmaVez) {
  usarModelo(0);
  ImprimeTexto it;
  configurar("CFG", "0", '0');
  strcpy(Cabecalho::cabecalho_xml, "<b>RX</b>");
  Cabecalho::ImpXml = true;
  Conversao r = converter(it, "<cabecalho></cabecalho>|<cabecalho></cabecalho>");
  ASSERT_EQ(1, r.rc);
  EXPECT_BYTES(esperado(area(24) + "1B 45 01 'RX' 1B 45 00 0C 1B 40 '|' " + area(24) + "'CFG' 0C 1B 40"), r.bytes);
  EXPECT_FALSE(Cabecalho::ImpXml);
  EXPECT_EQ(std::string(Cabecalho::TAM_CABECALHO_XML, '\0'),
            std::string(Cabecalho::cabecalho_xml, Cabecalho::TAM_CABECALHO_XML));
}

// A receipt's text fills its 500 bytes without a terminator: 499 count.
TEST(TagCabecalhoXml, QuatrocentosENoventaENove) {
  usarModelo(0);
  ImprimeTexto it;
  configurar("CFG", "0", '0');
  memset(Cabecalho::cabecalho_xml, 'r', Cabecalho::TAM_CABECALHO_XML);
  Cabecalho::ImpXml = true;
  Conversao r = converter(it, "<cabecalho></cabecalho>");
  ASSERT_EQ(1, r.rc);
  EXPECT_BYTES(esperado(area(24) + "499*72 0C 1B 40"), r.bytes);
}

// Building an interpreter clears the receipt's text but leaves the flag.
TEST(TagCabecalhoXml, ConstrutorLimpaOTexto) {
  strcpy(Cabecalho::cabecalho_xml, "X");
  Cabecalho::ImpXml = true;
  usarModelo(0);
  ImprimeTexto it;
  configurar("CFG", "0", '0');
  EXPECT_BYTES(esperado(area(24) + "0C 1B 40"), converter(it, "<cabecalho></cabecalho>").bytes);
  EXPECT_FALSE(Cabecalho::ImpXml);
}

// CABECALHO fills its 1,000 characters: all of them print, on every model
// type, and a content far past the 25,000-byte buffer prints whole too.
TEST(TagCabecalhoTamanho, TextosLongosInteiros) {
  for (int tipo : {0, 1}) {
    usarModelo(tipo);
    ImprimeTexto it;
    configurar("", "0", '0');
    memset(cfg().CABECALHO, 'k', sizeof cfg().CABECALHO);
    Conversao r = converter(it, "<cabecalho></cabecalho>");
    ASSERT_EQ(1, r.rc);
    EXPECT_BYTES(esperado(tipo == 1 ? "1000*6B" : area(24) + "1000*6B 0C 1B 40"), r.bytes) << tipo;

    const std::string longo(30000, 'y');
    r = converter(it, "<cabecalho>" + longo + "</cabecalho>!");
    ASSERT_EQ(1, r.rc);
    EXPECT_BYTES(esperado(tipo == 1 ? "30000*79 '!'" : area(24) + "30000*79 0C 1B 40 '!'"), r.bytes) << tipo;
  }
}

// The header is folded from UTF-8 once; a header already in the printer's
// single-byte code stays as it is.
TEST(TagCabecalhoCodigo, DobraUmaVez) {
  usarModelo(0);
  ImprimeTexto it;
  configurar("S\xC3\x83O", "0", '0');
  EXPECT_BYTES(esperado(area(24) + "'S' C3 'O' 0C 1B 40"), converter(it, "<cabecalho></cabecalho>").bytes);
  configurar("S\xC3O", "0", '0');
  EXPECT_BYTES(esperado(area(24) + "'S' C3 'O' 0C 1B 40"), converter(it, "<cabecalho></cabecalho>").bytes);
}

// The logo in page mode: the bands read back into dots match the
// black-and-white fixture, band by band, then the text area beside the logo.
bool logoPreto(int x, int y) { return (x * 7 + y * 3) % 11 < 4 || x == y; }

struct CasoLogo {
  int tipo;
  const char* codigo;  // ESC t n of the model
  int passo;           // y of each band
  bool lf;             // LF after each band
  int fator;           // text area height factor
  int porLinha;        // text area height unit
};
void PrintTo(const CasoLogo& c, std::ostream* os) { *os << "type " << c.tipo; }

class TagCabecalhoLogo : public ::testing::TestWithParam<CasoLogo> {};

TEST_P(TagCabecalhoLogo, BandasEAreaDeTexto) {
  const CasoLogo& c = GetParam();
  monoFixture(100, 50, logoPreto).write("logo.bmp");
  usarModelo(c.tipo);
  ImprimeTexto it;
  configurar("<logo>logo.bmp</logo><b>T</b>", "0", '0');
  Conversao r = converter(it, "<cabecalho></cabecalho>");
  ASSERT_EQ(1, r.rc);
  const Bytes inicio = esperado(std::string("1B 40 1B 4C 1B 74 ") + c.codigo);
  ASSERT_GT(r.bytes.size(), inicio.size());
  EXPECT_BYTES(inicio, Bytes(r.bytes.begin(), r.bytes.begin() + 7));
  LogoLido l = lerBandasPagina(r.bytes, 7, c.lf);
  ASSERT_EQ("", l.erro);
  EXPECT_EQ(100, l.w);
  EXPECT_EQ(50, l.h);
  ASSERT_EQ((std::vector<long>{0, c.passo, 2 * c.passo}), l.ys);
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(y < 50 && logoPreto(x, y), l.at(x, y)) << x << "," << y;
  char area[64];
  const int d = c.porLinha * c.fator;  // (ALTURA_CABECALHO 0 + 1) rows
  snprintf(area, sizeof area, "1B 57 71 00 09 00 00 02 %02X %02X", d & 0xFF, d >> 8);
  EXPECT_BYTES(esperado(std::string(area) + " 1B 45 01 'T' 1B 45 00 0C 1B 40"),
               Bytes(r.bytes.begin() + static_cast<long>(l.fim), r.bytes.end()));
}

INSTANTIATE_TEST_SUITE_P(Tabela, TagCabecalhoLogo,
                         ::testing::Values(CasoLogo{0, "10", 48, false, 2, 24}, CasoLogo{4, "10", 48, false, 2, 24},
                                           CasoLogo{3, "08", 24, true, 1, 24}, CasoLogo{2, "07", 24, true, 1, 12}));

// Model type 1 prints the text alone but still checks the logo.
TEST(TagCabecalhoLogo, Tipo1SoTexto) {
  monoFixture(30, 30, logoPreto).write("logo.bmp");
  usarModelo(1);
  ImprimeTexto it;
  configurar("<logo>logo.bmp</logo>A\\nB", "0", '0');
  EXPECT_BYTES(esperado("'A' 0A 'B'"), converter(it, "<cabecalho></cabecalho>").bytes);
  configurar("<logo>falta.bmp</logo>A", "0", '0');
  EXPECT_EQ(-99, converter(it, "<cabecalho></cabecalho>").rc);
}

// Logo refusals, each ending the print with its code.
TEST(TagCabecalhoLogo, Recusas) {
  usarModelo(0);
  writeFile("texto.bmp", std::string("not an image"));
  monoFixture(8, 8, logoPreto).write("logo.png");
  const struct {
    std::string cabecalho;
    int rc;
  } casos[] = {
      {"<logo>logo.png</logo>x", -99},                          // no ".bmp" in the path
      {"<logo>falta.bmp</logo>x", -99},                         // no such file
      {"<logo>texto.bmp</logo>x", -99},                         // not a BMP
      {"<logo>.</logo>x", -99},                                 // a directory
      {"<logo>" + std::string(297, 'a') + ".bmp</logo>x", -99},  // 301 characters
      {"<logo>logo.bmp", -99},                                  // no </logo>
  };
  for (const auto& c : casos) {
    ImprimeTexto it;
    configurar(c.cabecalho.c_str(), "0", '0');
    EXPECT_EQ(c.rc, converter(it, "<cabecalho></cabecalho>").rc) << c.cabecalho;
  }
  // 300 characters are taken (and the file is then looked for).
  const std::string pasta = std::string(150, 'd');
  mkdir(pasta.c_str(), 0755);
  const std::string trezentos = pasta + "/" + std::string(145, 'a') + ".bmp";
  ASSERT_EQ(300u, trezentos.size());
  monoFixture(8, 8, logoPreto).write(trezentos);
  ImprimeTexto it;
  configurar(("<logo>" + trezentos + "</logo>x").c_str(), "0", '0');
  EXPECT_EQ(1, converter(it, "<cabecalho></cabecalho>").rc);
}

}  // namespace
