// Document model: lookups, typed reads, building with temporaries, ownership.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <thread>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "xml/XML.h"

using namespace XML;
using Tarvik::DocumentoFiscal::Acumulador;

namespace {

void parseText(Document* d, const char* t) { d->parse(t, copyText); }

}  // namespace

TEST(XmlLookup, MissingStepsEndAtTheSentinelAndReadsLeaveTargets) {
  Document d;
  parseText(&d, "<r><a><b>7</b></a></r>");
  EXPECT_EQ("7", d.find("r/a/b")->value());
  _Node* miss1 = d.find("x/a/b");  // first component absent
  _Node* miss2 = d.find("r/a/c");  // last component absent
  _Node* miss3 = d.find("r/q/b");  // middle component absent
  for (_Node* m : {miss1, miss2, miss3}) {
    EXPECT_EQ(nullNode, m);
    EXPECT_FALSE(m->isValid());
    int i = 42;
    std::string s = "keep";
    char c = 'k';
    long long ll = -5;
    Acumulador<long long, 2> v(99);
    m->read(i)->read(s)->read(c)->read(ll)->read(v);
    EXPECT_EQ(42, i);
    EXPECT_EQ("keep", s);
    EXPECT_EQ('k', c);
    EXPECT_EQ(-5, ll);
    EXPECT_EQ(99, v.valor());
    EXPECT_EQ(0, m->asAcumulador().valor());
  }
}

TEST(XmlLookup, OnlyTheFirstChildOfANameIsFollowed) {
  Document d;
  parseText(&d, "<r><a/><a><b>1</b></a></r>");
  EXPECT_EQ(nullNode, d.find("r/a/b"));
  EXPECT_EQ("b", d.find("r/a")->sibling(1)->find("b")->name());
}

TEST(XmlLookup, FindFirstTriesPathsInOrder) {
  Document d;
  parseText(&d, "<NFe><infNFe>2</infNFe></NFe>");
  EXPECT_EQ("2", d.findFirst(2, "nfeProc/NFe/infNFe", "NFe/infNFe")->value());
  EXPECT_EQ(nullNode, d.findFirst(0));
  EXPECT_EQ(nullNode, d.findFirst(1, "CFe/infCFe"));
}

TEST(XmlLookup, EmptyPathComponentsMatchTheFirstComment) {
  Document d;
  parseText(&d, "<r><a/><!--c--></r>");
  EXPECT_EQ(6, d.find("r/")->type());
  EXPECT_EQ(nullNode, d.find("r/a/"));
}

TEST(XmlLookup, SameNameSiblingsCountOnlyTheRun) {
  Document d;
  parseText(&d, "<p><MP>0</MP><MP>1</MP><MP>2</MP><x/><MP>4</MP></p>");
  _Node* first = d.find("p/MP");
  _Node* second = first->sibling(1);
  // 1-4: the documented cases; 5-6 the run ends at another name.
  EXPECT_EQ("2", first->sibling(2)->value());
  EXPECT_EQ(nullNode, first->sibling(3));
  EXPECT_EQ(first, second->sibling(-1));
  EXPECT_EQ(second, second->sibling(0));
  EXPECT_EQ(nullNode, first->sibling(-1));
  EXPECT_EQ(nullNode, nullNode->sibling(2));
  EXPECT_EQ(first, second->firstSibling());
  EXPECT_EQ("x", first->lastSibling()->previous->name());
}

TEST(XmlRead, TypedReadsOfTexts) {
  struct Row {
    int n;
    const char* text;
    int asInt;        // every digit in turn
    int asNumber;     // atoi
    long long asLong; // atoll
    unsigned asUnsigned;
  };
  const Row rows[] = {
      {1, "12a3", 123, 12, 12, 12u},                        // documented: digits accumulate
      {2, "", 0, 0, 0, 0u},                                 // documented: empty gives 0
      {3, "1.5", 15, 1, 1, 1u},                             // documented: point skipped
      {4, "-3", 3, -3, -3, static_cast<unsigned>(-3)},      // documented sign rules
      {5, "  +07x", 7, 7, 7, 7u},                           // atoi skips blanks, takes a sign
      {6, "0.07", 7, 0, 0, 0u},                             // versaoDadosEnt digit form
      {7, "99999999999", INT_MAX, INT_MAX, 99999999999LL, UINT_MAX},  // saturate, no overflow
      {8, "-99999999999999999999", INT_MAX, INT_MIN, LLONG_MIN, static_cast<unsigned>(INT_MIN)},
      {9, "99999999999999999999", INT_MAX, INT_MAX, LLONG_MAX, UINT_MAX},
      {10, "4000000000", INT_MAX, INT_MAX, 4000000000LL, 4000000000u},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    Element e("v", std::string(r.text));
    int i = -1, num = -1;
    long long ll = -1;
    unsigned u = 1;
    e.read(i)->readNumber(num)->read(ll)->read(u);
    EXPECT_EQ(r.asInt, i);
    EXPECT_EQ(r.asNumber, num);
    EXPECT_EQ(r.asLong, ll);
    EXPECT_EQ(r.asUnsigned, u);
  }
  char c = 'z';
  Element("v", "").read(c);
  EXPECT_EQ('z', c);  // documented: empty text leaves the char
  Element("v", "AT").read(c);
  EXPECT_EQ('A', c);
  Acumulador<long long, 3> p;
  Acumulador<long long, 4> q;
  Acumulador<int, 2> t;
  Element("v", "2.12345").read(p)->read(q)->read(t);
  EXPECT_EQ(2123, p.valor());
  EXPECT_EQ(21234, q.valor());
  EXPECT_EQ(212, t.valor());
  EXPECT_EQ(150, Element("v", "1.50").asAcumulador().valor());
}

TEST(XmlRead, FailedLookupNeverHandsOutTheSharedEmptyValue) {
  Document d;
  d.find("nada")->value() = "written";
  EXPECT_EQ("", d.find("nada")->value());
  EXPECT_EQ("", nullNode->value());
  EXPECT_EQ("", emptyString);
  EXPECT_EQ("", nullNode->name());
  // The sentinel still points to itself and holds nothing.
  EXPECT_EQ(nullNode, nullNode->parent);
  EXPECT_EQ(nullNode, nullNode->next);
  EXPECT_EQ(nullNode, nullNode->previous);
  EXPECT_EQ(nullNode, nullNode->firstChild);
}

enum class CodigoPagamento { Dinheiro = 1, Cheque = 2 };
struct Codigo {
  int v;
  operator int() const { return v; }
};

TEST(XmlBuild, ElementValueForms) {
  struct Row {
    int n;
    std::string text;
    std::string expected;
  };
  const Row rows[] = {
      {1, Element("a", "lit").value(), "lit"},
      {2, Element("a", std::string("str")).value(), "str"},
      {3, Element("a", 0).value(), "0"},                             // CST 0 is written "0"
      {4, Element("a", -42).value(), "-42"},
      {5, Element("a", 'S').value(), "S"},                           // indicator
      {6, Element("a", 123456789012LL).value(), "123456789012"},
      {7, Element("a", Acumulador<long long, 2>(1234)).value(), "12.34"},    // money
      {8, Element("a", Acumulador<long long, 4>(15000)).value(), "1.5000"},  // quantity 1.5
      {9, Element("a", Acumulador<long long, 3>(990)).value(), "0.990"},     // unit price
      {10, Element("a", Acumulador<int, 2>(-150)).value(), "-1.50"},        // rate
      {11, Element("a", CodigoPagamento::Cheque).value(), "2"},              // code enum
      {12, Element("a", Codigo{10}).value(), "10"},                          // code class
      {13, Element("a", static_cast<const char*>(nullptr)).value(), ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.expected, r.text);
  }
}

TEST(XmlBuild, CDataRuleOfTheConstructor) {
  Element one("a", "<![CDATA[x]]>");  // 13 bytes
  EXPECT_EQ("x", one.value());
  EXPECT_TRUE(one.cdata);
  Element none("a", "<![CDATA[]]>");  // the two markers alone
  EXPECT_EQ("", none.value());
  EXPECT_TRUE(none.cdata);
  Element open("a", "<![CDATA[x]]");
  EXPECT_EQ("<![CDATA[x]]", open.value());
  EXPECT_FALSE(open.cdata);
}

TEST(XmlBuild, TransferWithNestsTemporaries) {
  // The chained form the writers use.
  Document doc;
  doc.appendChild(ProcessingInstruction("xml", new Attribute("version", "1.0")).transferWith(Attribute("encoding", "utf-8")));
  doc.appendChild(Element("CFeCanc")
                      .transferWith(Element("infCFe", "", new Attribute("chCanc", "CFe1"))
                                        .transferWith(Element("ide").transferWith(Element("CNPJ", "123")))));
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?><CFeCanc><infCFe chCanc=\"CFe1\"><ide><CNPJ>123</CNPJ></ide>"
            "</infCFe></CFeCanc>",
            doc.serialize(0, copyText));
  EXPECT_EQ(&doc, doc.find("CFeCanc/infCFe/ide/CNPJ")->root());
  EXPECT_EQ(std::string::npos, xmltest::dump(&doc).find("BROKEN")) << xmltest::dump(&doc);
}

TEST(XmlBuild, TransferLeavesTheTemporaryEmpty) {
  Element tmp("a", "t", new Attribute("x", 1));
  tmp.linkChild(new Element("b", "1"));
  _Node* heap = tmp.transfer();
  EXPECT_EQ(nullNode, tmp.firstChild);
  EXPECT_EQ(nullNode, tmp.firstAttribute());
  EXPECT_EQ("t", tmp.value());  // strings are copied, not moved
  {
    Element doomed(std::move(tmp));  // destroying the emptied temporary touches nothing
    EXPECT_EQ(nullNode, doomed.firstChild);
  }
  Document d;
  d.appendChild(heap);
  EXPECT_EQ("1", d.find("a/b")->value());
  EXPECT_EQ("1", d.find("a")->attribute("x")->value());
  EXPECT_EQ(d.find("a"), d.find("a")->attribute("x")->parent);
  EXPECT_EQ(nullNode, nullNode->transfer());
}

TEST(XmlBuild, AppendingADocumentTakesItsTopLevelNodes) {
  Document src;
  parseText(&src, "<a>1</a><b>2</b><c>3</c>");
  Element e("e");
  e.append(src);
  EXPECT_EQ(nullNode, src.firstChild);
  EXPECT_EQ("1", e.find("a")->value());
  EXPECT_EQ("3", e.find("c")->value());
  // Every taken node gets its true parent, not only the first.
  for (_Node* c = e.firstChild; c != nullNode; c = c->next) EXPECT_EQ(&e, c->parent) << c->name();
}

TEST(XmlBuild, AttributesChainInOrder) {
  Element e("e", "", new Attribute("a", "1"));
  e.appendChild(new Attribute("b", 2));
  e.appendChild(new Attribute("c", "3"));
  _Node* c = e.attribute("c");
  EXPECT_EQ("b", c->previous->name());
  EXPECT_EQ("a", c->previous->previous->name());
  EXPECT_EQ(&e, c->parent);
  EXPECT_EQ(nullNode, e.attribute("C"));  // exact, case-sensitive
  // An attribute appended to an attribute joins the same list, same parent.
  e.attribute("a")->appendChild(new Attribute("d", "4"));
  EXPECT_EQ(&e, e.attribute("d")->parent);
  EXPECT_EQ("a=\"1\" b=\"2\" c=\"3\" d=\"4\"", e.firstAttribute()->toString(copyText));
}

TEST(XmlOwnership, DestroyingANodeClosesTheChainOverTheGap) {
  Document d;
  parseText(&d, "<r><a/><b x=\"1\" y=\"2\"><c><d/></c></b><e/></r>");
  delete d.find("r/b");
  EXPECT_EQ("0 2 r=[]\n1 2 a=[]\n1 2 e=[]\n", xmltest::dump(&d));
  delete d.find("r/a");  // the first child
  EXPECT_EQ("e", d.find("r")->firstChild->name());
  EXPECT_EQ(nullNode, d.find("r/e")->previous);
  // An attribute deleted on its own leaves the list consistent.
  parseText(&d, "<r x=\"1\" y=\"2\"/>");
  delete d.find("r")->attribute("x");
  EXPECT_EQ("y", d.find("r")->firstAttribute()->name());
  EXPECT_EQ(nullNode, d.find("r")->firstAttribute()->previous);
}

TEST(XmlOwnership, RefusedNodesAreFreedAndTheSentinelStaysUnchanged) {
  // Under the leak checker these would be reported if kept nowhere.
  nullNode->append(Element("lost", "1"));
  nullNode->appendChild(new Element("lost2"));
  EXPECT_EQ(nullNode, nullNode->firstChild);
  ProcessingInstruction pi("xml");
  pi.appendChild(new Element("child"));  // only attributes are taken
  pi.appendChild(new Comment("c"));
  EXPECT_EQ(nullNode, pi.firstChild);
  Attribute a("a", "1");
  a.appendChild(new Element("child"));
  EXPECT_EQ(nullNode, a.next);
  Document d;
  d.find("missing")->append(Element("x"));
  EXPECT_EQ(nullNode, d.firstChild);
}

TEST(XmlOwnership, LinkingAnAncestorIsRefused) {
  Document d;
  parseText(&d, "<a><b><c/></b></a>");
  _Node* a = d.find("a");
  _Node* c = d.find("a/b/c");
  EXPECT_EQ(nullNode, c->linkChild(a));
  EXPECT_EQ(nullNode, c->linkChild(c));
  c->appendChild(a);  // refused and, being in a tree, left there
  EXPECT_EQ("0 2 a=[]\n1 2 b=[]\n2 2 c=[]\n", xmltest::dump(&d));
}

// A tree built by hand has a root of no parent: a refused link of it must
// leave it whole, never free it as a node nobody holds.
TEST(XmlOwnership, RefusedLinkOfARootLeavesBothTreesWhole) {
  struct Caso {
    int n;
    const char* ligaEm;  // path from the root of the node that links the root; "" the root itself
  } casos[] = {{1, ""}, {2, "b"}, {3, "b/c"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.n);
    std::unique_ptr<Element> raiz(new Element("a"));
    raiz->linkChild(new Element("b"))->linkChild(new Element("c", "1"));
    raiz->appendChild(new Attribute("x", "2"));
    const std::string antes = xmltest::dump(raiz.get());
    _Node* onde = *caso.ligaEm ? raiz->find(caso.ligaEm) : raiz.get();
    ASSERT_NE(nullNode, onde);
    onde->appendChild(raiz.get());
    EXPECT_EQ(antes, xmltest::dump(raiz.get()));
    // A plain node (no element rules) refuses the same way.
    Comment c("nota");
    c.linkChild(new Element("d"));
    c.firstChild->appendChild(&c);
    EXPECT_EQ("d", c.firstChild->name());
  }
}

TEST(XmlOwnership, MovingANodeBetweenTreesDetachesItFirst) {
  Document one, two;
  parseText(&one, "<r><a>1</a><b>2</b></r>");
  parseText(&two, "<s/>");
  two.find("s")->linkChild(one.find("r/a"));
  EXPECT_EQ("0 2 r=[]\n1 2 b=[2]\n", xmltest::dump(&one));
  EXPECT_EQ("0 2 s=[]\n1 2 a=[1]\n", xmltest::dump(&two));
  // Attributes move the same way.
  parseText(&one, "<r x=\"1\" y=\"2\"/>");
  two.find("s")->appendChild(one.find("r")->attribute("x"));
  EXPECT_EQ("0 2 r=[] y=[2]\n", xmltest::dump(&one));
  EXPECT_EQ("0 2 s=[] x=[1]\n1 2 a=[1]\n", xmltest::dump(&two));
}

TEST(XmlOwnership, LinkSiblingGivesTheWholeChainItsParent) {
  Element r("r");
  r.linkChild(new Element("a"));
  _Node* chainHead = new Element("b");
  chainHead->next = new Element("c");
  chainHead->next->previous = chainHead;
  r.firstChild->linkSibling(chainHead);
  EXPECT_EQ(&r, r.find("c")->parent);
  EXPECT_EQ("b", r.find("c")->previous->name());
}

TEST(XmlOwnership, RootOfAParsedElementIsTheDocument) {
  Document d;
  parseText(&d, "<a><b><c>1</c></b></a>");
  EXPECT_EQ(&d, d.find("a/b/c")->root());
  EXPECT_EQ(nullNode, nullNode->root());
}

TEST(XmlOwnership, NodesCrossThreads) {
  // Freed nodes are kept per thread: a node may be made in one thread and
  // freed in another, also after the thread that made it has ended, while
  // both go on parsing.
  const char* text = "<r a=\"1\"><b>2</b><c d=\"3\"/><!--x--></r>";
  auto parsedHere = [&] {
    std::unique_ptr<Document> d(new Document);
    d->parse(text, copyText);
    return d;
  };
  std::unique_ptr<Document> made;
  std::thread([&] { made = parsedHere(); }).join();
  EXPECT_EQ("3", made->find("r/c")->attribute("d")->value());
  std::unique_ptr<Document> mine = parsedHere();
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i) parsedHere();
    mine.reset();
  });
  for (int i = 0; i < 200; ++i) parsedHere();
  worker.join();
  made.reset();
  EXPECT_EQ("2", parsedHere()->find("r/b")->value());
}
