// The real fiscal samples: lookups the readers make, and write/read round trips.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "support/Bytes.h"
#include "xml/XML.h"

using namespace XML;

namespace {

std::string sample(const char* name) {
  const char* dir = std::getenv("KV_SHARED_DATADIR");
  return std::string(dir ? dir : "/work/shared/data") + "/fiscal-samples/" + name;
}

std::string text(const char* name) {
  kvtest::Bytes b = kvtest::readFile(sample(name));
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST(XmlSamples, CFeSaleLookups) {
  Document d;
  ASSERT_TRUE(d.load(sample("cfe-venda.xml"), Misc::utf8ParaLatin1));
  _Node* inf = d.findFirst(2, "CFe/infCFe", "CFeCanc/infCFe");
  ASSERT_TRUE(inf->isValid());
  EXPECT_EQ("0.06", inf->attribute("versaoDadosEnt")->value());
  int versao = 0;
  inf->attribute("versaoDadosEnt")->read(versao);
  EXPECT_EQ(6, versao);  // digit form: 0.06 reads 6
  EXPECT_EQ("1.0", d.find("xml")->attribute("version")->value());
  EXPECT_EQ("900004019", inf->find("ide/nserieSAT")->value());
  EXPECT_EQ("04362060", inf->find("emit/enderEmit/CEP")->value());
  EXPECT_FALSE(inf->find("dest")->firstChild->isValid());
  long long nItem = 0;
  inf->find("det")->attribute("nItem")->read(nItem);
  EXPECT_EQ(1, nItem);
  Tarvik::DocumentoFiscal::Acumulador<long long, 4> qCom;
  Tarvik::DocumentoFiscal::Acumulador<long long, 3> vUnCom;
  inf->find("det/prod/qCom")->read(qCom);
  inf->find("det/prod/vUnCom")->read(vUnCom);
  EXPECT_EQ(10000, qCom.valor());
  EXPECT_EQ(2000, vUnCom.valor());
  int csosn = -1;
  inf->find("det/imposto/ICMS/ICMSSN102/CSOSN")->readNumber(csosn);
  EXPECT_EQ(500, csosn);
  EXPECT_EQ(200, inf->find("total/vCFe")->asAcumulador().valor());
  _Node* mp = inf->find("pgto/MP");
  EXPECT_EQ("01", mp->find("cMP")->value());
  EXPECT_EQ(nullNode, mp->sibling(1));  // the next sibling is vTroco
  EXPECT_EQ("xCampo1", inf->find("infAdic/obsFisco")->attribute("xCampo")->value());
  EXPECT_EQ(0u, inf->find("infAdic/infCpl")->value().find("Valores aproximados"));
  EXPECT_TRUE(d.find("CFe/Signature/SignedInfo/Reference/DigestValue")->isValid());
}

TEST(XmlSamples, CFeCancellationWithAttributesOnFollowingLines) {
  Document d;
  ASSERT_TRUE(d.load(sample("cfe-cancelamento.xml"), Misc::utf8ParaLatin1));
  _Node* inf = d.findFirst(2, "CFe/infCFe", "CFeCanc/infCFe");
  ASSERT_TRUE(inf->isValid());
  EXPECT_EQ("CFe35150908723218000186599000040190000360539948", inf->attribute("chCanc")->value());
  EXPECT_EQ("CFe35150908723218000186599000040190000378585470", inf->attribute("Id")->value());
  EXPECT_EQ("20150911", inf->find("dEmi")->value());
  EXPECT_EQ("175921", inf->find("ide/hEmi")->value());
  EXPECT_EQ(200, inf->find("total/vCFe")->asAcumulador().valor());
  EXPECT_EQ(nullNode, d.find("CFe/Signature"));
}

TEST(XmlSamples, NFCeProcessedLookups) {
  Document d;
  const std::string t = text("nfce-proc-homologacao.xml");
  d.parse(t.c_str(), Misc::utf8ParaLatin1);
  _Node* inf = d.findFirst(2, "nfeProc/NFe/infNFe", "NFe/infNFe");
  ASSERT_TRUE(inf->isValid());
  EXPECT_EQ("Lumer Inform\xE1tica LTDA", inf->find("emit/xNome")->value());
  EXPECT_EQ("Assa\xED", inf->find("emit/enderEmit/xMun")->value());
  EXPECT_EQ(150000, inf->find("total/ICMSTot/vNF")->asAcumulador().valor());
  int tPag = 0;
  inf->find("pag/tPag")->readNumber(tPag);
  EXPECT_EQ(1, tPag);
  _Node* qr = d.find("nfeProc/NFe/infNFeSupl/qrCode");
  ASSERT_TRUE(qr->isValid());
  EXPECT_TRUE(static_cast<Element*>(qr)->cdata);
  EXPECT_EQ(0u, qr->value().find("http://"));
  EXPECT_NE(std::string::npos, qr->value().find("&nVersao=100&tpAmb=2"));
  EXPECT_EQ("141170000192238", d.find("nfeProc/protNFe/infProt/nProt")->value());
  EXPECT_EQ("http://www.portalfiscal.inf.br/nfe", d.find("nfeProc")->attribute("xmlns")->value());
}

TEST(XmlSamples, WriteAndReadBackGiveTheSameTree) {
  for (const char* name : {"cfe-venda.xml", "cfe-cancelamento.xml", "nfce-proc-homologacao.xml"}) {
    SCOPED_TRACE(name);
    Document d;
    ASSERT_TRUE(d.load(sample(name), Misc::utf8ParaLatin1));
    const std::string tree = xmltest::dump(&d);
    EXPECT_EQ(std::string::npos, tree.find("BROKEN"));
    for (int flags : {0, static_cast<int>(INDENT)}) {
      const std::string written = d.serialize(flags, Misc::latin1ParaUtf8);
      Document back;
      back.parse(written.c_str(), Misc::utf8ParaLatin1);
      // Comments gain blanks on each trip; the samples have none.
      EXPECT_EQ(tree, xmltest::dump(&back));
      EXPECT_EQ(written, back.serialize(flags, Misc::latin1ParaUtf8));
    }
    // The document as read, written back in its own encoding, keeps its
    // UTF-8 bytes (no double conversion, no double escaping).
    const std::string flat = d.serialize(0, Misc::latin1ParaUtf8);
    if (std::string(name) == "nfce-proc-homologacao.xml") {
      EXPECT_NE(std::string::npos, flat.find("Lumer Inform\xC3\xA1tica LTDA"));
    }
  }
}
