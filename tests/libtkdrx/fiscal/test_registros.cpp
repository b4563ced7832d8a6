// The records' defaults, the documents' capacities and the owning item list.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"

using namespace Tarvik;
using DocumentoFiscal::DadosItem;
using DocumentoFiscal::ListaPonteiros;

TEST(Registros, Defaults) {
  const DadosItem it;
  EXPECT_EQ('A', it.indRegra);
  for (int cst : {it.ICMS.CST, it.PIS.CST, it.COFINS.CST, it.PISST.CST, it.COFINSST.CST}) EXPECT_EQ(-1, cst);
  for (long long v : {it.vUnCom.valor(), it.qCom.valor(), it.vDesc.valor(), it.vOutro.valor(), it.vRatAcr.valor(),
                      it.vRatDesc.valor(), it.vItem12741.valor(), it.PIS.aliquota.valor(), it.ISSQN.vBC.valor()})
    EXPECT_EQ(0, v);
  const CFe::DadosCupomFiscalEletronico d;
  EXPECT_EQ(6, d.versaoDadosEnt);
  EXPECT_EQ(6, d.versao);
  const DocumentoFiscal::MeioPagamento m;
  EXPECT_EQ(0, m.cMP + m.cAdmC + m.vMP.valor());
}

TEST(Registros, EachDocumentHoldsWhatItsLayoutAllows) {
  const CFe::CupomFiscalEletronico c;
  const NFCe::NotaFiscalEletronicaSaida n;
  const CFe::CupomCancelamento cc;
  const NFCe::NotaFiscalEletronicaCancelamento nc;
  for (const DocumentoFiscal::DeclaracaoXML* x : {&c.xml, &n.xml, &cc.xml, &nc.xml}) {
    EXPECT_EQ("1.0", x->version);
    EXPECT_EQ("utf-8", x->encoding);
  }
  EXPECT_EQ(500, c.itens.capacidade());
  EXPECT_EQ(10u, c.pagamentos.size());
  EXPECT_EQ(500u, c.valoresProduto.size());
  EXPECT_EQ(990, n.itens.capacidade());
  EXPECT_EQ(100u, n.pagamentos.size());
  EXPECT_EQ(990u, n.valoresProduto.size());
  // An assigned document takes its capacities along.
  CFe::CupomFiscalEletronico d;
  d = CFe::CupomFiscalEletronico();
  EXPECT_EQ(500, d.itens.capacidade());
}

TEST(Registros, CopiesOwnTheirItems) {
  auto original = std::make_unique<CFe::CupomFiscalEletronico>();
  for (int i = 0; i < 3; ++i) {
    original->itens.at(i).xProd = "ITEM " + std::to_string(i);
    original->quantidadeItens = i + 1;
  }
  auto copia = std::make_unique<CFe::CupomFiscalEletronico>(*original);
  const auto& o = std::as_const(*original);
  const auto& c = std::as_const(*copia);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(&o.itens.at(i), &c.itens.at(i));
    EXPECT_EQ(o.itens.at(i).xProd, c.itens.at(i).xProd);
  }
  copia.reset();
  EXPECT_EQ("ITEM 2", o.itens.at(2).xProd);
  // Assignment too.
  CFe::CupomFiscalEletronico outro;
  outro = *original;
  original->itens.at(0).xProd = "MUDOU";
  EXPECT_EQ("ITEM 0", std::as_const(outro).itens.at(0).xProd);
}

TEST(Registros, ItemListPositions) {
  ListaPonteiros<DadosItem> l(500);
  const ListaPonteiros<DadosItem>& leitura = l;
  const struct {
    const char* onde;
    int posicao;
    bool escrita;
    bool aceita;
  } casos[] = {
      {"1 read of an empty slot", 0, false, false},
      {"2 write creates the item", 0, true, true},
      {"3 read of the created item", 0, false, true},
      {"4 read past the capacity", 500, false, false},
      {"5 write past the capacity", 500, true, false},
      {"6 read of a negative position", -1, false, false},
      {"7 write of a negative position", -1, true, false},
      {"8 write of the last slot", 499, true, true},
  };
  for (const auto& c : casos) {
    auto acesso = [&] { c.escrita ? (void)l.at(c.posicao) : (void)leitura.at(c.posicao); };
    if (c.aceita) {
      EXPECT_NO_THROW(acesso()) << c.onde;
    } else {
      try {
        acesso();
        ADD_FAILURE() << c.onde;
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ("invalid position", e.what()) << c.onde;
      }
    }
  }
  l.clear();
  EXPECT_EQ(0, l.capacidade());
  EXPECT_THROW(l.at(0), std::invalid_argument);
  // No slot array at all.
  ListaPonteiros<DadosItem> vazia;
  EXPECT_THROW(vazia.at(0), std::invalid_argument);
}
