// Line, date, time tags, the dotted rule raster, and the tag interface itself.
#include <ctime>
#include <set>

#include "Imagem/ImagemPB.h"
#include "Marcacao.h"
#include "Tags/Tag_sl.h"
#include "Tags/Formatacao/Tag_b.h"
#include "Utils/Seams.h"

using namespace kvtest;

namespace {

class TagLinhas : public ::testing::TestWithParam<Caso> {};
TEST_P(TagLinhas, ConverteAMarcacao) { verificar(GetParam()); }

// The printer gets w copies of X: w - 1 from the tag, a 0x00, then the X of the text.
const Caso kLinhas[] = {
    {1, 0, '0', "<tc>-</tc>", "41*2D 00 2D", 1, "42 columns"},
    {2, 0, '1', "<tc>-</tc>", "0A 41*2D 00 2D", 1, "42 columns, LF first"},
    {3, 1, '0', "<tc>=</tc>", "47*3D 00 3D", 1, "48 columns"},
    {4, 2, '1', "<tc>=</tc>", "0A 47*3D 00 3D", 1, "48 columns"},
    {5, 3, '0', "<tc>-</tc>", "43*2D 00 2D", 1, "44 columns"},
    {6, 4, '0', "<tc>*</tc>", "47*2A 00 2A", 1, "48 columns"},
    {7, 0, '0', "<tc><</tc>", "41*3C 00 3C", 1, "the X '<' matches no tag and is text"},
    {8, 0, '0', "<tc></tc>", "", -99, "no character"},
    {9, 0, '0', "<tc>ab</tc>", "", -99, "two characters"},
    {10, 0, '0', "abc<tc>", "", -99, "at the end of the text: nothing read past it"},
    {11, 0, '0', "<tc>-", "", -99, "no closing keyword"},
    {12, 0, '0', "<tc>\x1B</tc>", "", -99, "a control byte would pass the filter"},
    {13, 0, '0', "<tc>\n</tc>", "", -99, "a control byte would pass the filter"},
    {14, 0, '0', "<tc>\xE7</tc>", "41*E7 00 E7", 1, "a Latin-1 letter is printable"},
    // The rule: GS v 0, 64 or 72 bytes a row, 2 rows.
    {15, 0, '0', "<ln></ln>", "1D 76 30 00 40 00 02 00 64*AA 63*55 54", 1, "511 dots"},
    {16, 3, '0', "<ln></ln>", "1D 76 30 00 40 00 02 00 64*AA 63*55 54", 1, "511 dots"},
    {17, 1, '0', "<ln></ln>", "1D 76 30 00 48 00 02 00 71*AA A0 71*55 50", 1, "572 dots"},
    {18, 2, '0', "<ln></ln>", "1D 76 30 00 48 00 02 00 71*AA A0 71*55 50", 1, "572 dots"},
    {19, 4, '0', "<ln></ln>", "1D 76 30 00 48 00 02 00 71*AA A0 71*55 50", 1, "572 dots"},
    {20, 0, '0', "<ln>abc</ln>", "1D 76 30 00 40 00 02 00 64*AA 63*55 54 'ln>'", 1, "nine characters consumed"},
    {21, 1, '0', "x<ln>", "'x' 1D 76 30 00 48 00 02 00 71*AA A0 71*55 50", 1, "at the end of the text"},
    {22, 0, '0', "</ln>", "", 1, "the closing keyword alone sends nothing"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, TagLinhas, ::testing::ValuesIn(kLinhas));

TEST(TagRegua, Vetores) {
  ImagemPB img;
  EXPECT_EQ(136u, img.DrawHorizontalLine(0, 511, 2).size());
  EXPECT_EQ(152u, img.DrawHorizontalLine(0, 572, 2).size());
  std::string r = img.DrawHorizontalLine(3, 12, 3);
  // k = 2; dots 3..11; row 0 even dots, row 1 odd dots, row 2 even again.
  EXPECT_BYTES(esperado("1D 76 30 00 02 00 03 00  0A A0  15 50  0A A0"), Bytes(r.begin(), r.end()));
}

TEST(TagRegua, SoLinhasQueCabem) {
  ImagemPB img;
  // 1024 bytes a row: one row fits the 2,047-byte area, two do not.
  std::string r = img.DrawHorizontalLine(0, 8192, 5);
  ASSERT_EQ(8u + 1024u, r.size());
  EXPECT_BYTES(esperado("1D 76 30 00 00 04 01 00"), Bytes(r.begin(), r.begin() + 8));
  EXPECT_TRUE(img.DrawHorizontalLine(0, 8 * 2048, 2).empty());
  EXPECT_TRUE(img.DrawHorizontalLine(0, 511, 0).empty());
  EXPECT_TRUE(img.DrawHorizontalLine(0, 0, 2).empty());
}

class TagDataHora : public ::testing::Test {
 protected:
  void SetUp() override {
    usarModelo(0);
    instante = instanteDeTeste();
    Seams::setWallTime([this] { return instante; });
  }
  void TearDown() override { Seams::reset(); }
  time_t instante;
};

TEST_F(TagDataHora, DataEHoraLocais) {
  EXPECT_BYTES(esperado("'05/03/26' 00"), converter("<dt></dt>").bytes);
  EXPECT_BYTES(esperado("'09:07:03' 00 00"), converter("<hr></hr>").bytes);
  EXPECT_BYTES(esperado("'a' 'b'"), converter("a</dt>b").bytes);
}

// Every keyword of the table: none is a prefix of another, and none can be
// matched with a consumed count of 0.
TEST(TagTabela, PalavrasChave) {
  ImprimeTexto it;
  std::vector<std::string> chaves;
  for (ProtocolGeneric* t : it.tags()) {
    chaves.push_back(t->openTag);
    EXPECT_GE(t->openLen, 1) << t->openTag;
    if (std::string(t->closeTag) == "1") {
      EXPECT_EQ(0, t->closeLen) << t->openTag;
    } else {
      chaves.push_back(t->closeTag);
      EXPECT_GE(t->closeLen, 1) << t->closeTag;
    }
  }
  EXPECT_GE(it.tags().size(), 29u);
  std::set<std::string> unicas(chaves.begin(), chaves.end());
  EXPECT_EQ(chaves.size(), unicas.size());
  for (const std::string& a : chaves)
    for (const std::string& b : chaves)
      if (a != b) {
        EXPECT_NE(0u, b.rfind(a, 0)) << a << " is a prefix of " << b;
      }
}

TEST(TagInterface, ObjetoNovo) {
  ProtocolGeneric g;
  EXPECT_EQ(0, g.getSize());
  for (int i = 0; i < ProtocolGeneric::TAM_BYTES; ++i) ASSERT_EQ(0, g.getBytes()[i]);
  EXPECT_EQ(g.getBytes(), g.getBytes2());
  Negrito b;
  EXPECT_EQ(0, b.getSize());
  EXPECT_STREQ("<b>", b.openTag);
  EXPECT_STREQ("</b>", b.closeTag);
}

// A tag with an argument asked before any text was set answers "-27".
TEST(TagInterface, SemTextoDefinido) {
  ASSERT_EQ(nullptr, ProtocolTagGeneric::ptAux);
  EnterCustom sl;
  EXPECT_STREQ("-27", sl.getBytes());
  EXPECT_EQ(4, sl.getSize());
}

TEST(TagInterface, ChaveDeAlinhamento) {
  const struct {
    char c;
    bool ligado;
  } casos[] = {{'1', true}, {'0', false}, {'A', true}, {'Q', true}, {'a', true}, {'q', true}, {'2', false}, {0, false}};
  for (const auto& c : casos) {
    cfg().ENTER_ALINHAMENTO = c.c;  // no interpreter is built here: no reload
    ProtocolTagGeneric::check_skipline(0);
    EXPECT_EQ(c.ligado, ProtocolTagGeneric::skipline) << "'" << c.c << "'";
  }
}

// A tag with a keyword of its own length, answering one byte.
class TagLonga : public ProtocolGeneric {
 public:
  explicit TagLonga(const std::string& chave) { definirTags(chave.c_str(), static_cast<int>(chave.size()), "1", 0); }
  char* getBytes() override { return responder("X", 1); }
};

// The keyword block holds 499 characters and its terminator: a keyword of
// that length is matched whole; a longer one is kept to 499, terminated.
TEST(TagInterface, PalavraDe499Caracteres) {
  usarModelo(0);
  ImprimeTexto it;
  const std::string k499 = "<" + std::string(498, 'k');
  it.acrescentarTag(new TagLonga(k499));
  EXPECT_BYTES(esperado("'X' 'z'"), converter(it, k499 + "z").bytes);
  EXPECT_BYTES(esperado("'<' 497*6B"), converter(it, k499.substr(0, 498)).bytes);
  TagLonga longa("<" + std::string(599, 'q'));
  EXPECT_EQ(499u, strnlen(longa.openTag, ProtocolGeneric::TAM_TAG));
  EXPECT_EQ(0, longa.openTag[499]);
}

}  // namespace
