// The CF-e request XMLs: parsed by pugixml, every element read back against
// the document they were built from, and read again by the CF-e reader.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <utility>

#include "Documentos.h"
#include "fiscal/CFe.h"
#include "misc/Misc.h"

using namespace Tarvik;
using DocumentoFiscal::Dinheiro;

namespace {

pugi::xml_document analisar(const std::string& xml) {
  // parse_default drops the XML declaration, so parse_declaration is added for the tests that read
  // the version and encoding back through child("xml"). load_string takes a C string and would
  // stop at a zero byte.
  pugi::xml_document d;
  const pugi::xml_parse_result r = d.load_string(xml.c_str(), pugi::parse_default | pugi::parse_declaration);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return. After a failure the caller still gets whatever was parsed, and its later checks fail
  // too.
  EXPECT_TRUE(r) << r.description() << "\n" << xml;
  return d;
}

// Names come in document order, each followed by a blank, the last one included, so the expected
// lists end in a blank. One comparison therefore checks presence, order and absence of extras. An
// element without children and a missing one both give "".
std::string nomesFilhos(pugi::xml_node n) {
  std::string s;
  for (pugi::xml_node c : n.children()) s += std::string(c.name()) + " ";
  return s;
}

// Latin-1 of the model, as the request carries it.
std::string utf8(const std::string& s) { return Misc::latin1ParaUtf8(s); }

}  // namespace

TEST(RequisicaoVenda, EveryElementComesFromTheDocument) {
  CFe::CupomFiscalEletronico c;
  ASSERT_TRUE(c.carregarArquivo(docs::fixture("cfe-regras.xml")));
  // The name mixes a Latin-1 byte with &, < and >, so reading it back below needs both the
  // conversion to UTF-8 and the escaping to be right.
  c.dest.xNome = "Jo\xe3o & Filhos <ME>";
  const std::string xml = c.gerarXML();
  // No indentation nor line breaks between elements (the text keeps its own).
  EXPECT_EQ(std::string::npos, xml.find(">\n"));
  EXPECT_EQ(std::string::npos, xml.find("\n<"));
  const pugi::xml_document d = analisar(xml);
  EXPECT_STREQ("1.0", d.child("xml").attribute("version").value());
  // The comparison is case sensitive: a sale declares UTF-8 in capitals, while the cancellation
  // request further down declares utf-8.
  EXPECT_STREQ("UTF-8", d.child("xml").attribute("encoding").value());
  // Nodes are handles into d, so d has to outlive them. A child looked up on a missing node is
  // again an empty node with empty text, so the chains below fail a comparison instead of
  // crashing.
  const pugi::xml_node inf = d.child("CFe").child("infCFe");
  EXPECT_STREQ("8", inf.attribute("versaoDadosEnt").value());
  // The repeated det shows that the three items stand between entrega and total with nothing among
  // them.
  EXPECT_EQ("ide emit dest entrega det det det total pgto infAdic ", nomesFilhos(inf));
  EXPECT_EQ("CNPJ signAC numeroCaixa ", nomesFilhos(inf.child("ide")));
  EXPECT_EQ(c.CNPJ, inf.child("ide").child_value("CNPJ"));
  EXPECT_EQ(c.signAC, inf.child("ide").child_value("signAC"));
  EXPECT_STREQ("17", inf.child("ide").child_value("numeroCaixa"));
  EXPECT_EQ("CNPJ IE IM cRegTribISSQN indRatISSQN ", nomesFilhos(inf.child("emit")));
  EXPECT_EQ(c.emit.IM, inf.child("emit").child_value("IM"));
  EXPECT_STREQ("1", inf.child("emit").child_value("cRegTribISSQN"));
  EXPECT_STREQ("S", inf.child("emit").child_value("indRatISSQN"));
  EXPECT_EQ("CNPJ xNome ", nomesFilhos(inf.child("dest")));
  EXPECT_EQ(utf8(c.dest.xNome), inf.child("dest").child_value("xNome"));
  EXPECT_EQ("xLgr nro xBairro xMun UF ", nomesFilhos(inf.child("entrega")));

  // Items: the written forms and the tax groups chosen by their codes.
  const struct {
    // Each row holds the expected texts of one item, in document order. The third has an empty
    // imposto list: an item without tax codes gets no tax group.
    const char* prod;
    const char* imposto;
    const char* qCom;
    const char* vUnCom;
    const char* indRegra;
  } itens[] = {
      {"cProd cEAN xProd NCM CEST CFOP uCom qCom vUnCom indRegra vDesc ", "vItem12741 ICMS PIS COFINS ",
       "2.0000", "12.345", "A"},
      {"cProd xProd CFOP uCom qCom vUnCom indRegra vOutro ", "ICMS PIS COFINS ", "1.5000", "3.333", "T"},
      {"cProd xProd CFOP uCom qCom vUnCom indRegra ", "", "1.0000", "0.100", "A"},
  };
  // Declared outside the loop so that the count can be checked afterwards. Without that check, a
  // request with no det at all would pass the loop unnoticed.
  int i = 0;
  for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det"), ++i) {
    // The item is reached through the const interface, so reading it for the comparison cannot
    // change the sale. The index starts at 0, while nItem in the request starts at 1.
    const DocumentoFiscal::DadosItem& it = std::as_const(c).itens.at(i);
    EXPECT_EQ(std::to_string(i + 1), det.attribute("nItem").value());
    EXPECT_EQ(itens[i].prod, nomesFilhos(det.child("prod"))) << i;
    EXPECT_EQ(itens[i].imposto, nomesFilhos(det.child("imposto"))) << i;
    // Quantities are written with four decimals and unit prices with three, trailing zeros kept:
    // 2.0000 and 12.345.
    EXPECT_STREQ(itens[i].qCom, det.child("prod").child_value("qCom")) << i;
    EXPECT_STREQ(itens[i].vUnCom, det.child("prod").child_value("vUnCom")) << i;
    EXPECT_STREQ(itens[i].indRegra, det.child("prod").child_value("indRegra")) << i;
    EXPECT_EQ(it.xProd, det.child("prod").child_value("xProd")) << i;
  }
  EXPECT_EQ(3, i);
  const pugi::xml_node d1 = inf.child("det");
  EXPECT_STREQ("0.50", d1.child("prod").child_value("vDesc"));
  EXPECT_STREQ("LOTE 42", d1.child_value("infAdProd"));
  EXPECT_STREQ("3.10", d1.child("imposto").child_value("vItem12741"));
  // The code of the tax decides the name of the inner element, so finding the values under ICMS00
  // also proves the choice of group.
  const pugi::xml_node icms00 = d1.child("imposto").child("ICMS").child("ICMS00");
  EXPECT_EQ("Orig CST pICMS ", nomesFilhos(icms00));
  EXPECT_STREQ("2", icms00.child_value("Orig"));
  EXPECT_STREQ("0", icms00.child_value("CST"));
  EXPECT_STREQ("18.00", icms00.child_value("pICMS"));
  const pugi::xml_node pisAliq = d1.child("imposto").child("PIS").child("PISAliq");
  EXPECT_EQ("CST vBC pPIS ", nomesFilhos(pisAliq));
  EXPECT_STREQ("1", pisAliq.child_value("CST"));
  // The PIS rate keeps four decimals, unlike the ICMS rate above, which has two.
  EXPECT_STREQ("0.0165", pisAliq.child_value("pPIS"));
  EXPECT_EQ("CST qBCProd vAliqProd ", nomesFilhos(d1.child("imposto").child("COFINS").child("COFINSQtde")));
  const pugi::xml_node d2 = d1.next_sibling("det");
  EXPECT_EQ("Orig CSOSN pICMS ", nomesFilhos(d2.child("imposto").child("ICMS").child("ICMSSN900")));
  // CST 99 with neither base nor rate: quantity and value per unit.
  EXPECT_EQ("CST qBCProd vAliqProd ", nomesFilhos(d2.child("imposto").child("PIS").child("PISOutr")));
  // This group carries the code alone, with no base, rate or quantity.
  EXPECT_EQ("CST ", nomesFilhos(d2.child("imposto").child("COFINS").child("COFINSSN")));

  EXPECT_EQ("vCFeLei12741 ", nomesFilhos(inf.child("total")));
  EXPECT_STREQ("3.10", inf.child("total").child_value("vCFeLei12741"));
  // Payments with an amount only, and no change.
  EXPECT_EQ("MP MP ", nomesFilhos(inf.child("pgto")));
  EXPECT_STREQ("10", inf.child("pgto").child("MP").next_sibling("MP").child_value("cMP"));
  EXPECT_STREQ("100.00", inf.child("pgto").child("MP").child_value("vMP"));
  EXPECT_STREQ("5", inf.child("pgto").child("MP").child_value("cAdmC"));
  EXPECT_EQ(c.infCpl, inf.child("infAdic").child_value("infCpl"));

  // Read again, the request gives back what it carries.
  CFe::CupomFiscalEletronico v;
  // The request itself is the input here, so a field lost or altered in writing shows up as a
  // difference between c and v.
  ASSERT_TRUE(v.carregarTexto(xml.c_str()));
  ASSERT_EQ(c.quantidadeItens, v.quantidadeItens);
  for (int k = 0; k < c.quantidadeItens; ++k) {
    const auto& a = std::as_const(c).itens.at(k);
    const auto& b = std::as_const(v).itens.at(k);
    EXPECT_EQ(a.nItem, b.nItem);
    EXPECT_EQ(a.cProd + a.cEAN + a.xProd + a.NCM + a.CEST + a.CFOP + a.uCom + a.infAdProd,
              b.cProd + b.cEAN + b.xProd + b.NCM + b.CEST + b.CFOP + b.uCom + b.infAdProd);
    // valor() gives the scaled integer, so these comparisons are exact and involve no decimal text
    // or rounding.
    EXPECT_EQ(a.qCom.valor(), b.qCom.valor());
    EXPECT_EQ(a.vUnCom.valor(), b.vUnCom.valor());
    EXPECT_EQ(a.indRegra, b.indRegra);
    EXPECT_EQ(a.vDesc.valor(), b.vDesc.valor());
    EXPECT_EQ(a.vOutro.valor(), b.vOutro.valor());
    EXPECT_EQ(a.vItem12741.valor(), b.vItem12741.valor());
    EXPECT_EQ(a.ICMS.CST, b.ICMS.CST);
    // An item whose ICMS code is negative has no ICMS group in the request, so its Orig is not
    // carried and the reader leaves 0. The expected value is adjusted for that case.
    EXPECT_EQ(a.ICMS.CST < 0 ? 0 : a.ICMS.Orig, b.ICMS.Orig);
    EXPECT_EQ(a.PIS.CST, b.PIS.CST);
    EXPECT_EQ(a.COFINS.CST, b.COFINS.CST);
    EXPECT_EQ(a.PIS.qBCProd.valor(), b.PIS.qBCProd.valor());
    EXPECT_EQ(a.COFINS.vAliqProd.valor(), b.COFINS.vAliqProd.valor());
  }
  // Both sides are in the encoding of the model: the reader has turned the UTF-8 and the escapes
  // back into the text set at the top.
  EXPECT_EQ(c.dest.xNome, v.dest.xNome);
  EXPECT_EQ(c.dest.CNPJ, v.dest.CNPJ);
  EXPECT_EQ(c.entrega.xLgr + c.entrega.UF, v.entrega.xLgr + v.entrega.UF);
  EXPECT_EQ(c.quantidadePagamentos(), v.quantidadePagamentos());
  EXPECT_EQ(c.totalPagamentos().valor(), v.totalPagamentos().valor());
  EXPECT_EQ(c.versaoDadosEnt, v.versaoDadosEnt);
  EXPECT_EQ(c.infCpl, v.infCpl);
  EXPECT_EQ(c.vCFeLei12741.valor(), v.vCFeLei12741.valor());
}

TEST(RequisicaoVenda, SubtotalAdjustmentsAndSubstitutionGroups) {
  CFe::CupomFiscalEletronico c;
  // The arguments are the number of items and of payments, as the capacity test below confirms
  // with 500 and 10.
  ASSERT_TRUE(c.carregarTexto(docs::cfeVenda(2, 1).c_str()));
  // Two items and no subtotal adjustment: total without DescAcrEntr.
  pugi::xml_document d = analisar(c.gerarXML());
  EXPECT_EQ("", nomesFilhos(d.child("CFe").child("infCFe").child("total")));
  // Amounts are built from cents: 150 is written as 1.50.
  c.vDescSubtot = Dinheiro(150);
  DocumentoFiscal::DadosItem& it = c.itens.at(0);
  it.ICMS.Orig = 0;  // unset: an empty element, never a NUL byte
  it.PIS.CST = 1;
  // The substitution group is written beside the group of the same tax, so PIS gets a code of its
  // own first.
  it.PISST.CST = DocumentoFiscal::kCSTSubstituicaoTributaria;
  it.PISST.vBC = Dinheiro(500);
  it.COFINS.CST = -1;  // no COFINS group: its ST group has nothing to stand beside
  it.COFINSST.CST = DocumentoFiscal::kCSTSubstituicaoTributaria;
  const std::string xml = c.gerarXML();
  // Searched in the string itself, before parsing: analisar passes a C string and would cut the
  // text at the zero byte.
  EXPECT_EQ(std::string::npos, xml.find('\0'));
  d = analisar(xml);
  const pugi::xml_node inf = d.child("CFe").child("infCFe");
  EXPECT_EQ("DescAcrEntr ", nomesFilhos(inf.child("total")));
  EXPECT_EQ("vDescSubtot ", nomesFilhos(inf.child("total").child("DescAcrEntr")));
  EXPECT_STREQ("1.50", inf.child("total").child("DescAcrEntr").child_value("vDescSubtot"));
  const pugi::xml_node imp = inf.child("det").child("imposto");
  // PISST follows PIS, and neither COFINS nor COFINSST appears, because the code of COFINS is -1
  // although its substitution code is set.
  EXPECT_EQ("ICMS PIS PISST ", nomesFilhos(imp));
  // Setting only the base still yields both elements: the rate is written as well.
  EXPECT_EQ("vBC pPIS ", nomesFilhos(imp.child("PISST")));
  EXPECT_STREQ("5.00", imp.child("PISST").child_value("vBC"));
  EXPECT_STREQ("", imp.child("ICMS").child("ICMS40").child_value("Orig"));
}

TEST(RequisicaoVenda, AtCapacity) {
  CFe::CupomFiscalEletronico c;
  ASSERT_TRUE(c.carregarTexto(docs::cfeVenda(500, 10).c_str()));
  const pugi::xml_document d = analisar(c.gerarXML());
  int n = 0;
  for (pugi::xml_node det : d.child("CFe").child("infCFe").children("det")) {
    // The counter goes up before the comparison, so the first item is expected to be 1. The
    // numbers must run without gaps or repeats.
    EXPECT_EQ(std::to_string(++n), det.attribute("nItem").value());
  }
  EXPECT_EQ(500, n);
  int mp = 0;
  // A node found by the range is not empty, so each MP adds one to the count.
  for (pugi::xml_node m : d.child("CFe").child("infCFe").child("pgto").children("MP")) mp += !m.empty();
  EXPECT_EQ(10, mp);
}

TEST(RequisicaoCancelamento, WrittenFromTheCancellation) {
  CFe::CupomCancelamento c;
  ASSERT_TRUE(c.carregarArquivo(docs::projeto("cfe-cancelamento.xml")));
  const std::string xml = c.gerarXML();
  // Written by hand from the document: a consumer with only a CPF is dest with CPF alone.
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?><CFeCanc><infCFe "
            "chCanc=\"CFe35261111222333000181599001234560001236543213\"><ide><CNPJ>22333444000172</CNPJ>"
            "<signAC>ASSINATURA DO APLICATIVO COMERCIAL DE TESTE</signAC><numeroCaixa>4</numeroCaixa></ide>"
            "<emit/><dest><CPF>12345678909</CPF></dest><total/></infCFe></CFeCanc>",
            xml);
  const pugi::xml_document d = analisar(xml);
  const pugi::xml_node inf = d.child("CFeCanc").child("infCFe");
  // The cast reads the key as the record type declares it, which is the same field filled by hand
  // below.
  EXPECT_EQ(static_cast<const CFe::DadosCupomFiscalCancelamento&>(c).chCanc, inf.attribute("chCanc").value());
  EXPECT_EQ(c.signAC, inf.child("ide").child_value("signAC"));
  // Built from a record alone.
  CFe::DadosCupomFiscalCancelamento dados;
  // The short key is written as given: building the request does not check its length.
  dados.chCanc = "CFe123";
  CFe::CupomCancelamento n(dados);
  const pugi::xml_document e = analisar(n.gerarXML());
  EXPECT_STREQ("CFe123", e.child("CFeCanc").child("infCFe").attribute("chCanc").value());
  // The register number was not set, and is written as 0 instead of being left out.
  EXPECT_STREQ("0", e.child("CFeCanc").child("infCFe").child("ide").child_value("numeroCaixa"));
}
