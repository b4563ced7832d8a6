// Reading the fiscal documents: every field against an independent reading
// by pugixml, the reading rules on documents written for them, and the
// documents that must be refused or cleaned.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/stat.h>
#include <utility>
#include <unistd.h>

#include "Campos.h"
#include "Documentos.h"
#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"
#include "support/Bytes.h"
#include "support/SharedData.h"

using namespace Tarvik;
using DocumentoFiscal::DadosDocumentoFiscalEletronico;
using DocumentoFiscal::Dinheiro;

namespace {

// Holds what the generic field comparison cannot take straight from an element. The state can come
// from the document's cUF code instead of the address, and an NFC-e splits one timestamp into a
// date and a time, so these results are given by hand for each document.
struct Esperado {
  const char* uf;       // the issuer's state after reading
  const char* dEmi;     // NFC-e: from dhEmi
  const char* hEmi;
  bool protocolo;       // NFC-e: nfeProc with infProt
};

// pugixml leaves the XML declaration out of its tree by default; parse_declaration keeps it,
// because declaracao() looks for it as a child named "xml". The check is an EXPECT, as the fatal
// ASSERT forms can only be used in functions that return void.
pugi::xml_document pugiDe(const std::string& texto) {
  pugi::xml_document d;
  EXPECT_TRUE(d.load_string(texto.c_str(), pugi::parse_default | pugi::parse_declaration));
  return d;
}

// A missing attribute stands for version 1.0 and encoding utf-8. This also covers a document
// without any declaration: pugixml then returns an empty node, whose attributes are empty as well.
void declaracao(const pugi::xml_document& d, const DocumentoFiscal::DeclaracaoXML& x, const std::string& onde) {
  const pugi::xml_node dec = d.child("xml");
  EXPECT_EQ(dec.attribute("version") ? dec.attribute("version").value() : "1.0", x.version) << onde;
  EXPECT_EQ(dec.attribute("encoding") ? dec.attribute("encoding").value() : "utf-8", x.encoding) << onde;
}

// The text is read twice, by the class under test and by pugixml, and the field tables are
// compared group by group. The casts pick the base class that declares the fields of a table; the
// object stays the same. An ASSERT that fails leaves only this function, so the caller's next
// document is still checked.
void conferirCFeVenda(const std::string& texto, const Esperado& e, const std::string& onde) {
  CFe::CupomFiscalEletronico c;
  XML::Document arvore;
  ASSERT_TRUE(c.carregarTexto(texto.c_str(), &arvore)) << onde;
  const pugi::xml_document d = pugiDe(texto);
  const pugi::xml_node inf = d.child("CFe").child("infCFe");
  declaracao(d, c.xml, onde);
  campos::comparar(inf, campos::comuns(), static_cast<const DadosDocumentoFiscalEletronico&>(c), onde);
  campos::comparar(inf, campos::assinatura(), static_cast<const DadosDocumentoFiscalEletronico&>(c), onde);
  campos::comparar(inf, campos::identificacaoCFe(), static_cast<const CFe::DadosCupomFiscalEletronico&>(c), onde);
  campos::compararVenda(inf, c, c.valoresProduto, false, onde);
  // The complementary text may stand inside infAdic or directly under infCFe; when both exist, the
  // inner one is expected.
  const char* infCpl = inf.child("infAdic").child("infCpl") ? "infAdic/infCpl" : "infCpl";
  EXPECT_EQ(oraculo::esperado(inf, infCpl, oraculo::Forma::Linhas, ""), c.infCpl) << onde;
  // Without total/vCFe the reader works the document's value out from its items, so there is no
  // element to compare it with. RulesDocument checks that computed value instead.
  if (inf.child("total").child("vCFe")) {
    EXPECT_EQ(oraculo::esperado(inf, "total/vCFe", oraculo::Forma::Dec2, ""), c.valorDocumento.texto()) << onde;
  }
  EXPECT_EQ(e.uf, c.emit.enderEmit.UF) << onde;
  // A consistent document passes every check.
  EXPECT_NO_THROW(DocumentoFiscal::verificarCalculosXML(&arvore, c, c)) << onde;
}

// No tree is requested and no calculation check is run here, unlike for a sale: the comparison
// covers the identification, the cancelled key and the total.
void conferirCFeCancelamento(const std::string& texto, const Esperado& e, const std::string& onde) {
  CFe::CupomCancelamento c;
  ASSERT_TRUE(c.carregarTexto(texto.c_str())) << onde;
  const pugi::xml_document d = pugiDe(texto);
  const pugi::xml_node inf = d.child("CFeCanc").child("infCFe");
  declaracao(d, c.xml, onde);
  const CFe::DadosCupomFiscalCancelamento& canc = c;
  EXPECT_EQ(oraculo::esperado(inf, "@chCanc", oraculo::Forma::Texto, ""), canc.chCanc) << onde;
  EXPECT_EQ(oraculo::esperado(inf, "dEmi", oraculo::Forma::Texto, ""), canc.dEmi) << onde;
  EXPECT_EQ(oraculo::esperado(inf, "hEmi", oraculo::Forma::Texto, ""), canc.hEmi) << onde;
  campos::comparar(inf, campos::comuns(), static_cast<const DadosDocumentoFiscalEletronico&>(c), onde);
  campos::comparar(inf, campos::identificacaoCFe(), static_cast<const CFe::DadosCupomFiscalEletronico&>(c), onde);
  // A missing total is expected as 0.00 here, while for a sale the comparison is left out.
  EXPECT_EQ(oraculo::esperado(inf, "total/vCFe", oraculo::Forma::Dec2, "0.00"), c.valorDocumento.texto()) << onde;
  // Only the sale root carries a signature the reader looks at.
  EXPECT_EQ("", c.Signature.SignatureValue) << onde;
  EXPECT_EQ(e.uf, c.emit.enderEmit.UF) << onde;
}

void conferirNFCe(const std::string& texto, const Esperado& e, const std::string& onde) {
  NFCe::NotaFiscalEletronicaSaida n;
  XML::Document arvore;
  ASSERT_TRUE(n.carregarTexto(texto.c_str(), &arvore)) << onde;
  const pugi::xml_document d = pugiDe(texto);
  // The processed form is tried first and the bare NFe second. The chain of child() calls needs no
  // checks in between, because on an empty pugixml node it just returns another empty node.
  pugi::xml_node inf = d.child("nfeProc").child("NFe").child("infNFe");
  if (!inf) inf = d.child("NFe").child("infNFe");
  declaracao(d, n.xml, onde);
  campos::comparar(inf, campos::comuns(), static_cast<const DadosDocumentoFiscalEletronico&>(n), onde);
  campos::comparar(inf, campos::assinatura(), static_cast<const DadosDocumentoFiscalEletronico&>(n), onde);
  campos::comparar(inf, campos::identificacaoNFCe(), static_cast<const NFCe::DadosNotaFiscalEletronica&>(n), onde);
  campos::compararVenda(inf, n, n.valoresProduto, true, onde);
  EXPECT_EQ(e.dEmi, n.dEmi) << onde;
  EXPECT_EQ(e.hEmi, n.hEmi) << onde;
  EXPECT_EQ(e.uf, n.emit.enderEmit.UF) << onde;
  if (e.protocolo) {
    // protNFe stands beside NFe inside nfeProc, so the way there leads two levels up from infNFe.
    const std::string dh = inf.parent().parent().child("protNFe").child("infProt").child_value("dhRecbto");
    // The split below reads up to position 18, so at least 19 characters are needed; with a much
    // shorter text substr() would throw. From 2026-12-01T08:09:10-03:00 it would take 20261201 and
    // 080910, and the zone is not used.
    ASSERT_GT(dh.size(), 18u) << onde;
    EXPECT_EQ(dh.substr(0, 4) + dh.substr(5, 2) + dh.substr(8, 2), n.infProt.dataRecebimento) << onde;
    EXPECT_EQ(dh.substr(11, 2) + dh.substr(14, 2) + dh.substr(17, 2), n.infProt.horaRecebimento) << onde;
  } else {
    // With no protocol in the document these fields must be empty and not hold anything derived
    // from the emission time.
    EXPECT_EQ("", n.infProt.nProt) << onde;
    EXPECT_EQ("", n.infProt.dataRecebimento) << onde;
  }
  EXPECT_NO_THROW(DocumentoFiscal::verificarCalculosXML(&arvore, n, n)) << onde;
}

}  // namespace

// ---- every field against the independent reading

TEST(LeituraIndependente, ProjectAndOwnDocuments) {
  // Each row names the function for its kind of document, so one loop can run sales, cancellations
  // and NFC-e alike. The emission date and time are filled in for the NFC-e rows only; the CF-e
  // functions do not look at them.
  const struct {
    const char* onde;
    std::string caminho;
    void (*conferir)(const std::string&, const Esperado&, const std::string&);
    Esperado e;
  } casos[] = {
      {"1 project CF-e sale", docs::projeto("cfe-venda.xml"), conferirCFeVenda, {"SP", "", "", false}},
      {"2 project CF-e cancellation", docs::projeto("cfe-cancelamento.xml"), conferirCFeCancelamento,
       {"SP", "", "", false}},
      {"3 project NFC-e nfeProc", docs::projeto("nfce-proc.xml"), conferirNFCe, {"SP", "20261130", "143205", true}},
      // cUF 99 names no state: the address's own stays.
      {"4 rules CF-e: groups, odd codes, three MP, no vCFe", docs::fixture("cfe-regras.xml"), conferirCFeVenda,
       {"MG", "", "", false}},
      {"5 CF-e with item shares of a subtotal discount", docs::fixture("cfe-rateio.xml"), conferirCFeVenda,
       {"SP", "", "", false}},
      {"6 bare NFe, layout 4.00 with detPag", docs::fixture("nfce-400.xml"), conferirNFCe,
       {"SP", "20261201", "080910", false}},
  };
  for (const auto& c : casos) c.conferir(docs::ler(c.caminho), c.e, c.onde);
}

TEST(LeituraIndependente, SharedCFeSale) {
  KV_SHARED_FILE_OR_SKIP(p, "fiscal-samples/cfe-venda.xml");
  conferirCFeVenda(docs::ler(p), {"SP", "", "", false}, p);
}

TEST(LeituraIndependente, SharedCFeCancellation) {
  KV_SHARED_FILE_OR_SKIP(p, "fiscal-samples/cfe-cancelamento.xml");
  conferirCFeCancelamento(docs::ler(p), {"SP", "", "", false}, p);
}

TEST(LeituraIndependente, SharedNFCe) {
  KV_SHARED_FILE_OR_SKIP(p, "fiscal-samples/nfce-proc-homologacao.xml");
  conferirNFCe(docs::ler(p), {"PR", "20170412", "171407", true}, p);
}

// ---- the reading rules, value by value

TEST(LeituraRegras, RulesDocument) {
  CFe::CupomFiscalEletronico c;
  ASSERT_TRUE(c.carregarArquivo(docs::fixture("cfe-regras.xml")));
  ASSERT_EQ(3, c.quantidadeItens);
  const DocumentoFiscal::DadosItem& a = c.itens.at(0);
  // ICMS00 is tried before ICMS40, whatever their order in the document.
  EXPECT_EQ(0, a.ICMS.CST);
  EXPECT_EQ('2', a.ICMS.Orig);
  EXPECT_EQ(1800, a.ICMS.pICMS.valor());
  EXPECT_EQ(1, a.PIS.CST);  // "01"
  EXPECT_EQ('A', a.indRegra);  // "X" leaves the default
  EXPECT_EQ(900, c.itens.at(1).ICMS.CST);  // CSOSN into CST
  EXPECT_EQ('T', c.itens.at(1).indRegra);
  EXPECT_EQ(-1, c.itens.at(1).PISST.CST);  // an ST group without CST
  EXPECT_EQ(-1, c.itens.at(2).ICMS.CST);   // ICMS51 is no group the reader knows
  // No vProd: 1.5 x 3.333 truncated.
  EXPECT_EQ(499, c.valoresProduto[1].valor());
  EXPECT_EQ(2469, c.valoresProduto[0].valor());
  // cMP "07" is no payment code; the zero amount between two MP ends nothing.
  ASSERT_EQ(2, c.quantidadePagamentos());
  // The unknown code becomes 0, but the payment stays in the list with its 100.00. Of the three MP
  // groups only the one with a zero amount is left out, and the payment after it moves up to index
  // 1.
  EXPECT_EQ(0, c.pagamentos[0].cMP);
  EXPECT_EQ(10000, c.pagamentos[0].vMP.valor());
  EXPECT_EQ(5, c.pagamentos[0].cAdmC);
  EXPECT_EQ(10, c.pagamentos[1].cMP);
  EXPECT_EQ(5000, c.pagamentos[1].vMP.valor());
  // No total/vCFe: the items' values plus vOutro minus vDesc.
  EXPECT_EQ(2929, c.valorDocumento.valor());
  EXPECT_EQ("Primeira linha\nSegunda linha", c.infCpl);
  EXPECT_EQ(8, c.versaoDadosEnt);
  EXPECT_EQ("xTexto2", c.obsFisco[1].xTexto);
  EXPECT_EQ("", c.obsFisco[2].xCampo);
  EXPECT_EQ('S', c.emit.indRatISSQN);
  EXPECT_EQ("MG", c.emit.enderEmit.UF);
  EXPECT_EQ(5, c.ISSQNtot.vCOFINSST.valor());
}

TEST(LeituraRegras, BareNFeReadsAsItsProcessedForm) {
  const std::string proc = docs::ler(docs::projeto("nfce-proc.xml"));
  // The search has no closing bracket, so it also finds a start tag with attributes; it is
  // case-sensitive and passes over "nfeProc". The 6 added further down is the length of "</NFe>",
  // which keeps the end tag in the cut text.
  const size_t a = proc.find("<NFe"), b = proc.find("</NFe>");
  ASSERT_NE(b, std::string::npos);
  const std::string nua = "<?xml version=\"1.0\"?>\n" + proc.substr(a, b + 6 - a);
  NFCe::NotaFiscalEletronicaSaida p, n;
  ASSERT_TRUE(p.carregarTexto(proc.c_str()));
  ASSERT_TRUE(n.carregarTexto(nua.c_str()));
  ASSERT_EQ(p.quantidadeItens, n.quantidadeItens);
  for (int i = 0; i < p.quantidadeItens; ++i) {
    EXPECT_EQ(p.itens.at(i).xProd, n.itens.at(i).xProd);
    EXPECT_EQ(p.valoresProduto[i].valor(), n.valoresProduto[i].valor());
  }
  EXPECT_EQ(p.valorDocumento.valor(), n.valorDocumento.valor());
  EXPECT_EQ(p.totalPagamentos().valor(), n.totalPagamentos().valor());
  // The bare NFe's signature is its own; only the processed form has a protocol.
  EXPECT_EQ(p.Signature.DigestValue, n.Signature.DigestValue);
  // Rules out that the two digests are equal merely because neither was read.
  EXPECT_NE("", n.Signature.DigestValue);
  EXPECT_NE("", p.infProt.nProt);
  EXPECT_EQ("", n.infProt.nProt);
}

TEST(LeituraRegras, NFCeLayout400PaymentsAndPrecisePrices) {
  NFCe::NotaFiscalEletronicaSaida n;
  XML::Document arvore;
  ASSERT_TRUE(n.carregarTexto(docs::ler(docs::fixture("nfce-400.xml")).c_str(), &arvore));
  // One payment per detPag with an amount.
  ASSERT_EQ(2, n.quantidadePagamentos());
  EXPECT_EQ(3, n.pagamentos[0].cMP);
  EXPECT_EQ(1, n.pagamentos[1].cMP);
  EXPECT_EQ(1000, n.totalPagamentos().valor());
  // 100 x 0.0123456789 is 1.23; the model's three decimals make it 1.20.
  EXPECT_EQ(123, n.valoresProduto[0].valor());
  // The price in the model is cut to 0.012, and 100 times that is 1.20. The item value kept beside
  // the model is 1.23, so code that needs the document's figure must take valoresProduto and not
  // multiply again.
  EXPECT_EQ(120, n.itens.at(0).valorProduto().valor());
  EXPECT_EQ(736, n.totalLiquidoItens().valor());
  EXPECT_EQ(739, n.totalLiquidoDocumento().valor());
  // The check receives the tree as well as the model, and it passes here although the product of
  // the model's own price is three cents below the value that was read.
  EXPECT_NO_THROW(DocumentoFiscal::verificarCalculosXML(&arvore, n, n));
  // vBC and vISS of ISSQNtot; no CF-e totals in an NFC-e.
  EXPECT_EQ(100, n.ISSQNtot.vBC.valor());
  EXPECT_EQ(5, n.ISSQNtot.vISS.valor());
  EXPECT_EQ(0, n.vCFeLei12741.valor());
  EXPECT_EQ("Maria da Concei\xe7\xe3o", n.dest.xNome);
  EXPECT_EQ("RUA DAS FLORES", n.entrega.xLgr);
}

TEST(LeituraRegras, EmissionTimeNeedsSeconds) {
  // 16 characters: no seconds, no split.
  const std::string curto =
      docs::trocar(docs::nfceVenda(1, 1), "2026-12-01T08:09:10-03:00", "2026-12-01T08:09");
  NFCe::NotaFiscalEletronicaSaida n;
  // A time without seconds does not refuse the document; it only leaves date and time empty. The
  // second load uses the same object and fills both.
  ASSERT_TRUE(n.carregarTexto(curto.c_str()));
  EXPECT_EQ("", n.dEmi);
  EXPECT_EQ("", n.hEmi);
  ASSERT_TRUE(n.carregarTexto(docs::nfceVenda(1, 1).c_str()));
  EXPECT_EQ("20261201", n.dEmi);
  EXPECT_EQ("080910", n.hEmi);
  EXPECT_EQ("PR", n.emit.enderEmit.UF);
}

// The first document has three items, two payments and a complementary text; the second has one
// item, one payment and no such text. Each of these must be reset by the new load, since fields
// absent from the second text would otherwise keep the values of the first.
TEST(LeituraRegras, ReadingAgainDropsTheEarlierDocument) {
  CFe::CupomFiscalEletronico c;
  ASSERT_TRUE(c.carregarArquivo(docs::fixture("cfe-regras.xml")));
  ASSERT_TRUE(c.carregarTexto(docs::cfeVenda(1, 1).c_str()));
  EXPECT_EQ(1, c.quantidadeItens);
  EXPECT_EQ(1, c.quantidadePagamentos());
  EXPECT_EQ("", c.dest.CNPJ);
  EXPECT_EQ("", c.infCpl);
  EXPECT_EQ(7, c.versaoDadosEnt);
  // as_const makes the call use at() on a constant object, which throws for index 1 now that only
  // one item is left.
  EXPECT_THROW(std::as_const(c).itens.at(1), std::invalid_argument);
}

// ---- refused documents

TEST(LeituraRecusa, TruncatedForeignAndWrongRootTexts) {
  // The cuts fall at places with different risks. Rows 10 and 11 end between complete elements, so
  // no tag is broken and only the missing end tags show that something is absent. Rows 7 and 8 are
  // whole documents of another kind, refused for their root.
  const std::string venda = docs::ler(docs::projeto("cfe-venda.xml"));
  const std::string nfce = docs::ler(docs::projeto("nfce-proc.xml"));
  const std::string canc = docs::ler(docs::projeto("cfe-cancelamento.xml"));
  const struct {
    const char* onde;
    std::string texto;
  } casos[] = {
      {"1 cut inside an element's text", venda.substr(0, venda.find("<xProd>") + 10)},
      {"2 cut inside a tag", venda.substr(0, venda.find("<total>") + 4)},
      {"3 cut before the last end tag", venda.substr(0, venda.rfind("</CFe>") + 3)},
      {"4 a foreign document", "<?xml version=\"1.0\"?><html><body>x</body></html>"},
      {"5 plain text", "not a document at all"},
      {"6 empty", ""},
      {"7 a cancellation is no sale", canc},
      {"8 an NFC-e is no CF-e", nfce},
      {"9 garbage after the root", venda + "<"},
      {"10 cut between two elements", venda.substr(0, venda.find("<total>"))},
      {"11 cut after the last det's end tag", venda.substr(0, venda.rfind("</det>") + 6)},
  };
  for (const auto& c : casos) {
    // A new object for each row, so the count of 0 shows that a refused text leaves no half-read
    // items behind.
    CFe::CupomFiscalEletronico doc;
    EXPECT_FALSE(doc.carregarTexto(c.texto.c_str())) << c.onde;
    EXPECT_EQ(0, doc.quantidadeItens) << c.onde;
  }
  NFCe::NotaFiscalEletronicaSaida n;
  EXPECT_FALSE(n.carregarTexto(venda.c_str()));
  EXPECT_FALSE(n.carregarTexto(nfce.substr(0, nfce.find("</infNFe>")).c_str()));
  EXPECT_FALSE(n.carregarTexto(nullptr));
  CFe::CupomCancelamento cc;
  EXPECT_FALSE(cc.carregarTexto(venda.c_str()));
  // Blanks after the root are no trailing content.
  CFe::CupomFiscalEletronico ok;
  EXPECT_TRUE(ok.carregarTexto((venda + " \r\n\t\n").c_str()));
}

// The files are created under relative names and mkdir and mkfifo must succeed, so the test needs
// a working directory without leftovers of an earlier run.
TEST(LeituraRecusa, FilesThatAreNotRegularOrNotThere) {
  CFe::CupomFiscalEletronico c;
  EXPECT_TRUE(c.carregarArquivo(docs::projeto("cfe-venda.xml")));
  // The count is kept to compare it at the end: five loads in a row are refused, and the same
  // object must still hold the first sale.
  const int itens = c.quantidadeItens;
  ASSERT_GT(itens, 0);
  EXPECT_FALSE(c.carregarArquivo("nao-existe.xml"));
  ASSERT_EQ(0, mkdir("pasta.xml", 0755));
  EXPECT_FALSE(c.carregarArquivo("pasta.xml"));
  // A FIFO with no writer would hold a blocking open for ever.
  ASSERT_EQ(0, mkfifo("fila.xml", 0644));
  EXPECT_FALSE(c.carregarArquivo("fila.xml"));
  const std::string venda = docs::ler(docs::projeto("cfe-venda.xml"));
  kvtest::writeFile("cortado.xml", venda.substr(0, venda.size() / 2));
  EXPECT_FALSE(c.carregarArquivo("cortado.xml"));
  // A NUL byte ends the text the parser sees, not the file.
  kvtest::writeFile("nul.xml", venda + std::string(1, '\0') + "<CFe>");
  // Up to the NUL the text is a complete sale that would be accepted by itself. The load has to
  // notice that the file goes on after it.
  EXPECT_FALSE(c.carregarArquivo("nul.xml"));
  // The document kept by the earlier successful load.
  EXPECT_EQ(itens, c.quantidadeItens);
}

// The limits are 500 items, 10 payments and 10 obsFisco for a CF-e, 990 items and 100 payments for
// an NFC-e; each is tried at the limit and one above. Exceeding one throws length_error, where a
// malformed text only returns false, so a caller has to handle both.
TEST(LeituraRecusa, CapacitiesOfEachLayout) {
  const struct {
    const char* onde;
    std::string texto;
    bool nfce;
    bool aceito;
    int itens, pagamentos;
  } casos[] = {
      {"1 CF-e 500 det", docs::cfeVenda(500, 1), false, true, 500, 1},
      {"2 CF-e 501 det", docs::cfeVenda(501, 1), false, false, 0, 0},
      {"3 CF-e 10 MP", docs::cfeVenda(1, 10), false, true, 1, 10},
      {"4 CF-e 11 MP", docs::cfeVenda(1, 11), false, false, 0, 0},
      {"5 CF-e 10 obsFisco", docs::cfeVenda(1, 1, 10), false, true, 1, 1},
      {"6 CF-e 11 obsFisco", docs::cfeVenda(1, 1, 11), false, false, 0, 0},
      {"7 NFC-e 990 det", docs::nfceVenda(990, 1), true, true, 990, 1},
      {"8 NFC-e 991 det", docs::nfceVenda(991, 1), true, false, 0, 0},
      {"9 NFC-e 100 pag", docs::nfceVenda(1, 100), true, true, 1, 100},
      {"10 NFC-e 101 pag", docs::nfceVenda(1, 101), true, false, 0, 0},
      {"11 NFC-e eleven pag read as eleven", docs::nfceVenda(1, 11), true, true, 1, 11},
      {"12 NFC-e 100 detPag", docs::nfceVenda(1, 100, true), true, true, 1, 100},
      {"13 NFC-e 101 detPag", docs::nfceVenda(1, 101, true), true, false, 0, 0},
  };
  for (const auto& c : casos) {
    if (c.nfce) {
      NFCe::NotaFiscalEletronicaSaida n;
      if (!c.aceito) {
        EXPECT_THROW(n.carregarTexto(c.texto.c_str()), std::length_error) << c.onde;
        continue;
      }
      ASSERT_TRUE(n.carregarTexto(c.texto.c_str())) << c.onde;
      EXPECT_EQ(c.itens, n.quantidadeItens) << c.onde;
      EXPECT_EQ(c.pagamentos, n.quantidadePagamentos()) << c.onde;
      // The generated items are worth 1.00 each, 100 in raw units, so 990 of them must add up to
      // 99000. A lost or doubled item would show here even if the count were right.
      EXPECT_EQ(c.itens * 100LL, n.totalBrutoItens().valor()) << c.onde;
    } else {
      CFe::CupomFiscalEletronico d;
      if (!c.aceito) {
        EXPECT_THROW(d.carregarTexto(c.texto.c_str()), std::length_error) << c.onde;
        continue;
      }
      XML::Document arvore;
      ASSERT_TRUE(d.carregarTexto(c.texto.c_str(), &arvore)) << c.onde;
      EXPECT_EQ(c.itens, d.quantidadeItens) << c.onde;
      EXPECT_EQ(c.pagamentos, d.quantidadePagamentos()) << c.onde;
      EXPECT_NO_THROW(DocumentoFiscal::verificarCalculosXML(&arvore, d, d)) << c.onde;
    }
  }
  // The refusal's text is Latin-1 and ends the line.
  try {
    // FAIL() is reached only when nothing is thrown. An exception of another type passes the
    // handler and fails the test as well.
    CFe::CupomFiscalEletronico d;
    d.carregarTexto(docs::cfeVenda(501, 1).c_str());
    FAIL();
  } catch (const std::length_error& e) {
    EXPECT_EQ("O documento tem mais de 500 itens.\n", std::string(e.what()));
  }
}

// An amount that saturates when a Dinheiro is built from text is an error when it stands in a
// document. In row 2 each price is 5 x 10^18 raw units and fits, but two make 10^19, above the
// limit of about 9.22 x 10^18. In row 4 the first payment is only 7 units below the limit and the
// second adds 100.
TEST(LeituraRecusa, AmountsOutOfRange) {
  const std::string base = docs::cfeVenda(2, 1);
  const struct {
    const char* onde;
    std::string texto;
  } casos[] = {
      {"1 an amount beyond 64 bits", docs::trocar(base, "<vMP>1.00</vMP>", "<vMP>99999999999999999999.00</vMP>")},
      {"2 two items whose sum leaves the range",
       docs::trocar(docs::trocar(base, "<vProd>1.00</vProd>", "<vProd>50000000000000000.00</vProd>"),
                    "<vProd>1.00</vProd>", "<vProd>50000000000000000.00</vProd>")},
      {"3 price times quantity beyond 64 bits, no vProd",
       docs::trocar(docs::trocar(base, "<vUnCom>1.00</vUnCom><vProd>1.00</vProd>", "<vUnCom>9000000000.000</vUnCom>"),
                    "<qCom>1.0000</qCom>", "<qCom>9000000000.0000</qCom>")},
      {"4 payments whose sum leaves the range",
       docs::trocar(docs::cfeVenda(1, 2), "<vMP>1.00</vMP><", "<vMP>92233720368547758.00</vMP><")},
  };
  for (const auto& c : casos) {
    CFe::CupomFiscalEletronico d;
    try {
      d.carregarTexto(c.texto.c_str());
      // The failure is not fatal, so the remaining rows still run.
      ADD_FAILURE() << c.onde;
    } catch (const std::overflow_error& e) {
      const std::string m = e.what();
      // The message must end its line. The test for an empty text comes first because back() on an
      // empty string is undefined.
      EXPECT_EQ('\n', m.empty() ? 0 : m.back()) << c.onde << ": " << m;
    }
  }
}

TEST(LeituraLimpeza, ControlBytesBecomeBlanks) {
  std::string t = docs::ler(docs::fixture("cfe-regras.xml"));
  t = docs::trocar(t, "CAFE TORRADO 500G", "CAFE\x1b" "p\x00\x19\xfa TORRADO\t500G\nX");
  t = docs::trocar(t, "Primeira linha", "Primeira\x1d" "V\x01 linha\r");
  t = docs::trocar(t, "EMPORIO TRES IRMAOS", "EMPORIO\x07TRES");
  t = docs::trocar(t, "c2lnbmF0dXJlIHBsYWNlaG9sZGVy", "c2ln\tbmF0");
  CFe::CupomFiscalEletronico c;
  ASSERT_TRUE(c.carregarTexto(t.c_str()));
  EXPECT_EQ("CAFE p", c.itens.at(0).xProd.substr(0, 6));
  // The cast is needed where char is signed: Latin-1 letters from 0x80 up would be negative and
  // fail the comparison with 0x20.
  for (const auto& s : {c.itens.at(0).xProd, c.emit.xFant})
    for (char ch : s) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u) << s;
  // One blank takes the place of one control byte and nothing is joined: 0x01 before an existing
  // blank leaves two, and the carriage return leaves one at the end of the line. The line feed
  // itself stays, because this text is printed in lines.
  EXPECT_EQ("Primeira V  linha \nSegunda linha", c.infCpl);
  EXPECT_EQ("EMPORIO TRES", c.emit.xFant);
  // Reaches the QR only, hex-encoded: as read.
  EXPECT_EQ("c2ln\tbmF0", c.Signature.SignatureValue);
}
