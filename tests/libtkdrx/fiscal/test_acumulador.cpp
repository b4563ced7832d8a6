// Fixed-point amounts: reading decimal text, the text form, checked arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "misc/Acumulador.h"

using namespace Tarvik::DocumentoFiscal;

// The raw value is the amount times 100, and reading stops at the first character that cannot
// continue the number: "1.2.3" stops at the second point as 1.20, "1,50" at the comma as 1.00,
// "7a" at the letter as 7.00. A blank or a minus sign in front therefore leaves 0. Row 11 is the
// largest amount that fits; rows 12 and 13 lie beyond it and stay at that same limit.
TEST(Acumulador, ReadingMoney) {
  struct Row {
    int n;
    const char* text;
    long long raw;
  };
  // Documented cases for two decimals; 11-13 saturation instead of overflow.
  const Row rows[] = {
      {1, "", 0},           {2, "12", 1200},     {3, "12.", 1200},  {4, ".5", 50},
      {5, "1.234", 123},    // third decimal dropped, not rounded
      {6, "1.2.3", 120},    {7, "1,50", 100},    {8, " 1", 0},      {9, "-1", 0},
      {10, "7a", 700},
      {11, "92233720368547758.07", LLONG_MAX},
      {12, "99999999999999999999", LLONG_MAX},
      {13, "999999999999999999999999.99", LLONG_MAX},
      {14, "0.00", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.raw, Dinheiro(std::string(r.text)).valor());
  }
}

// The same text rules scale by the decimals of the type: "2.12345" with four decimals gives 21234,
// the fifth digit being dropped. Aliquota saturates at INT_MAX, not at the 64-bit limit.
TEST(Acumulador, ReadingOtherInstances) {
  EXPECT_EQ(10000, (Quantidade(std::string("1")).valor()));
  EXPECT_EQ(5000, (Quantidade(std::string("0.5")).valor()));
  EXPECT_EQ(21234, (Quantidade(std::string("2.12345")).valor()));
  EXPECT_EQ(1990, (PrecoUnitario(std::string("1.99")).valor()));
  EXPECT_EQ(1800, (Aliquota(std::string("18")).valor()));
  EXPECT_EQ(450, (Aliquota(std::string("4.5")).valor()));
  EXPECT_EQ(INT_MAX, (Aliquota(std::string("21474837")).valor()));  // 2147483700 > INT_MAX
  EXPECT_EQ(INT_MAX, (Aliquota(std::string("99999999999")).valor()));
}

// The integer part of -5 hundredths is 0 and carries no sign, so the minus has to be written
// separately to give "-0.05". LLONG_MIN and INT_MIN have no positive counterpart in their types,
// so a conversion that simply negated the value would overflow.
TEST(Acumulador, TextForm) {
  struct Row {
    int n;
    std::string text;
    const char* expected;
  };
  const Row rows[] = {
      {1, Dinheiro(150).texto(), "1.50"},
      {2, Dinheiro(0).texto(), "0.00"},
      {3, Dinheiro(-5).texto(), "-0.05"},
      {4, Quantidade(10000).texto(), "1.0000"},
      {5, PrecoUnitario(990).texto(), "0.990"},
      {6, Aliquota(-150).texto(), "-1.50"},
      {7, Dinheiro(LLONG_MAX).texto(), "92233720368547758.07"},
      {8, Dinheiro(LLONG_MIN).texto(), "-92233720368547758.08"},
      {9, Aliquota(INT_MIN).texto(), "-21474836.48"},
      {10, Acumulador<long long, 0>(-7).texto(), "-7"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.expected, r.text);
  }
}

// Negative values are left out because their text starts with a minus sign, which reads as 0.
TEST(Acumulador, TextAndReadingAreInverseForNonNegativeValues) {
  for (long long raw : {0LL, 1LL, 9LL, 10LL, 99LL, 100LL, 12345LL, 1000000007LL, LLONG_MAX}) {
    Dinheiro m(raw);
    EXPECT_EQ(raw, Dinheiro(m.texto()).valor()) << raw;
    Quantidade q(raw);
    EXPECT_EQ(raw, Quantidade(q.texto()).valor()) << raw;
  }
  for (int raw : {0, 5, 1800, INT_MAX}) EXPECT_EQ(raw, Aliquota(Aliquota(raw).texto()).valor());
}

TEST(Acumulador, AccessorsAndCopies) {
  Dinheiro a(1234);
  EXPECT_EQ(2, a.casasDecimais());
  EXPECT_EQ(4, (Quantidade::casasDecimais()));
  EXPECT_EQ(3, (PrecoUnitario::casasDecimais()));
  EXPECT_EQ(34, a.parteDecimal());
  Dinheiro b = 7;  // from an int, sign-extended
  b = a;
  b.valor() += 1;  // sums are made in place on the raw value
  EXPECT_EQ(1235, b.valor());
  EXPECT_EQ(1234, a.valor());
  EXPECT_EQ(-150, Dinheiro(-150).valor());
}

TEST(Acumulador, CheckedArithmeticThrowsInsteadOfWrapping) {

  EXPECT_EQ(5, somarSeguro(2LL, 3LL));
  EXPECT_EQ(-1, subtrairSeguro(2LL, 3LL));
  EXPECT_EQ(6000000000LL, multiplicarSeguro(2000000LL, 3000LL));
  EXPECT_THROW(somarSeguro(LLONG_MAX, 1LL), std::overflow_error);
  EXPECT_THROW(subtrairSeguro(LLONG_MIN, 1LL), std::overflow_error);
  EXPECT_THROW(multiplicarSeguro(LLONG_MAX / 2, 3LL), std::overflow_error);
  // Both arguments are int and their sum would fit in 64 bits, so the throw shows that the range
  // checked is that of the argument type.
  EXPECT_THROW(somarSeguro(INT_MAX, 1), std::exception);
}
