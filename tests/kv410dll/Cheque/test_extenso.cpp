// Amounts in words: the worked values, the cheque's rules for 1000 and the
// millions, the singular after a group ending in 1, zero, cents alone,
// Extenso's own reading of odd values, other decimal counts, and 14 digits.
#include <gtest/gtest.h>

#include "Cheque/Extenso.h"
#include "Latin1.h"

using kvtest::latin1;

namespace {

struct Caso {
  int n;
  const char* valor;
  int decimais;
  const char* esperado;  // UTF-8 here, Latin-1 from the function
};

const Caso kCasos[] = {
    // Worked values.
    {1, "1,00", 2, "UM REAL"},
    {2, "2,00", 2, "DOIS REAIS"},
    {3, "21,00", 2, "VINTE E UM REAIS"},
    {4, "100,00", 2, "CEM REAIS"},
    {5, "1000,00", 2, "MIL REAIS"},
    {6, "1001,00", 2, "UM MIL E UM REAL"},
    {7, "1.234,50", 2, "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS"},
    {8, "1000000,00", 2, "UM MILHÃO DE REAIS"},
    {9, "2000000,00", 2, "DOIS MILHÕES REAIS"},
    {10, "0,01", 2, "UM CENTAVO"},
    {11, "0,5", 2, "CINQUENTA CENTAVOS"},
    {12, "1,01", 2, "UM REAL E UM CENTAVO"},
    {13, "15", 2, "QUINZE REAIS"},
    // Zero in every form: one blank.
    {14, "0,00", 2, " "},
    {15, "0", 2, " "},
    {16, "", 2, " "},
    // A group ending in 1 takes the singular; 21 and 1021 the plural.
    {17, "2001,00", 2, "DOIS MIL E UM REAL"},
    {18, "1000001,00", 2, "UM MILHÃO E UM REAL"},
    {19, "1021,00", 2, "UM MIL E VINTE E UM REAIS"},
    // " DE" only for exactly a million and a billion; "UM MIL" from 1001.
    {20, "1000000000,00", 2, "UM BILHÃO DE REAIS"},
    {21, "1000000001,00", 2, "UM BILHÃO E UM REAL"},
    {22, "1999,99", 2, "UM MIL E NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
    {23, "1.000,00", 2, "MIL REAIS"},
    // Extenso's own reading: decimals not cut, only the lowest three worded,
    // a second ',' skipped like any other non-digit.
    {24, "1,5", 2, "UM REAL E CINQUENTA CENTAVOS"},
    {25, "1,234", 2, "UM REAL E DUZENTOS E TRINTA E QUATRO CENTAVOS"},
    {26, "1,2345", 2, "UM REAL E TREZENTOS E QUARENTA E CINCO CENTAVOS"},
    {27, "3,,50", 2, "TRÊS REAIS E CINQUENTA CENTAVOS"},
    // Other decimal counts name the decimals by thousandths and up.
    {28, "1,005", 3, "UM REAL E CINCO MILÉSIMOS"},
    {29, "0,001", 3, "UM MILÉSIMO"},
    // 14-digit integer parts, up to the trillions.
    {31, "99.999.999.999.999", 2,
     "NOVENTA E NOVE TRILHÕES E NOVECENTOS E NOVENTA E NOVE BILHÕES E NOVECENTOS E NOVENTA E NOVE MILHÕES E "
     "NOVECENTOS E NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E NOVE REAIS"},
    {32, "12345678901234", 2,
     "DOZE TRILHÕES E TREZENTOS E QUARENTA E CINCO BILHÕES E SEISCENTOS E SETENTA E OITO MILHÕES E "
     "NOVECENTOS E UM MIL E DUZENTOS E TRINTA E QUATRO REAIS"},
    {33, "10000000000001", 2, "DEZ TRILHÕES E UM REAL"},
    {34, "999999999999,99", 2,
     "NOVECENTOS E NOVENTA E NOVE BILHÕES E NOVECENTOS E NOVENTA E NOVE MILHÕES E NOVECENTOS E NOVENTA E NOVE "
     "MIL E NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
};

TEST(Extenso, TabelaDeValores) {
  for (const Caso& c : kCasos) {
    Extenso e;
    EXPECT_EQ(latin1(c.esperado), e.extenso(c.valor, c.decimais, "REAL", "REAIS")) << "#" << c.n << " " << c.valor;
  }
}

TEST(Extenso, NomesDaMoedaDoChamador) {
  Extenso e;
  EXPECT_EQ("UM DOLAR", e.extenso("1", 2, "DOLAR", "DOLARES"));
  EXPECT_EQ("DOIS MIL DOLARES E UM CENTAVO", e.extenso("2000,01", 2, "DOLAR", "DOLARES"));
}

TEST(Extenso, Aux) {
  const struct {
    int n;
    const char* palavras;
  } casos[] = {{0, ""},          {7, "SETE"},         {15, "QUINZE"},     {19, "DEZENOVE"},
               {20, "VINTE"},    {21, "VINTE E UM"},  {100, "CEM"},       {101, "CENTO E UM"},
               {110, "CENTO E DEZ"}, {120, "CENTO E VINTE"}, {200, "DUZENTOS"}, {303, "TREZENTOS E TRÊS"},
               {999, "NOVECENTOS E NOVENTA E NOVE"}, {-1, ""}, {1000, ""}};
  for (const auto& c : casos) EXPECT_EQ(latin1(c.palavras), aux(c.n)) << c.n;
}

TEST(Extenso, Processa) {
  EXPECT_EQ(latin1("UM MILHÃO E DUZENTOS E TRINTA E QUATRO MIL E QUINHENTOS E SESSENTA E SETE"),
            processa(1234567, medida_inteiros, 7));
  EXPECT_EQ(latin1("UM MILHÃO E CINCO"), processa(1000005, medida_inteiros, 7));
  EXPECT_EQ("UM MIL", processa(1000, medida_inteiros, 7));
  EXPECT_EQ("", processa(0, medida_inteiros, 7));
  EXPECT_EQ("", processa(5, medida_inteiros, 0));
  // Only `groups` groups are worded: the cents read the lowest three digits.
  EXPECT_EQ("QUARENTA E CINCO CENTAVOS", processa(12045, medida_centavos, 1));
  EXPECT_EQ("UM CENTAVO", processa(1001, medida_centavos, 1));
  // The largest 64-bit number stays inside the seven group names.
  EXPECT_EQ(latin1("DEZOITO QUINTILHÕES E QUATROCENTOS E QUARENTA E SEIS QUATRILHÕES E SETECENTOS E QUARENTA E "
                   "QUATRO TRILHÕES E SETENTA E TRÊS BILHÕES E SETECENTOS E NOVE MILHÕES E QUINHENTOS E "
                   "CINQUENTA E UM MIL E SEISCENTOS E QUINZE"),
            processa(UINT64_MAX, medida_inteiros, 7));
}

// The accented words are single Latin-1 bytes, as the glyph table draws them.
TEST(Extenso, BytesLatin1) {
  Extenso e;
  EXPECT_EQ("TR\xCAS REAIS", e.extenso("3", 2, "REAL", "REAIS"));
  EXPECT_EQ("DOIS MILH\xD5" "ES REAIS", e.extenso("2000000", 2, "REAL", "REAIS"));
  EXPECT_EQ("UM MILH\xC3O DE REAIS", e.extenso("1000000", 2, "REAL", "REAIS"));
  EXPECT_EQ("UM MIL\xC9SIMO", e.extenso("0,001", 3, "REAL", "REAIS"));
}

}  // namespace
