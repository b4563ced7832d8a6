// The driver's stream output of the fiscal layouts' formatted data: each
// identifier class (also a string) prints in its formatted form, chained
// with texts and characters in one expression.
#include <gtest/gtest.h>

#include <functional>

#include "fiscal/DadoFormatado.h"
#include "printer/EscPOS.h"

namespace {

const Tarvik::Printer::Specification kEspecificacao = {180, 180, 180, 512, {}};
const Tarvik::Printer::Settings kConfiguracao = {"Teste", "Sem porta", "1", nullptr, 50, 208};

// An ESC/POS driver without a port; its job buffer holds what it printed.
struct SemPorta : EscPOSPrinter::EscPOS {
  SemPorta() : EscPOS(kEspecificacao, kConfiguracao) { iniciarTrabalhoImpressao(); }
};

}  // namespace

TEST(DriverFormatado, IdentifiersPrintFormattedNotAsTheirDigits) {
  using namespace Tarvik::DocumentoFiscal;
  const struct {
    int no;
    std::function<void(Tarvik::Printer::Driver&)> imprimir;
    const char* esperado;
  } casos[] = {
      {1, [](Tarvik::Printer::Driver& d) { d << CNPJ("61099008000141"); }, "61.099.008/0001-41"},
      {2, [](Tarvik::Printer::Driver& d) { d << CPF("12345678909"); }, "123.456.789-09"},
      {3, [](Tarvik::Printer::Driver& d) { d << CEP("01310100"); }, "01310-100"},
      {4, [](Tarvik::Printer::Driver& d) { d << IM("1234567"); }, "1.234.567"},
      {5, [](Tarvik::Printer::Driver& d) { d << Data("20260131"); }, "31/01/2026"},
      {6, [](Tarvik::Printer::Driver& d) { d << Horario("235959"); }, "23:59:59"},
      {7, [](Tarvik::Printer::Driver& d) { d << Tarvik::SAT::NumeroSerie("900004019"); }, "900.004.019"},
      {8, [](Tarvik::Printer::Driver& d) { d << "CNPJ " << CNPJ("61099008000141") << ' ' << std::string("IE") << '\n'; },
       "CNPJ 61.099.008/0001-41 IE\n"},
      {9, [](Tarvik::Printer::Driver& d) { d << CNPJ("123"); }, "123"},
  };
  for (const auto& c : casos) {
    SemPorta d;
    c.imprimir(d);
    EXPECT_EQ(d.obterTrabalhoImpressao(), c.esperado) << "row " << c.no;
  }
}
