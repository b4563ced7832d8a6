// Drawing into the slip bitmap without a printer: where print_character puts
// a glyph and what it refuses, text lines and their flags (cut at a blank,
// right-aligned, fill), control bytes, and the glyph table itself: blank top
// row, distinct letters and digits, and marked accented capitals.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Cheque/ChequeDesenho.h"
#include "Cheque/Fonte.h"
#include "Latin1.h"

using kvtest::latin1;

namespace {

class Bitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(bitmap, 0, sizeof bitmap);
    Imagem = bitmap;
    LeftMargin = 0;
  }
  void TearDown() override { Imagem = nullptr; }
  bool at(int x, int y) const { return (bitmap[(y / 8) * 512 + x] & (0x80 >> (y % 8))) != 0; }
  size_t tinta() const {
    size_t n = 0;
    for (int x = 0; x < 512; ++x)
      for (int y = 0; y < 232; ++y) n += at(x, y);
    return n;
  }
  // The cell at column x whose glyph rows are y + 1 .. y + 7, as glyph bytes.
  std::vector<uint8_t> celula(int x, int y) const {
    std::vector<uint8_t> c(5, 0);
    for (int i = 0; i < 5; ++i)
      for (int r = 0; r < 7; ++r)
        if (at(x + i, y + 1 + r)) c[i] |= static_cast<uint8_t>(0x40 >> r);
    return c;
  }
  static std::vector<uint8_t> glifo(unsigned char ch) { return {Fonte + (ch - 32) * 5, Fonte + (ch - 32) * 5 + 5}; }
  // The first column with ink in rows y..y+7, or -1.
  int primeiraColuna(int y) const {
    for (int x = 0; x < 512; ++x)
      for (int r = y; r < y + 8; ++r)
        if (at(x, r)) return x;
    return -1;
  }
  // The dots of the glyphs of text.
  static size_t tintaDe(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
      for (uint8_t b : glifo(c)) n += static_cast<size_t>(__builtin_popcount(b));
    return n;
  }
  // The cells from column x read as text.
  bool celulas(int x, int y, const std::string& text) const {
    for (size_t i = 0; i < text.size(); ++i)
      if (celula(x + 6 * static_cast<int>(i), y) != glifo(static_cast<unsigned char>(text[i]))) return false;
    return true;
  }
  unsigned char bitmap[BANDAS_CHEQUE * COLUNAS_CHEQUE];
};

TEST_F(Bitmap, CaractereEmQualquerLinha) {
  // Row 0 of a band and rows that straddle two bands land the same way.
  for (int y : {8, 13, 15, 100, 215}) {
    std::memset(bitmap, 0, sizeof bitmap);
    ASSERT_EQ(1, print_character(10, static_cast<short>(y), 'A')) << y;
    EXPECT_EQ(glifo('A'), celula(10, y)) << y;
    for (int x = 0; x < 512; ++x) EXPECT_FALSE(at(x, y)) << "the cell's top row is blank, " << y;
  }
}

TEST_F(Bitmap, LimitesDoCaractere) {
  const struct {
    int x, y;
    unsigned char ch;
    int r;
  } casos[] = {{1, 1, 'M', 1},   {506, 215, 'M', 1}, {0, 10, 'M', 0},  {507, 10, 'M', 0},
               {10, 0, 'M', 0},  {10, 216, 'M', 0},  {-5, 10, 'M', 0}, {10, 10, 31, 0},
               {10, 10, 0, 0},   {10, 10, 255, 1}};
  for (const auto& c : casos) {
    std::memset(bitmap, 0, sizeof bitmap);
    EXPECT_EQ(c.r, print_character(static_cast<short>(c.x), static_cast<short>(c.y), c.ch)) << c.x << "," << c.y;
    if (c.r == 0) {
      EXPECT_EQ(0u, tinta()) << c.x << "," << c.y;
    }
  }
  // The bottom row's glyph ends in band 27, above the band the slip never prints.
  print_character(506, 215, 'M');
  EXPECT_EQ(glifo('M'), celula(506, 215));
}

TEST_F(Bitmap, GlifosSaoSomados) {
  print_character(20, 20, 'O');
  print_character(20, 20, 'I');
  std::vector<uint8_t> esperado(5);
  for (int i = 0; i < 5; ++i) esperado[i] = glifo('O')[i] | glifo('I')[i];
  EXPECT_EQ(esperado, celula(20, 20));
}

TEST_F(Bitmap, LinhaDeTexto) {
  // x 500 with no margin: column (36000 + 6485) / 254 = 167; row 216 - (400 * 695 / 10 - 2202) / 254 = 0.
  const int x0 = (500 * 72 + 6485) / 254, y0 = 216 - (400 * 695 / 10 - 2202) / 254;
  print(500, 400, 0, 1, 0, "%s", "  AB\x01" "C");
  // Leading blanks skipped; a byte below 32 draws nothing but takes its cell.
  EXPECT_EQ(glifo('A'), celula(x0, y0));
  EXPECT_EQ(glifo('B'), celula(x0 + 6, y0));
  EXPECT_EQ(glifo(' '), celula(x0 + 12, y0));
  EXPECT_EQ(glifo('C'), celula(x0 + 18, y0));
  EXPECT_EQ(tintaDe("ABC"), tinta()) << "nothing else drawn";
}

TEST_F(Bitmap, LinhaQueNaoCabe) {
  const int y = 700, y0 = 216 - (y * 695 / 10 - 2202) / 254;
  const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string longa(84, '8');
  const struct {
    int n;
    long x;
    short flags;
    std::string texto;
    int inicio;         // first cell's column
    std::string vista;  // what is drawn
  } casos[] = {
      // From (1200 * 72 + 6485) / 254 = 365, 24 cells fit: cut before the
      // first cell that would reach column 512.
      {1, 1200, 0, alfabeto, 365, alfabeto.substr(0, 24)},
      // Flag 2: moved left so the blank column of the last cell is 511.
      {2, 1200, 2, alfabeto, 512 - 6 * 26, alfabeto},
      {3, 2000, 2, "123", 512 - 18, "123"},
      // Longer than 81 characters: cut where it stops fitting.
      {4, 1200, 2, longa, 365, longa.substr(0, 24)},
      // Flag 1: cut at the last blank that fits.
      {5, 1200, 1, "ABCDEFGHIJKLMNOPQRST VWXYZ", 365, "ABCDEFGHIJKLMNOPQRST"},
      // Nothing fits from column (2000 * 72 + 6485) / 254 = 592.
      {6, 2000, 0, "ABC", 0, ""},
  };
  for (const auto& c : casos) {
    std::memset(bitmap, 0, sizeof bitmap);
    print(c.x, y, c.flags, 1, 0, "%s", c.texto.c_str());
    EXPECT_TRUE(celulas(c.inicio, y0, c.vista)) << "#" << c.n;
    EXPECT_EQ(tintaDe(c.vista), tinta()) << "#" << c.n;
  }
}

TEST_F(Bitmap, VariasLinhasEPreenchimento) {
  const int y0 = 216 - (400 * 695 / 10 - 2202) / 254, x0 = (500 * 72 + 6485) / 254;
  // Lines end at '\n' and move down 12 dots; maxlines bounds them.
  print(500, 400, 0, 2, 0, "%s", "UM\nDOIS\nTRES");
  EXPECT_EQ(glifo('U'), celula(x0, y0));
  EXPECT_EQ(glifo('D'), celula(x0, y0 + 12));
  EXPECT_EQ(-1, primeiraColuna(y0 + 24)) << "the third line is past maxlines";
  // A line cut at a blank continues on the next line (flag 1).
  std::memset(bitmap, 0, sizeof bitmap);
  const int x1 = (1200 * 72 + 6485) / 254;
  print(1200, 400, 1, 2, 0, "%s", "ABCDEFGHIJKLMNOPQRST VWXYZ");
  EXPECT_EQ(glifo('V'), celula(x1, y0 + 12));
  // A fill byte fills the rest of each row up to column 512, also rows without text.
  std::memset(bitmap, 0, sizeof bitmap);
  print(500, 400, 0, 2, '*', "%s", "AB");
  EXPECT_EQ(glifo('*'), celula(x0 + 12, y0));
  EXPECT_EQ(glifo('*'), celula(x0 + 6 * ((512 - x0) / 6 - 1), y0)) << "the last whole cell";
  EXPECT_EQ(glifo('*'), celula(x0, y0 + 12));
}

TEST_F(Bitmap, TextoDoChamadorNaoEFormato) {
  const int y0 = 216 - (400 * 695 / 10 - 2202) / 254, x0 = (500 * 72 + 6485) / 254;
  const std::string t = "100% %n%s";
  print(500, 400, 0, 1, 0, "%s", t.c_str());
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(glifo(t[i]), celula(x0 + 6 * static_cast<int>(i), y0)) << i;
}

TEST(Fonte, Tabela) {
  for (int g = 0; g < GLIFOS_FONTE; ++g)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, Fonte[5 * g + i] & 0x80) << "glyph " << g << ": top row blank";
  auto glifo = [](unsigned ch) { return std::vector<uint8_t>(Fonte + (ch - 32) * 5, Fonte + (ch - 32) * 5 + 5); };
  const std::vector<uint8_t> vazio(5, 0);
  EXPECT_EQ(vazio, glifo(' '));
  EXPECT_EQ(vazio, glifo(0x7F));
  EXPECT_EQ(vazio, glifo(0x9F));
  EXPECT_EQ(vazio, glifo(0xA0));
  EXPECT_EQ(vazio, std::vector<uint8_t>(Fonte + 5 * 224, Fonte + 5 * 225)) << "the spare glyph";
  // A: .##. / #..# / #..# / ####/ #..# / #..# over rows 0..5, as columns.
  EXPECT_EQ((std::vector<uint8_t>{0x3E, 0x48, 0x48, 0x3E, 0x00}), glifo('A'));
  // Every character the cheque's words, months and values use reads as itself.
  std::set<std::vector<uint8_t>> vistos;
  const std::string usados = latin1("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.%/-ÁÂÃÀÇÉÊÍÓÔÕÚ");
  for (unsigned char c : usados) {
    EXPECT_NE(vazio, glifo(c)) << c;
    EXPECT_TRUE(vistos.insert(glifo(c)).second) << "glyph of " << int(c) << " repeats another";
  }
  // The accented capitals carry a mark over the letter: ink in the top glyph row.
  for (unsigned char c : latin1("ÁÂÃÀÉÊÍÓÔÕÚ")) {
    bool marca = false;
    for (uint8_t b : glifo(c)) marca |= (b & 0x40) != 0;
    EXPECT_TRUE(marca) << int(c);
  }
}

}  // namespace
