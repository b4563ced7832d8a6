// The receipt layout rules with the current model's line width: amounts,
// dates, right alignment, item lines, tax letters and the spacing setting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RQ/MasterController.h"
#include "Xml/Sat_Cancelamento_Xml_Generic.h"
#include "Xml/Sat_Xml_Generic.h"
#include "kv410dll/Comum/ModeloAtual.h"

using kvtest::usarModelo;

namespace {

using S = Sat_Xml_Generic;
using C = Sat_Cancelamento_Xml_Generic;

std::string blanks(size_t n) { return std::string(n, ' '); }

struct Par {
  const char* in;
  const char* out;
};

TEST(FormatoValor, VendaCortaDuasCasasComVirgula) {
  const Par casos[] = {
      {"12.345", "12,34"},  // 1. cut, not rounded
      {"12.3", "12,3"},     // 2. one decimal kept as written
      {"12", "12"},         // 3. no point, no decimals
      {"0.50", "0,50"},     // 4. zero integer part
      {"0.125", "0,12"},    // 5.
      {"012.30", "12,30"},  // 6. leading zero dropped
      {"", "0,00"},         // 7. empty
      {".5", "0,00"},       // 8. starts with the point
      {"0", "0,0"},         // 9. a lone zero
      {"00", ""},           // 10. zeros only
      {"000", ""},          // 11.
      {"-1.50", "-1,50"},   // 12. sign kept
      {"10", "10"},         // 13.
      {"10.999", "10,99"},  // 14.
      {"1.2.3", "1,2"},     // 15. a second point ends the decimals
      {"00.5", "0,5"},      // 16. several zeros before the point
  };
  for (const Par& c : casos) EXPECT_EQ(c.out, S::formatValue(c.in)) << c.in;
}

TEST(FormatoValor, CancelamentoMantemPontoEZeroComoUmaCasa) {
  const Par casos[] = {
      {"", "0.0"},          // 1. empty
      {"0.00", "0.0"},      // 2. zero by its number
      {"00", "0.0"},        // 3.
      {".5", ""},           // 4. non-zero, starts with the point
      {"12.345", "12.34"},  // 5. cut, decimal point kept
      {"0.50", "0.50"},     // 6.
      {"012.30", "12.30"},  // 7.
      {"32.99", "32.99"},   // 8.
  };
  for (const Par& c : casos) EXPECT_EQ(c.out, C::formatValue(c.in)) << c.in;
}

TEST(FormatoValor, VirgulaSoNoPrimeiroPonto) {
  EXPECT_EQ("1,000.50", S::Pointer_to_Comme("1.000.50"));
  EXPECT_EQ("abc", S::Pointer_to_Comme("abc"));
  EXPECT_EQ(",", S::Pointer_to_Comme("."));
}

TEST(FormatoData, DataEHora) {
  struct Caso {
    const char* tipo;
    const char* in;
    const char* out;
  } casos[] = {
      {"DATA", "20231225", "25/12/2023"},    // 1. AAAAMMDD
      {"DATA", "2023122599", "25/12/2023"},  // 2. beyond the eighth character unused
      {"DATA", "2023122", "2023122"},        // 3. short: unchanged
      {"DATA", "", ""},                      // 4.
      {"HORA", "143005", "14:30:05"},        // 5. HHMMSS
      {"HORA", "1430", "14:30"},             // 6. only the separators inside the text
      {"HORA", "14300599", "14:30:0599"},    // 7.
      {"HORA", "14", "14"},                  // 8.
      {"HORA", "143", "14:3"},               // 9.
      {"HORA", "", ""},                      // 10.
      {"data", "20231225", ""},              // 11. kind compared exactly
      {"MES", "20231225", ""},               // 12.
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.out, S::formatData(c.tipo, c.in)) << c.tipo << " " << c.in;
    EXPECT_EQ(c.out, C::formatData(c.tipo, c.in)) << c.tipo << " " << c.in;
  }
}

class Largura : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { usarModelo(GetParam()); }
  size_t w() const { return (GetParam() == 0 || GetParam() == 3) ? 56 : 64; }
};

TEST_P(Largura, DireitaNumaLinhaOuValorNaSeguinte) {
  const size_t W = w();
  const std::string v10 = "1234567,89";
  // 1. fits: exactly W characters, no line break
  const std::string l1(W - 11, 'L');
  EXPECT_EQ(l1 + " " + v10, S::writeRight(l1.c_str(), v10));
  // 2. fills the line exactly: the value alone, right-aligned, on the next one
  const std::string l2(W - 10, 'L');
  EXPECT_EQ(l2 + "\n" + blanks(W - 10) + v10, S::writeRight(l2.c_str(), v10));
  // 3. the other receipts keep label, one blank and the value on one line
  EXPECT_EQ(l2 + " " + v10, C::writeRight(l2.c_str(), v10));
  // 4. empty label
  EXPECT_EQ(blanks(W - 8) + "12345,67", S::writeRight("", "12345,67"));
  // 5. a value as wide as the line, or wider, goes alone to the next line
  const std::string largo(W, '9'), maisLargo(W + 3, '9');
  EXPECT_EQ("\n" + largo, S::writeRight("", largo));
  EXPECT_EQ("TOTAL\n" + maisLargo, S::writeRight("TOTAL", maisLargo));
  // 6. single-byte accented labels count one column each
  EXPECT_EQ("Cart\xE3o de Cr\xE9" "dito" + blanks(W - 17 - 5) + "10,00",
            S::writeRight("Cart\xE3o de Cr\xE9" "dito", "10,00"));
}

TEST_P(Largura, LinhaDoItem) {
  const size_t W = w();
  // 1. a short item: the value ends at the right edge of one line
  std::string linha = S::tspace("1", "100", "1,0000", "UN", "4.50", "", " ", "CAFE", "4,50");
  const std::string antes = "1 100 1,0000 UNx4.50    CAFE ";
  EXPECT_EQ(antes + blanks(W - antes.size() - 4) + "4,50", linha);
  // 2. with the tax text: three blanks before the description
  linha = S::tspace("2", "7", "2,0000", "KG", "1.00", "(0,30)*", " ", "ARROZ", "2,00");
  EXPECT_EQ(W, linha.size());
  EXPECT_EQ("2 7 2,0000 KGx1.00 (0,30)*   ARROZ ", linha.substr(0, 35));
  // 3. one character more than a line: the value ends at the right edge of
  // the second line
  const std::string pre = "1 2 3 4x5 6 7 ";
  std::string d(W - pre.size() - 1 - 4 + 1, 'D');
  linha = S::tspace("1", "2", "3", "4", "5", "6", "7", d, "9,99");
  EXPECT_EQ(2 * W, linha.size());
  EXPECT_EQ("9,99", linha.substr(2 * W - 4));
  // 4. a value that no longer fits the second line: the third one
  const std::string longo(2 * W - 20, 'X');
  linha = S::tspace("1", "2", "3", "4", "5", "6", "7", longo, std::string(30, 'V'));
  EXPECT_EQ(3 * W, linha.size());
}

TEST_P(Largura, ItemDeExatamenteLLarguras) {
  const size_t W = w();
  // 1 + 1 + ... : seven columns of one character, the description and seven
  // blanks, the "x" between unit and price and the blank after description.
  const std::string pre = "1 2 3 4x5 6 7 ";
  const std::string d(W - pre.size() - 1 - 4, 'D');
  const std::string linha = S::tspace("1", "2", "3", "4", "5", "6", "7", d, "9,99");
  EXPECT_EQ(pre + d + " " + "9,99", linha);
  EXPECT_EQ(W, linha.size());
}

INSTANTIATE_TEST_SUITE_P(Modelos, Largura, ::testing::Values(0, 1));

TEST(Tributo, LetraEValor) {
  const Par casos[] = {
      {" ", ""},      {"00", "T "},  {"20", "T "}, {"90", "T "}, {"102", "T "}, {"ICMS00", "T "}, {"900", "T "},
      {"60", "F "},   {"500", "F "}, {"40", "I "}, {"300", "I "}, {"41", "N "},  {"50", "N "},     {"10", ""},
      {"", ""},       {"0", ""},     {"T", ""},
  };
  for (const Par& c : casos) {
    EXPECT_EQ(c.out, S::getTipoTributo(c.in)) << c.in;
    EXPECT_EQ(c.out, C::getTipoTributo(c.in)) << c.in;
  }
  EXPECT_EQ("", S::getValTributo(" "));
  EXPECT_EQ("1,23", S::getValTributo("1,23"));
  EXPECT_EQ("", C::getValTributo(" "));
  EXPECT_EQ("  ", C::getValTributo("  "));
}

TEST(Espacamento, PeloValorConfigurado) {
  const Par casos[] = {
      {"1", "10"}, {"2", "20"}, {"3", "30"}, {"5", "45"}, {"6", "50"},  // 1-5. the mapped values
      {"4", "40"}, {"0", "40"}, {"7", "40"}, {"", "40"},                 // 6-9. anything else
      {"-1", "40"}, {"x", "40"}, {"10", "40"}, {"5x", "45"},            // 10-13. leading digits only
  };
  CFG& cfg = MasterController::getInstance()->cfg;
  for (const Par& c : casos) {
    std::memset(cfg.ESPACAMENTO_XML, 0, sizeof cfg.ESPACAMENTO_XML);
    std::memcpy(cfg.ESPACAMENTO_XML, c.in, std::min(std::strlen(c.in), sizeof cfg.ESPACAMENTO_XML));
    EXPECT_EQ(c.out, S::getEspacamento()) << c.in;
    EXPECT_EQ(c.out, C::getEspacamento1()) << c.in;
  }
}

}  // namespace
