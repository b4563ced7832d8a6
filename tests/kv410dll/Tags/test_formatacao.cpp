// Style, alignment, fixed and no-output tags: markup in, bytes out.
#include "Marcacao.h"

using namespace kvtest;

namespace {

class TagFormatacao : public ::testing::TestWithParam<Caso> {};
TEST_P(TagFormatacao, ConverteAMarcacao) { verificar(GetParam()); }

const Caso kFormatacao[] = {
    // Styles: one 3-byte command per keyword, the closing 0x00 included.
    {1, 0, '0', "<b>x</b>", "1B 45 01 'x' 1B 45 00", 1, "ESC E n"},
    {2, 0, '0', "</b>", "1B 45 00", 1, "ESC E 0 without an opening"},
    {3, 0, '0', "<n>a</n>", "1B 21 00 'a' 1B 21 00", 1, "ESC ! 0 for both keywords"},
    {4, 0, '0', "<e><da>x</da></e>", "1B 21 20 1B 21 10 'x' 1B 21 00 1B 21 00", 1, "ESC ! n, no combined mode"},
    {5, 0, '0', "<xl>x</xl>", "1B 21 20 'x' 1B 21 00", 1, "large print is ESC ! 0x20"},
    {6, 0, '0', "<s>u</s>", "1B 2D 01 'u' 1B 2D 00", 1, "ESC - n"},
    {7, 0, '0', "<c>k</c>", "1B 4D 01 'k' 1B 4D 00", 1, "ESC M n, font B"},
    {8, 1, '0', "<c>k</c>", "1B 4D 01 'k' 1B 4D 00", 1, "ESC M n"},
    {9, 2, '0', "<c>k</c>", "1B 4D 01 'k' 1B 4D 00", 1, "ESC M n"},
    {10, 3, '0', "<c>k</c>", "1B 16 01 'k' 1B 16 00", 1, "model type 3 condensed switch ESC 0x16 n"},
    {11, 4, '0', "<c>k</c>", "1B 4D 01 'k' 1B 4D 00", 1, "ESC M n"},
    {12, 0, '0', "<B>x<b >y<bold>", "'<B>x<b >y<bold>'", 1, "keywords are exact and case-sensitive"},
    // Alignment: ESC a n, with a line feed first when the switch is on.
    {13, 0, '0', "<ce>Total</ce>", "1B 61 01 'Total' 0A 1B 61 00", 1, "ESC a 1 / LF ESC a 0"},
    {14, 0, '1', "<ce>Total</ce>", "0A 1B 61 31 'Total' 0A 1B 61 00", 1, "LF ESC a '1' / LF ESC a 0"},
    {15, 0, '1', "<ad>x</ad>", "0A 1B 61 02 'x' 0A 1B 61 00", 1, "LF ESC a 2"},
    {16, 0, '0', "<ad>x</ad>", "1B 61 02 'x' 0A 1B 61 00", 1, "ESC a 2"},
    {17, 3, '1', "</ce></ad>", "0A 1B 61 00 0A 1B 61 00", 1, "closing keywords alone, any model"},
    {18, 0, '0', "<ce>a<ad>b</ad>c</ce>", "1B 61 01 'a' 1B 61 02 'b' 0A 1B 61 00 'c' 0A 1B 61 00", 1,
     "no nesting: every keyword sends its own command"},
    {19, 0, 'A', "<ad>x", "0A 1B 61 02 'x'", 1, "a switch whose low four bits are 1 is on"},
    // Fixed commands.
    {20, 0, '0', "a<l></l>b<l></l><l></l>", "'a' 0A 'b' 0A 0A", 1, "LF"},
    {21, 0, '0', "<l>x<l> </l>", "'<l>x<l> </l>'", 1, "only the whole pair is a keyword"},
    {22, 0, '0', "<tb>12</tb>|</tb>|<tb>", "09 '12|' '|' 09", 1, "HT; the closing keyword sends nothing"},
    {23, 3, '0', "<bmp></bmp><bmp>", "1C 70 01 00 '<bmp>'", 1, "FS p 1 0; \"<bmp>\" alone is text"},
    {24, 0, '0', "<dti></dti><hri></hri>.<dti>", "'.<dti>'", 1, "no output; a half pair is text"},
    {25, 0, '0', "<confgui>ok</confgui>", "'ok'", 1, "no output"},
    {26, 0, '0', "<a>x</a><bm></bm><bm>", "'x<bm>'", 1, "no output; \"<bm>\" alone is text"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, TagFormatacao, ::testing::ValuesIn(kFormatacao));

// The switch is read where the scan meets <ce>, <ad> or <tc>, and the alignment
// tags follow the configuration of that moment.
TEST(TagAlinhamento, SeguemAConfiguracaoDoMomento) {
  usarModelo(0);
  ImprimeTexto it;
  cfg().ENTER_ALINHAMENTO = '1';
  ProtocolTagGeneric::skipline = false;
  EXPECT_BYTES(esperado("0A 1B 61 31 'a'"), converter(it, "<ce>a").bytes);
  cfg().ENTER_ALINHAMENTO = '0';
  EXPECT_BYTES(esperado("1B 61 02 'a'"), converter(it, "<ad>a").bytes);
  EXPECT_FALSE(ProtocolTagGeneric::skipline);
}

// The condensed tag asks for the model at every call.
TEST(TagCondensado, SegueOModeloAtual) {
  usarModelo(3);
  EXPECT_BYTES(esperado("1B 16 01"), converter("<c>").bytes);
  usarModelo(1);
  EXPECT_BYTES(esperado("1B 4D 01"), converter("<c>").bytes);
}

}  // namespace
