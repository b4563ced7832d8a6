// Spacing, feed, margin, cutter and drawer tags: markup in, bytes out, and
// the refusals that end a print.
#include <memory>

#include "Marcacao.h"

using namespace kvtest;

namespace {

class TagComandos : public ::testing::TestWithParam<Caso> {};
TEST_P(TagComandos, ConverteAMarcacao) { verificar(GetParam()); }

const Caso kComandos[] = {
    // Line spacing ESC 3 n; halved on model types 1 and 2.
    {1, 0, '0', "<cespl>30</cespl>x", "1B 33 1E 'x'", 1, "ESC 3 n"},
    {2, 3, '0', "<cespl>30</cespl>", "1B 33 1E", 1, "ESC 3 n"},
    {3, 4, '0', "<cespl>30</cespl>", "1B 33 1E", 1, "ESC 3 n"},
    {4, 1, '0', "<cespl>30</cespl>", "1B 33 0F", 1, "ESC 3 n/2"},
    {5, 2, '0', "<cespl>30</cespl>", "1B 33 0F", 1, "ESC 3 n/2"},
    {6, 1, '0', "<cespl>1</cespl>", "1B 33 00", 1, "ESC 3 n/2, remainder dropped"},
    {7, 0, '0', "<cespl>020</cespl>", "1B 33 14", 1, "decimal with leading zero"},
    {8, 0, '0', "<cespl>0</cespl>", "", -99, "range 1..255"},
    {9, 0, '0', "<cespl>256</cespl>", "", -99, "range 1..255"},
    {10, 0, '0', "<cespl>-5</cespl>", "", -99, "range 1..255"},
    {11, 0, '0', "<cespl>10", "", -99, "no closing keyword"},
    // Feed ESC J n, the count taken modulo 256.
    {12, 0, '0', "<slm>300</slm>", "", -99, "past 255: refused, not taken mod 256"},
    {13, 0, '0', "<slm>-1</slm>", "", -99, "negative: refused, not 255"},
    {14, 0, '0', "<slm>256</slm>", "", -99, "range 1..255"},
    {15, 0, '0', "<slm>99999999999</slm>", "", -99, "range 1..255, whatever long is"},
    {60, 0, '0', "<slm>255</slm>", "1B 4A FF", 1, "ESC J n, the largest"},
    {61, 0, '0', "<slm>1</slm>", "1B 4A 01", 1, "ESC J n, the smallest"},
    {16, 0, '0', "<slm>0</slm>", "", -99, "0 refused"},
    {17, 0, '0', "<slm>abc</slm>", "", -99, "no digits read as 0"},
    // Spaces, and one 0x00 for the closing keyword.
    {18, 0, '0', "<sp>3</sp>", "20 20 20 00", 1, "N spaces"},
    {19, 0, '0', "<sp>3</sp>ab<sp>10</sp>", "20 20 20 00 'ab' 10*20 00", 1, "each tag reads its own count"},
    {20, 0, '0', "<sp>-2</sp>", "00", 1, "negative: nothing for the opening keyword"},
    {21, 0, '0', "<sp>0</sp>", "", -99, "0 refused"},
    {22, 0, '0', "<sp>25000</sp>", "", -99, "spaces and their 0x00 must fit the 25,000-byte buffer"},
    // Runs of 0x1E.
    {23, 0, '0', "<sn>3</sn>", "1E 1E 1E", 1, "N bytes 0x1E"},
    {24, 0, '0', "<sn>2x</sn>", "1E 1E", 1, "the argument is consumed whole"},
    {25, 0, '0', "<sn>-1</sn>", "", 1, "negative: nothing"},
    {26, 0, '0', "<sn>abc</sn>", "", -99, "no digits"},
    {27, 0, '0', "<sn>25001</sn>", "", -99, "more than the 25,000-byte buffer"},
    {28, 0, '0', "<sn>3", "", -99, "no closing keyword"},
    // Line feeds ESC d n.
    {29, 0, '0', "<sl>5</sl>", "1B 64 05", 1, "ESC d n"},
    {30, 0, '0', "<sl>  5</sl>", "1B 64 05", 1, "leading blanks"},
    {31, 0, '0', "<sl>255</sl>", "1B 64 FF", 1, "ESC d n"},
    {32, 0, '0', "<sl>000000001</sl>", "1B 64 01", 1, "nine characters fit the window"},
    {33, 0, '0', "<sl>0000000001</sl>", "", -99, "ten characters do not"},
    {34, 0, '0', "<sl>256</sl>", "", -99, "range 1..255"},
    {35, 0, '0', "<sl>0</sl>", "", -99, "range 1..255"},
    {36, 0, '0', "<sl>-5</sl>", "", -99, "range 1..255"},
    {37, 0, '0', "<sl>5", "", -99, "no closing keyword"},
    // Margins GS L / GS W.
    {38, 0, '0', "<mg>2|3</mg>", "1D 4C 18 00 1D 57 C4 01", 1, "GS L 24, GS W 452"},
    {39, 0, '0', "<mg>2;3</mg>", "1D 4C 18 00 1D 57 C4 01", 1, "';' separates as '|' does"},
    {40, 0, '1', "<mg>2|3</mg>", "0A 1D 4C 18 00 1D 57 C4 01", 1, "LF first with the switch on"},
    {41, 0, '0', "<mg>40|5</mg>", "", -99, "width -28: no printing width left"},
    {62, 0, '0', "<mg>50|50</mg>", "", -99, "width -688"},
    {63, 0, '0', "<mg>21|21</mg>", "1D 4C FC 00 1D 57 08 00", 1, "width 8, the narrowest left"},
    {64, 0, '0', "<mg>21|22</mg>", "", -99, "width -4"},
    {65, 0, '0', "<mg>-5|3</mg>", "", -99, "a negative margin"},
    {66, 0, '0', "<mg>5|-3</mg>", "", -99, "a negative margin"},
    {42, 0, '0', "<mg>0|0|0|5|3</mg>", "1D 4C 3C 00 1D 57 A0 01", 1, "a 0 field joins the next one"},
    {43, 0, '0', "<mg>5|0</mg>", "", -99, "last field 0"},
    {44, 0, '0', "<mg>5|</mg>", "", -99, "last field empty"},
    {45, 0, '0', "<mg>a|5</mg>", "", -99, "nothing before the last number stored"},
    {46, 0, '0', "<mg>5</mg>", "", -99, "one margin alone is refused"},
    {47, 0, '0', "<mg>1|2|3</mg>", "", -99, "a third number is refused"},
    {48, 0, '0', "<mg>12345|1</mg>", "", -99, "a field longer than 4 characters is refused"},
    {49, 0, '0', "<mg>0|0|0|0|5|3</mg>", "", -99, "zeros joined past 4 characters are refused"},
    // Cuts: ESC @ then GS V; the closing keyword restores code table 16.
    {50, 0, '0', "<gui>T</gui>", "1B 40 1D 56 43 00 00 00", 1, "total cut GS V 67"},
    {51, 2, '0', "<gui>t</gui>", "1B 40 1D 56 43 00 00 00", 1, "total cut, lower case"},
    {52, 0, '0', "<gui>X</gui>", "8*00 'X'", 1, "invalid: eight 0x00 and the text"},
    {53, 0, '0', "<gui> </gui>", "8*00 ' '", 1, "invalid"},
    {54, 0, '0', "<gui>T </gui>", "8*00 'T '", 1, "invalid"},
    {55, 0, '0', "ab<gui>", "'ab' 8*00", 1, "at the end of the text: invalid"},
    // Drawer ESC p 0 150 255, consuming the character after the pair.
    {56, 0, '0', "<g></g>A", "1B 70 00 96 FF", 1, "ESC p 0 150 255"},
    {57, 3, '0', "<g></g>\nB", "1B 70 00 96 FF 'B'", 1, "the line feed after it is consumed"},
    {58, 0, '0', "x<g></g>", "'x' 1B 70 00 96 FF", 1, "at the end of the text"},
    {59, 0, '0', "<g>x</g><g>", "'<g>x</g><g>'", 1, "only the pair is a keyword"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, TagComandos, ::testing::ValuesIn(kComandos));

TEST(TagEspacos, CabemNoBuffer) {
  usarModelo(0);
  Conversao r = converter("<sp>24999</sp>");
  ASSERT_EQ(1, r.rc);
  ASSERT_EQ(25000u, r.bytes.size());
  EXPECT_EQ(Bytes(24999, 0x20), Bytes(r.bytes.begin(), r.bytes.end() - 1));
  EXPECT_EQ(0, r.bytes.back());
}

TEST(TagRepeticao, CabeNoBuffer) {
  usarModelo(0);
  Conversao r = converter("<sn>25000</sn>");
  ASSERT_EQ(1, r.rc);
  EXPECT_EQ(Bytes(25000, 0x1E), r.bytes);
}

// The window of 256 positions in which the closing keyword must begin.
TEST(TagAvanco, FechamentoDentroDaJanela) {
  usarModelo(0);
  std::string arg255 = "5" + std::string(254, ' ');
  Conversao r = converter("<slm>" + arg255 + "</slm>z");
  ASSERT_EQ(1, r.rc);
  EXPECT_BYTES(esperado("1B 4A 05 'z'"), r.bytes);
  EXPECT_EQ(-99, converter("<slm>" + arg255 + " </slm>").rc);
  EXPECT_EQ(-99, converter("<sp>" + arg255 + " </sp>").rc);
  EXPECT_EQ(-99, converter("<mg>1|1" + std::string(254, ' ') + "</mg>").rc);
}

TEST(TagCorte, FechamentoSegueACodepage) {
  usarModelo(0);
  ImprimeTexto it;
  cfg().CODEPAGE_AUTOMATICO = '1';
  EXPECT_BYTES(esperado("1B 40 1D 56 42 00 00 00 1B 74 10"), converter(it, "<gui></gui>").bytes);
  EXPECT_BYTES(esperado("1B 74 10"), converter(it, "</gui>").bytes);
  cfg().CODEPAGE_AUTOMATICO = '0';
  EXPECT_BYTES(esperado("1B 40 1D 56 42 00 00 00"), converter(it, "<gui></gui>").bytes);
}

// Before any <ce>, <ad> or <tc> of the process the switch is on, whatever the
// configuration says.
TEST(TagMargem, PrimeiraDoProcessoTemAvanco) {
  usarModelo(0);
  ImprimeTexto it;
  cfg().ENTER_ALINHAMENTO = '0';
  EXPECT_BYTES(esperado("0A 1D 4C 18 00 1D 57 C4 01"), converter(it, "<mg>2|3</mg>").bytes);
}

// A tag with an argument at the very end of a buffer, nothing readable past
// its terminator: refused (or, for the cutter, sent as the invalid form)
// without reading past the text. ASan would catch a read past it.
TEST(TagFimDoTexto, NaoLeAlemDoTerminador) {
  usarModelo(0);
  const struct {
    const char* markup;
    int rc;
  } casos[] = {{"<sp>5", -99},  {"<sn>3", -99},    {"<slm>2", -99}, {"<mg>1|2", -99}, {"<sl>3", -99},
               {"<cespl>4", -99}, {"<tc>", -99},    {"<tc>-", -99},  {"<gui>", 1},     {"<gui>T", 1}};
  for (const auto& c : casos) {
    const size_t n = strlen(c.markup);
    std::unique_ptr<char[]> exato(new char[n + 1]);
    memcpy(exato.get(), c.markup, n + 1);
    ImprimeTexto it;
    std::string out;
    EXPECT_EQ(c.rc, it.converterTexto(exato.get(), static_cast<int>(n), &out)) << c.markup;
  }
}

// A refusal anywhere stops the scan; the tag works again on the next text.
TEST(TagRecusa, NaoDeixaEstado) {
  usarModelo(0);
  ImprimeTexto it;
  std::string out;
  char ruim[] = "antes<sp>0</sp>depois";
  EXPECT_EQ(-99, it.converterTexto(ruim, static_cast<int>(strlen(ruim)), &out));
  char bom[] = "<sp>1</sp>";
  out.clear();
  EXPECT_EQ(1, it.converterTexto(bom, static_cast<int>(strlen(bom)), &out));
  EXPECT_EQ(std::string(" \0", 2), out);
}

}  // namespace
