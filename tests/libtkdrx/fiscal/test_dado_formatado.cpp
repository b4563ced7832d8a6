// Printed forms of the identifiers.
#include <gtest/gtest.h>

#include <sstream>

#include "fiscal/DadoFormatado.h"

using namespace Tarvik::DocumentoFiscal;
using Tarvik::SAT::NumeroSerie;

// The layout is chosen by length alone: CNPJ needs fourteen characters and Data eight, so the ten
// characters of "18/07/2015" come back untouched instead of being split a second time. IM counts
// its groups from the right, which gives "1.234" for four digits and puts no point in front of the
// first group when there are six.
TEST(DadoFormatado, PrintedForms) {
  struct Row {
    int n;
    std::string printed;
    const char* expected;
  };
  const Row rows[] = {
      // 1-7 the documented layouts, from the sample documents' values.
      {1, CNPJ("08723218000186").formatar(), "08.723.218/0001-86"},
      {2, CPF("12345678909").formatar(), "123.456.789-09"},
      {3, CEP("04362060").formatar(), "04362-060"},
      {4, Data("20150718").formatar(), "18/07/2015"},
      {5, Horario("154423").formatar(), "15:44:23"},
      {6, NumeroSerie("900004019").formatar(), "900.004.019"},
      {7, IM("12345678").formatar(), "12.345.678"},
      // 8-12 other lengths print unchanged.
      {8, CNPJ("0872321800018").formatar(), "0872321800018"},
      {9, CNPJ("087232180001866").formatar(), "087232180001866"},
      {10, CPF("1234567890").formatar(), "1234567890"},
      {11, Data("18/07/2015").formatar(), "18/07/2015"},
      {12, NumeroSerie("").formatar(), ""},
      // 13-17 IM in groups of three from the right.
      {13, IM("").formatar(), ""},
      {14, IM("123").formatar(), "123"},
      {15, IM("1234").formatar(), "1.234"},
      {16, IM("1234567").formatar(), "1.234.567"},
      {17, IM("123123").formatar(), "123.123"},
      // 18 characters are moved, not checked.
      {18, CEP("ABCDEFGH").formatar(), "ABCDE-FGH"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.expected, r.printed);
  }
}

TEST(DadoFormatado, StreamsItsPrintedFormAndKeepsTheRawText) {
  CNPJ c("08723218000186");
  std::ostringstream os;
  os << c << ' ' << NumeroSerie("900004019");
  EXPECT_EQ("08.723.218/0001-86 900.004.019", os.str());
  // The cast reaches the string base, which still holds the fourteen digits: printing builds the
  // formatted text and does not replace the stored one.
  EXPECT_EQ("08723218000186", static_cast<const std::string&>(c));
  // Through a DadoFormatado reference the call must still reach the layout of CNPJ, so formatar()
  // has to stay virtual.
  const DadoFormatado& d = c;
  EXPECT_EQ("08.723.218/0001-86", d.formatar());
}
