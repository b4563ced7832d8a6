// Writing: tags, escaping, indentation, and what a document read back gives.
#include <gtest/gtest.h>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "xml/XML.h"

using namespace XML;

namespace {

// The same copyText goes in and out, so a difference from the input comes from the reader or the
// writer and not from a change of character set.
std::string rewritten(const char* text, int flags = 0) {
  Document d;
  d.parse(text, copyText);
  return d.serialize(flags, copyText);
}

}  // namespace

TEST(XmlWrite, RoundTripTable) {
  struct Row {
    int n;
    const char* in;
    const char* out;
  };
  // Row 10 shows that a numeric reference isn't decoded on reading: its "&" counts as plain text
  // and is escaped, so "&#38;" comes out as "&amp;#38;". Rows 3 and 4 differ in the blank before
  // "/>", which is there when the tag has attributes.
  const Row rows[] = {
      {1, "<a>x &amp; y</a>", "<a>x &amp; y</a>"},
      // 2 decoded on reading, encoded once on writing (no &amp;amp;).
      {2, "<a b=\"1&amp;2\"/>", "<a b=\"1&amp;2\" />"},
      {3, "<a/>", "<a/>"},
      {4, "<a x=\"1\"/>", "<a x=\"1\" />"},
      {5, "<a x=\"1\" y=\"2\">t</a>", "<a x=\"1\" y=\"2\">t</a>"},
      {6, "<a><![CDATA[x<y]]></a>", "<a><![CDATA[x<y]]></a>"},
      // 7 a comment gains one blank at each end.
      {7, "<!-- nota -->", "<!--  nota  -->"},
      {8, "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r/>"},
      // 9 quotes in text stay, in values they are escaped; '>' is escaped in both.
      {9, "<a v=\"&quot;&gt;\">\"&gt;'</a>", "<a v=\"&quot;&gt;\">\"&gt;'</a>"},
      {10, "<a>1 &#38; 2</a>", "<a>1 &amp;#38; 2</a>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.out, rewritten(r.in));
  }
}

TEST(XmlWrite, IndentedAndFlat) {
  // Each level indents by two blanks, and an element that holds just text stays on one line.
  EXPECT_EQ("<a>\n  <b>1</b>\n</a>\n", rewritten("<a><b>1</b></a>", INDENT));
  EXPECT_EQ("<a><b>1</b></a>", rewritten("<a><b>1</b></a>", 0));
  EXPECT_EQ("<a><b>1</b></a>", rewritten("<a><b>1</b></a>", 2));  // other bits ignored
}

TEST(XmlWrite, ElementWithChildrenDropsItsOwnText) {
  Element a("a", "lost");
  // The child is what makes "lost" disappear: serialize writes children in place of the text,
  // while toString ignores them.
  a.append(Element("b", "1"));
  EXPECT_EQ("<a><b>1</b></a>", a.serialize(0, copyText));
  EXPECT_EQ("<a>lost</a>", a.toString(copyText));  // the node alone
}

TEST(XmlWrite, SerializeOfANodeIncludesItsFollowingSiblings) {
  Document d;
  d.parse("<r><a>1</a><b>2</b></r>", copyText);
  // The walk starts at a and goes on to b, but doesn't climb to r, so the closing tag of r is
  // absent.
  EXPECT_EQ("<a>1</a><b>2</b>", d.find("r/a")->serialize(0, copyText));
  EXPECT_EQ("", nullNode->serialize(0, copyText));
}

TEST(XmlWrite, ConverterAppliesToNamesTextsValuesAndCData) {
  Element e("a\xE7", "\xE1", new Attribute("n", "\xE3"));
  e.append(Element("q", "<![CDATA[\xE7]]>"));
  // The Latin-1 byte E7 becomes C3 A7 in the opening tag, the closing tag and the CDATA section
  // alike.
  EXPECT_EQ("<a\xC3\xA7 n=\"\xC3\xA3\"><q><![CDATA[\xC3\xA7]]></q></a\xC3\xA7>", e.serialize(0, Misc::latin1ParaUtf8));
  EXPECT_EQ("<a\xE7 n=\"\xE3\"><q><![CDATA[\xE7]]></q></a\xE7>", e.serialize(0, copyText));
}

TEST(XmlWrite, NothingReadCanInjectMarkup) {
  // A text that looks like a CDATA section with "]]>" inside, as a record
  // field read from a document would carry it.
  const std::string hostile = "<![CDATA[x]]><evil/>]]>";
  Document d;
  d.append(Element("r").transferWith(Element("a", hostile)));
  d.find("r")->append(Element("b", "", new Attribute("v", "\"><evil/>")));
  d.find("r")->append(Comment("--><evil/><!--"));
  d.find("r")->append(Element("c", "</c><evil/>"));
  const std::string xml = d.serialize(0, copyText);
  // Searching for the raw "<evil" also rules out a payload left unescaped inside a CDATA section
  // or a comment.
  EXPECT_EQ(std::string::npos, xml.find("<evil")) << xml;
  Document back;
  back.parse(xml.c_str(), copyText);
  // The outer CDATA wrapper isn't part of the value; the inner "]]>" is, and must come back as
  // text.
  EXPECT_EQ("x]]><evil/>", back.find("r/a")->value());
  EXPECT_EQ("\"><evil/>", back.find("r/b")->attribute("v")->value());
  EXPECT_EQ("</c><evil/>", back.find("r/c")->value());
  // The four are a, b, the comment and c; a fifth would mean that a payload had become a node. The
  // sibling list ends at nullNode, not at a null pointer.
  EXPECT_EQ(4, [&] {
    int n = 0;
    for (_Node* c = back.find("r")->firstChild; c != nullNode; c = c->next) ++n;
    return n;
  }());
}

TEST(XmlWrite, EmptyCDataElementIsWrittenShort) {
  Document d;
  d.append(Element("r").transferWith(Element("a", "<![CDATA[]]>")));
  EXPECT_EQ("<r><a/></r>", d.serialize(0, copyText));
}

namespace fiscal_test {
struct Endereco {
  std::string xLgr, nro;
};
// Declared after XML.h is included, so a template there finds it by argument-dependent lookup,
// through the namespace it shares with Endereco.
XML::_Node* escreverElemento(XML::_Node* e, const Endereco& r) {
  e->append(XML::Element("xLgr", r.xLgr));
  e->append(XML::Element("nro", r.nro));
  return e;
}
}  // namespace fiscal_test

TEST(XmlWrite, TransferWithARecordUsesItsWriter) {
  Document d;
  d.appendChild(Element("entrega").transferWith(fiscal_test::Endereco{"Rua A", "73"}));
  EXPECT_EQ("<entrega><xLgr>Rua A</xLgr><nro>73</nro></entrega>", d.serialize(0, copyText));
}
