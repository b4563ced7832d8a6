// The values computed from a sale, the checks of a document's stated values
// with their exact texts, and the apportionment of subtotal adjustments.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include "Documentos.h"
#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"

using namespace Tarvik;
using DocumentoFiscal::DadosItem;
using DocumentoFiscal::DadosVenda;
using DocumentoFiscal::Dinheiro;

namespace {

// A sale of items with these product values (cents): quantity 1, price as given.
DadosVenda venda(const std::vector<long long>& centavos) {
  // Quantities count ten-thousandths and unit prices thousandths. A value of 1000 cents becomes
  // quantity 10000 (1.0000) and price 10000 (10.000), whose product is 10.00 again.
  DadosVenda v;
  for (size_t i = 0; i < centavos.size(); ++i) {
    // The slot is filled before quantidadeItens counts it. The count grows with the loop, so an
    // empty vector leaves a sale without items.
    DadosItem& it = v.itens.at(static_cast<int>(i));
    it.qCom = DocumentoFiscal::Quantidade(10000);
    it.vUnCom = DocumentoFiscal::PrecoUnitario(centavos[i] * 10);
    // Numbered from 1 without gaps, as validar() demands.
    it.nItem = static_cast<long long>(i) + 1;
    v.quantidadeItens = static_cast<int>(i) + 1;
  }
  return v;
}

// The pointer to member selects the field, so one helper reads surcharge and discount shares
// alike. The result is in cents, one entry per counted item.
std::vector<long long> cotas(const DadosVenda& v, Dinheiro DadosItem::*campo) {
  std::vector<long long> r;
  for (int i = 0; i < v.quantidadeItens; ++i) r.push_back((v.itens.at(i).*campo).valor());
  return r;
}

// Returns the text of the exception, or a fixed text when none came, so both outcomes can be
// compared as strings. Exceptions outside std::runtime_error pass through and fail the test.
std::string erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(nothing raised)";
}

}  // namespace

TEST(ValoresItem, ProductValueByRule) {
  const struct {
    const char* onde;
    const char* qCom;
    const char* vUnCom;
    char regra;
    long long centavos;
  } casos[] = {
      {"1 rounds", "1.5000", "3.333", 'A', 500},
      {"2 truncates", "1.5000", "3.333", 'T', 499},
      {"3 tie, odd quotient rounds up", "1.5000", "0.010", 'A', 2},
      {"4 tie, even quotient stays", "0.5000", "0.010", 'A', 0},
      {"5 large quantity", "1000.0000", "12.345", 'A', 1234500},
  };
  // Quantity times price has seven decimals, so reaching cents divides by 100000. In row 1, 15000
  // x 3333 = 49995000 gives 499.95: A rounds to 500, T cuts to 499. Row 3 gives exactly 1.5 and
  // goes to 2; row 4 gives 0.5 and goes to 0.
  for (const auto& c : casos) {
    DadosItem it;
    // Built from text, the value is read as a decimal number; built from an integer, as elsewhere
    // here, it is taken as already scaled.
    it.qCom = DocumentoFiscal::Quantidade(std::string(c.qCom));
    it.vUnCom = DocumentoFiscal::PrecoUnitario(std::string(c.vUnCom));
    it.indRegra = c.regra;
    EXPECT_EQ(c.centavos, it.valorProduto().valor()) << c.onde;
  }
}

TEST(ValoresItem, AdjustmentsAndNetValues) {
  DadosItem it;
  it.qCom = DocumentoFiscal::Quantidade(20000);
  it.vUnCom = DocumentoFiscal::PrecoUnitario(5000);  // 2 x 5.000 = 10.00
  it.vOutro = Dinheiro(100);
  it.vDesc = Dinheiro(50);
  it.vRatAcr = Dinheiro(30);
  it.vRatDesc = Dinheiro(20);
  // Each sum joins the item's own amount with its share of the subtotal: 100 + 30 of surcharge, 50
  // + 20 of discount.
  EXPECT_EQ(130, it.acrescimos().valor());
  EXPECT_EQ(70, it.descontos().valor());
  // 1000 + 130 - 70. The next value leaves the shares out (1000 + 100 - 50), and the third leaves
  // the discounts out (1000 + 130).
  EXPECT_EQ(1060, it.valorLiquido().valor());
  EXPECT_EQ(1050, it.valorSemRateio().valor());
  EXPECT_EQ(1130, it.valorComAcrescimos().valor());
  // Replaces vOutro only. The shares stay, but valorSemRateio() ignores them: 1000 - 50 = 950.
  it.definirAcrescimo(Dinheiro(0));
  EXPECT_EQ(950, it.valorSemRateio().valor());
  // A discount is taken only below the value before shares.
  it.definirDesconto(Dinheiro(1000));
  // The refused discount raises nothing and leaves the earlier 50 in place. The 949 below is
  // accepted.
  EXPECT_EQ(50, it.vDesc.valor());
  it.definirDesconto(Dinheiro(949));
  EXPECT_EQ(949, it.vDesc.valor());
}

TEST(ValoresVenda, TotalsChangeAndRemainder) {
  DadosVenda v = venda({1000, 3000});
  v.itens.at(0).vOutro = Dinheiro(100);
  v.itens.at(1).vDesc = Dinheiro(200);
  v.itens.at(0).vItem12741 = Dinheiro(150);
  v.vAcresSubtot = Dinheiro(50);
  v.vDescSubtot = Dinheiro(20);
  v.adicionarPagamento({1, Dinheiro(2000), 0});
  // Gross is 1000 + 3000. The items' own adjustments give 4000 + 100 - 200 = 3900, and the
  // subtotal adjustments give 3900 + 50 - 20 = 3930.
  EXPECT_EQ(4000, v.totalBrutoItens().valor());
  EXPECT_EQ(3900, v.totalItensSemRateio().valor());
  EXPECT_EQ(3930, v.totalVenda().valor());
  EXPECT_EQ(200, v.totalDescontosItens().valor());
  EXPECT_EQ(100, v.totalAcrescimosItens().valor());
  EXPECT_EQ(150, v.totalLei12741().valor());
  EXPECT_EQ(1930, v.valorRestante().valor());
  EXPECT_EQ(0, v.troco().valor());
  // The subtotal adjustments are set, but no item carries a share of them yet.
  EXPECT_TRUE(v.rateioPendente());
  v.adicionarPagamento({3, Dinheiro(2500), 0});
  // 4500 paid against 3930: the remainder stops at zero instead of going negative, and the excess
  // of 570 is the change.
  EXPECT_EQ(0, v.valorRestante().valor());
  EXPECT_EQ(570, v.troco().valor());
  // Sums that leave the range are refused, never wrapped.
  DadosVenda grande = venda({0, 0});
  // Each surcharge fits by itself; only their sum, one above LLONG_MAX, leaves the range.
  grande.itens.at(0).vOutro = Dinheiro(LLONG_MAX - 1);
  grande.itens.at(1).vOutro = Dinheiro(2);
  EXPECT_THROW(grande.totalVenda(), std::overflow_error);
  EXPECT_THROW(grande.conferirTotais(), std::overflow_error);
}

TEST(ValoresVenda, PaymentList) {
  DadosVenda v;
  // A record filled with a zero amount in the middle: the list ends there.
  v.pagamentos[0].vMP = Dinheiro(10000);
  v.pagamentos[2].vMP = Dinheiro(5000);
  EXPECT_EQ(1, v.quantidadePagamentos());
  EXPECT_EQ(10000, v.totalPagamentos().valor());
  DadosVenda cheia;
  for (int i = 0; i < 11; ++i) cheia.adicionarPagamento({1, Dinheiro(100 + i), 0});
  EXPECT_EQ(10, cheia.quantidadePagamentos());
  // Amounts run from 100 to 110, so 109 in the last slot shows that the eleventh did not overwrite
  // the tenth.
  EXPECT_EQ(109, cheia.pagamentos[9].vMP.valor());  // the eleventh left out
  NFCe::NotaFiscalEletronicaSaida n;
  // The NFC-e document takes 100 payments, and again the one beyond is dropped without an
  // exception.
  for (int i = 0; i < 101; ++i) n.adicionarPagamento({1, Dinheiro(1), 0});
  EXPECT_EQ(100, n.quantidadePagamentos());
}

TEST(Verificacao, ItemNumbersAndShares) {
  // The message gives the position of the item first and the number it states last.
  const char* nItem = "Elemento 2 Valor sequencial do item (nItem) n\xe3o confere:  3\n";
  DadosVenda v = venda({100, 100});
  v.itens.at(1).nItem = 3;
  EXPECT_EQ(nItem, erro([&] { v.validar(); }));
  v.itens.at(1).nItem = 2;
  // Shares that add up to zero pass whatever the subtotal holds.
  v.vAcresSubtot = Dinheiro(500);
  v.itens.at(0).vRatAcr = Dinheiro(10);
  v.itens.at(1).vRatAcr = Dinheiro(-10);
  EXPECT_NO_THROW(v.validar());
  // With the balancing share gone the sum is 10 cents, no longer zero, so it is held against the
  // 500 of the subtotal.
  v.itens.at(1).vRatAcr = Dinheiro(0);
  EXPECT_EQ("A somat\xf3ria dos acr\xe9scimos distribuido nos itens (0.10) n\xe3o confere com o valor de "
            "acr\xe9scimo no subtotal (5.00).\n",
            erro([&] { v.validar(); }));
  // Clearing the surcharge share brings that sum back to zero, which passes, so the discount check
  // is the one that raises.
  v.itens.at(0).vRatAcr = Dinheiro(0);
  v.vDescSubtot = Dinheiro(30);
  v.itens.at(1).vRatDesc = Dinheiro(20);
  EXPECT_EQ("A somat\xf3ria dos descontos distribuido nos itens (0.20) n\xe3o confere com o valor de desconto "
            "no subtotal (0.30).\n",
            erro([&] { v.validar(); }));
}

TEST(Verificacao, AlteredDocuments) {
  const std::string base = docs::ler(docs::fixture("cfe-rateio.xml"));
  const struct {
    const char* onde;
    std::string texto;
    const char* mensagem;  // "" passes
  } casos[] = {
      {"1 as written", base, ""},
      {"2 document value", docs::trocar(base, "<vCFe>39.00</vCFe>", "<vCFe>39.01</vCFe>"),
       "O valor do documento (39.01) n\xe3o confere com a somat\xf3ria dos valores l\xedquidos do itens "
       "registrados (39.00).\n"},
      {"3 item numbers", docs::trocar(base, "<det nItem=\"2\">", "<det nItem=\"3\">"),
       "Elemento 2 Valor sequencial do item (nItem) n\xe3o confere:  3\n"},
      {"4 product value as written", docs::trocar(base, "<vProd>30.00</vProd>", "<vProd>030.000</vProd>"), ""},
      {"5 product value", docs::trocar(base, "<vProd>30.00</vProd>", "<vProd>30.1</vProd>"),
       "Item 2: Valor do produto (vProd) n\xe3o confere: 30.1\n"},
      {"6 net value", docs::trocar(base, "<vItem>9.75</vItem>", "<vItem>9.7</vItem>"),
       "Item 1: Valor l\xedquido do item (vItem) n\xe3o confere: 9.7\n"},
      {"7 no vItem passes", docs::trocar(base, "<vItem>9.75</vItem>", ""), ""},
      {"8 shares against the subtotal",
       docs::trocar(base, "<vDescSubtot>1.00</vDescSubtot>", "<vDescSubtot>1.50</vDescSubtot>"),
       "A somat\xf3ria dos descontos distribuido nos itens (1.00) n\xe3o confere com o valor de desconto no "
       "subtotal (1.50).\n"},
      // A subtotal discount no item carries yet: the document value is not held against the items.
      {"9 discount not apportioned",
       docs::trocar(docs::trocar(docs::trocar(docs::trocar(base, "<vRatDesc>0.25</vRatDesc>", ""),
                                              "<vRatDesc>0.75</vRatDesc>", ""),
                                 "<vItem>9.75</vItem>", ""),
                    "<vItem>29.25</vItem>", ""),
       ""},
  };
  // The net values in the base add up to its total, 9.75 + 29.25 = 39.00. Row 4 passes because
  // 030.000 is compared as a number, while rows 5 and 6 show that messages quote the text as
  // written.
  for (const auto& c : casos) {
    CFe::CupomFiscalEletronico d;
    XML::Document arvore;
    // Receives the parsed tree, from which the stated texts are taken; d supplies the values to
    // compute from. Both must come from the same load.
    ASSERT_TRUE(d.carregarTexto(c.texto.c_str(), &arvore)) << c.onde;
    const std::string m = erro([&] { DocumentoFiscal::verificarCalculosXML(&arvore, d, d); });
    // An empty expected message stands for the text that erro() returns when nothing is raised.
    EXPECT_EQ(*c.mensagem ? c.mensagem : "(nothing raised)", m) << c.onde;
  }
}

TEST(Verificacao, NFCeUsesItsOwnProductValues) {
  const std::string base = docs::ler(docs::fixture("nfce-400.xml"));
  NFCe::NotaFiscalEletronicaSaida n;
  XML::Document arvore;
  ASSERT_TRUE(n.carregarTexto(base.c_str(), &arvore));
  EXPECT_EQ("(nothing raised)", erro([&] { DocumentoFiscal::verificarCalculosXML(&arvore, n, n); }));
  const std::string errado = docs::trocar(base, "<vNF>7.39</vNF>", "<vNF>7.36</vNF>");
  // The same objects are loaded again. The message below still computes 7.39, so the second load
  // replaces the items of the first instead of adding to them.
  ASSERT_TRUE(n.carregarTexto(errado.c_str(), &arvore));
  EXPECT_EQ("O valor do documento (7.36) n\xe3o confere com a somat\xf3ria dos valores l\xedquidos do itens "
            "registrados (7.39).\n",
            erro([&] { DocumentoFiscal::verificarCalculosXML(&arvore, n, n); }));
}

TEST(Rateio, SharesOfSurchargesAndDiscounts) {
  const struct {
    const char* onde;
    std::vector<long long> itens;
    long long acrescimo, desconto;
    std::vector<long long> cotasAcr, cotasDesc;
  } casos[] = {
      {"1 surcharge in proportion", {1000, 3000}, 100, 0, {25, 75}, {0, 0}},
      {"2 discount rest to the first of the greatest", {100, 100, 100}, 0, 100, {0, 0, 0}, {34, 33, 33}},
      {"3 discount equal to the total is not apportioned", {100, 200}, 0, 300, {0, 0}, {0, 0}},
      {"4 half a cent to the even share", {100, 100}, 1, 0, {1, 0}, {0, 0}},
      // The capped 0.18 item keeps its surcharge share and would be taken again for ever.
      {"5 capped item leaves the candidates", {14, 14, 14, 18, 0, 18}, 10, 75, {2, 2, 2, 2, 0, 2},
       {13, 13, 13, 18, 0, 18}},
      {"6 nothing to share in proportion to", {0, 0}, 100, 50, {0, 0}, {0, 0}},
      {"7 no items", {}, 100, 50, {}, {}},
  };
  // Row 2: 100 over three equal items is 33 each, and the cent left goes to the first. Row 4: each
  // share is exactly half a cent, which rounds to 0, and the missing cent goes to the first item
  // again. Row 5: no discount share exceeds its item, and the shares still add up to 75.
  for (const auto& c : casos) {
    DadosVenda v = venda(c.itens);
    v.vAcresSubtot = Dinheiro(c.acrescimo);
    v.vDescSubtot = Dinheiro(c.desconto);
    // Reads the two subtotal amounts, so they have to be set before this call.
    v.aplicarRateio();
    EXPECT_EQ(c.cotasAcr, cotas(v, &DadosItem::vRatAcr)) << c.onde;
    EXPECT_EQ(c.cotasDesc, cotas(v, &DadosItem::vRatDesc)) << c.onde;
  }
}

TEST(Rateio, EachAdjustmentWaitsForTheOtherUnlessForced) {
  DadosVenda v = venda({1000, 3000});
  v.vDescSubtot = Dinheiro(40);
  // With a discount on the subtotal and no force, the call does nothing: not even the subtotal
  // surcharge is stored.
  v.ratearAcrescimo(Dinheiro(100), false);
  EXPECT_EQ(0, v.vAcresSubtot.valor());
  v.ratearAcrescimo(Dinheiro(100), true);
  EXPECT_EQ(100, v.vAcresSubtot.valor());
  v.ratearDesconto(Dinheiro(40), false);
  // The extra parentheses keep the macro from taking the comma inside the braces as an argument
  // separator.
  EXPECT_EQ((std::vector<long long>{0, 0}), cotas(v, &DadosItem::vRatDesc));
  v.ratearDesconto(Dinheiro(40), true);
  // The items stand at 1 to 3, so 40 splits into 10 and 30.
  EXPECT_EQ((std::vector<long long>{10, 30}), cotas(v, &DadosItem::vRatDesc));
  EXPECT_FALSE(v.rateioPendente());
  EXPECT_NO_THROW(v.validar());
  // 4000 + 100 - 40. Once both adjustments are fully shared out, the net values of the items add
  // up to the sale total.
  EXPECT_EQ(4060, v.totalLiquidoItens().valor());
  EXPECT_EQ(v.totalVenda().valor(), v.totalLiquidoItens().valor());
}
