// Fiscal documents: lookups the readers make, and write/read round trips, on
// the project's own documents and, where present, the shared real samples.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "support/Bytes.h"
#include "support/SharedData.h"
#include "xml/XML.h"

using namespace XML;

namespace {

// A project document (always there) or a shared sample ("" when absent).
struct Source {
  const char* label;
  std::string path;
};

std::string projectFile(const char* name) { return kvtest::projectDataPath(std::string("fiscal/") + name); }

std::string sharedFile(const char* name) {
  return kvtest::sharedDataPath(std::string("fiscal-samples/") + name);
}

// Reads the whole file into memory, so that a test can go through parse instead of load.
std::string text(const std::string& path) {
  kvtest::Bytes b = kvtest::readFile(path);
  return std::string(b.begin(), b.end());
}

// Expected values of one sale. Amounts are whole numbers scaled by the decimals of the type they
// are read into: qCom has 4 (20000 is 2.0000), vUnCom has 3 (12500 is 12.500) and vCFe has 2 (3299
// is 32.99).
struct SaleCase {
  Source src;
  const char* versaoDadosEnt;
  int versao;
  const char* nserieSAT;
  const char* cep;
  // True when dest has no child elements. A missing dest would give true as well, because the
  // sentinel's firstChild is the sentinel again.
  bool destEmpty;
  long long qCom, vUnCom;
  int csosn;
  long long vCFe;
  bool vTrocoAfterMP;
};

// Identifiers, date and time are compared as texts, so leading zeros count. Only vCFe is a number,
// with two decimals: 200 is 2.00.
struct CancCase {
  Source src;
  const char* chCanc;
  const char* id;
  const char* dEmi;
  const char* ideHEmi;
  long long vCFe;
};

// xNome and xMun hold Latin-1 bytes, the form the tree has after Misc::utf8ParaLatin1. utf8Name is
// the same name as xNome in UTF-8, the form looked for in the written document. vNF has two
// decimals, so 1350 is 13.50.
struct NfceCase {
  Source src;
  const char* xNome;
  const char* xMun;
  long long vNF;
  const char* nProt;
  const char* utf8Name;
};

}  // namespace

TEST(XmlSamples, CFeSaleLookups) {
  const SaleCase cases[] = {
      // 1: the project's sale (tests/data/fiscal/cfe-venda.xml)
      {{"project cfe-venda.xml", projectFile("cfe-venda.xml")}, "0.07", 7, "900123456", "01234000", false, 20000,
       12500, 500, 3299, true},
      // 2: the shared real sample
      {{"shared cfe-venda.xml", sharedFile("cfe-venda.xml")}, "0.06", 6, "900004019", "04362060", true, 10000, 2000,
       500, 200, true},
  };
  for (const SaleCase& c : cases) {
    SCOPED_TRACE(c.src.label);
    // An empty path must be caught before load, whose ASSERT would otherwise end the test.
    // Continuing leaves out this case alone and still runs the others.
    if (c.src.path.empty()) {
      std::cout << "note: " << c.src.label << " not present (../shared/data beside the project), case left out\n";
      continue;
    }
    Document d;
    ASSERT_TRUE(d.load(c.src.path, Misc::utf8ParaLatin1));
    // The first argument is the number of paths that follow and has to change together with them.
    _Node* inf = d.findFirst(2, "CFe/infCFe", "CFeCanc/infCFe");
    ASSERT_TRUE(inf->isValid());
    EXPECT_EQ(c.versaoDadosEnt, inf->attribute("versaoDadosEnt")->value());
    int versao = 0;
    // This read gathers every digit and skips the point: 0.07 gives 0, 0, 7 and so 7. An atoi
    // reading would give 0.
    inf->attribute("versaoDadosEnt")->read(versao);
    EXPECT_EQ(c.versao, versao);  // digit form: 0.06 reads 6
    EXPECT_EQ("1.0", d.find("xml")->attribute("version")->value());
    EXPECT_EQ(c.nserieSAT, inf->find("ide/nserieSAT")->value());
    EXPECT_EQ(c.cep, inf->find("emit/enderEmit/CEP")->value());
    EXPECT_EQ(c.destEmpty, !inf->find("dest")->firstChild->isValid());
    long long nItem = 0;
    inf->find("det")->attribute("nItem")->read(nItem);
    EXPECT_EQ(1, nItem);
    Tarvik::DocumentoFiscal::Acumulador<long long, 4> qCom;
    Tarvik::DocumentoFiscal::Acumulador<long long, 3> vUnCom;
    inf->find("det/prod/qCom")->read(qCom);
    inf->find("det/prod/vUnCom")->read(vUnCom);
    EXPECT_EQ(c.qCom, qCom.valor());
    EXPECT_EQ(c.vUnCom, vUnCom.valor());
    // A failed lookup leaves the target as it was, so the -1 would show up in the comparison as a
    // value that was never read.
    int csosn = -1;
    inf->find("det/imposto/ICMS/ICMSSN102/CSOSN")->readNumber(csosn);
    EXPECT_EQ(c.csosn, csosn);
    // asAcumulador works with two decimals, so 32.99 compares as 3299. A missing element would
    // give 0.
    EXPECT_EQ(c.vCFe, inf->find("total/vCFe")->asAcumulador().valor());
    _Node* mp = inf->find("pgto/MP");
    EXPECT_EQ("01", mp->find("cMP")->value());
    if (c.vTrocoAfterMP) {
      // sibling counts only the unbroken run of the same name, so the sentinel here means that no
      // second MP follows directly.
      EXPECT_EQ(nullNode, mp->sibling(1));  // the next sibling is vTroco
    }
    EXPECT_EQ("xCampo1", inf->find("infAdic/obsFisco")->attribute("xCampo")->value());
    // Position 0 requires the text to start with these words; what follows them is left open.
    EXPECT_EQ(0u, inf->find("infAdic/infCpl")->value().find("Valores aproximados"));
    // Checks only that the whole path down to the digest exists, not the digest's value.
    EXPECT_TRUE(d.find("CFe/Signature/SignedInfo/Reference/DigestValue")->isValid());
  }
}

TEST(XmlSamples, CFeCancellationWithAttributesOnFollowingLines) {
  const CancCase cases[] = {
      // 1: the project's cancellation
      {{"project cfe-cancelamento.xml", projectFile("cfe-cancelamento.xml")},
       "CFe35261111222333000181599001234560001236543213", "CFe35261111222333000181599001234560001247654321",
       "20261130", "144010", 3299},
      // 2: the shared real sample
      {{"shared cfe-cancelamento.xml", sharedFile("cfe-cancelamento.xml")},
       "CFe35150908723218000186599000040190000360539948", "CFe35150908723218000186599000040190000378585470",
       "20150911", "175921", 200},
  };
  for (const CancCase& c : cases) {
    SCOPED_TRACE(c.src.label);
    if (c.src.path.empty()) {
      std::cout << "note: " << c.src.label << " not present (../shared/data beside the project), case left out\n";
      continue;
    }
    Document d;
    ASSERT_TRUE(d.load(c.src.path, Misc::utf8ParaLatin1));
    // Here the second path is the one that matches, since the root element is CFeCanc. The lookup
    // of CFe/Signature below ends at the sentinel for the same reason.
    _Node* inf = d.findFirst(2, "CFe/infCFe", "CFeCanc/infCFe");
    ASSERT_TRUE(inf->isValid());
    EXPECT_EQ(c.chCanc, inf->attribute("chCanc")->value());
    EXPECT_EQ(c.id, inf->attribute("Id")->value());
    EXPECT_EQ(c.dEmi, inf->find("dEmi")->value());
    EXPECT_EQ(c.ideHEmi, inf->find("ide/hEmi")->value());
    EXPECT_EQ(c.vCFe, inf->find("total/vCFe")->asAcumulador().valor());
    EXPECT_EQ(nullNode, d.find("CFe/Signature"));
  }
}

TEST(XmlSamples, NFCeProcessedLookups) {
  const NfceCase cases[] = {
      // 1: the project's NFC-e with its protocol
      {{"project nfce-proc.xml", projectFile("nfce-proc.xml")}, "Padaria P\xE3o de Mel Ltda", "S\xE3o Paulo", 1350,
       "135260000123456", "Padaria P\xC3\xA3o de Mel Ltda"},
      // 2: the shared real sample
      {{"shared nfce-proc-homologacao.xml", sharedFile("nfce-proc-homologacao.xml")}, "Lumer Inform\xE1tica LTDA",
       "Assa\xED", 150000, "141170000192238", "Lumer Inform\xC3\xA1tica LTDA"},
  };
  for (const NfceCase& c : cases) {
    SCOPED_TRACE(c.src.label);
    if (c.src.path.empty()) {
      std::cout << "note: " << c.src.label << " not present (../shared/data beside the project), case left out\n";
      continue;
    }
    Document d;
    const std::string t = text(c.src.path);
    // The Latin-1 conversion happens while parsing, so the expected names below are compared in
    // Latin-1 bytes.
    d.parse(t.c_str(), Misc::utf8ParaLatin1);
    _Node* inf = d.findFirst(2, "nfeProc/NFe/infNFe", "NFe/infNFe");
    ASSERT_TRUE(inf->isValid());
    EXPECT_EQ(c.xNome, inf->find("emit/xNome")->value());
    EXPECT_EQ(c.xMun, inf->find("emit/enderEmit/xMun")->value());
    EXPECT_EQ(c.vNF, inf->find("total/ICMSTot/vNF")->asAcumulador().valor());
    int tPag = 0;
    // readNumber goes by atoi, so a code written with a leading zero, such as 01, reads as 1.
    inf->find("pag/tPag")->readNumber(tPag);
    EXPECT_EQ(1, tPag);
    _Node* qr = d.find("nfeProc/NFe/infNFeSupl/qrCode");
    ASSERT_TRUE(qr->isValid());
    // cdata is a member of Element, so the ASSERT above has to end the test before the cast could
    // be applied to the sentinel.
    EXPECT_TRUE(static_cast<Element*>(qr)->cdata);
    EXPECT_EQ(0u, qr->value().find("http://"));
    // The bare & signs have to come through unchanged, since the address stands in a CDATA
    // section.
    EXPECT_NE(std::string::npos, qr->value().find("&nVersao=100&tpAmb=2"));
    EXPECT_EQ(c.nProt, d.find("nfeProc/protNFe/infProt/nProt")->value());
    EXPECT_EQ("http://www.portalfiscal.inf.br/nfe", d.find("nfeProc")->attribute("xmlns")->value());
    // Written back in its own encoding, the document keeps its UTF-8 bytes
    // (no double conversion, no double escaping).
    EXPECT_NE(std::string::npos, d.serialize(0, Misc::latin1ParaUtf8).find(c.utf8Name));
  }
}

TEST(XmlSamples, WriteAndReadBackGiveTheSameTree) {
  const Source sources[] = {
      {"project cfe-venda.xml", projectFile("cfe-venda.xml")},
      {"project cfe-cancelamento.xml", projectFile("cfe-cancelamento.xml")},
      {"project nfce-proc.xml", projectFile("nfce-proc.xml")},
      {"shared cfe-venda.xml", sharedFile("cfe-venda.xml")},
      {"shared cfe-cancelamento.xml", sharedFile("cfe-cancelamento.xml")},
      {"shared nfce-proc-homologacao.xml", sharedFile("nfce-proc-homologacao.xml")},
  };
  for (const Source& src : sources) {
    SCOPED_TRACE(src.label);
    if (src.path.empty()) {
      std::cout << "note: " << src.label << " not present (../shared/data beside the project), case left out\n";
      continue;
    }
    Document d;
    ASSERT_TRUE(d.load(src.path, Misc::utf8ParaLatin1));
    // The tree of the first read is the reference, not the bytes of the file, because blanks
    // between tags are not kept in the tree.
    const std::string tree = xmltest::dump(&d);
    EXPECT_EQ(std::string::npos, tree.find("BROKEN"));
    // The cast makes both items int, as a braced list in a range for needs one type. Each layout
    // is checked on its own, and indentation must not add anything to the tree.
    for (int flags : {0, static_cast<int>(INDENT)}) {
      const std::string written = d.serialize(flags, Misc::latin1ParaUtf8);
      Document back;
      // The converter for reading must be the reverse of the one used for writing, or accented
      // letters would differ between the two trees.
      back.parse(written.c_str(), Misc::utf8ParaLatin1);
      // Comments gain blanks on each trip; the documents have none.
      EXPECT_EQ(tree, xmltest::dump(&back));
      // Writing the reread tree must give the same bytes again. This also covers what the dump
      // does not show, such as the text of comments.
      EXPECT_EQ(written, back.serialize(flags, Misc::latin1ParaUtf8));
    }
  }
}
