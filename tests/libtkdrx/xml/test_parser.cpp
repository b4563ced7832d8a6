// Parsing: the accepted syntax, its stopping points, entities and CDATA.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "xml/XML.h"

using namespace XML;

namespace {

std::string parsed(const char* text, Converter f = copyText) {
  Document d;
  EXPECT_EQ(0, d.parse(text, f));
  return xmltest::dump(&d);
}

}  // namespace

TEST(XmlParse, SyntaxTable) {
  struct Row {
    int n;
    const char* text;
    const char* tree;  // TreeDump lines: depth kind name=[value] attributes
  };
  const Row rows[] = {
      // 1-2 entities: the five predefined ones decode, anything else stays.
      {1, "<a>x &amp; y</a>", "0 2 a=[x & y]\n"},
      {2, "<a>1 &#38; 2 & 3 &lt;&gt;&quot;&apos;&amp;lt;</a>", "0 2 a=[1 &#38; 2 & 3 <>\"'&lt;]\n"},
      // 3 attribute values are decoded as they are encoded on writing.
      {3, "<a b=\"1&amp;2\"/>", "0 2 a=[] b=[1&2]\n"},
      // 4-6 empty-element tags, with and without a blank before the slash.
      {4, "<a/>", "0 2 a=[]\n"},
      {5, "<a x=\"1\"/>", "0 2 a=[] x=[1]\n"},
      {6, "<a x=\"1\" />", "0 2 a=[] x=[1]\n"},
      // 7 text before a child is skipped.
      {7, "<a>t<b>1</b>u</a>", "0 2 a=[]\n1 2 b=[1]\n"},
      // 8-9 CDATA kept as text with the mark; blanks around it defeat it.
      {8, "<a><![CDATA[x<y]]></a>", "0 2 a=[x<y] CDATA\n"},
      {9, "<a> <![CDATA[x]]></a>", "0 2 a=[]\n1 2 !\\x5BCDATA\\x5Bx\\x5D\\x5D=[]\n"},
      // 10-11 processing instructions with and without attributes.
      {10, "<?xml version=\"1.0\"?><r/>", "0 7 xml=[xml] version=[1.0]\n0 2 r=[]\n"},
      {11, "<?pi?>", "0 7 pi=[pi]\n"},
      // 12-13 comments keep their blanks; "<!-->" stops the level.
      {12, "<!-- nota --><r/>", "0 6 =[]\n0 2 r=[]\n"},
      {13, "<r><!--></r><s/>", "0 2 r=[]\n"},
      // 14 an end tag with a blank before '>' is refused and stops there.
      {14, "<a>1</a ><b/>", "0 2 a=[]\n"},
      // 15 a start tag without its end tag is tolerated inside its parent.
      {15, "<r><a></r><s/>", "0 2 r=[]\n1 2 a=[]\n0 2 s=[]\n"},
      // 16 single quotes don't delimit values.
      {16, "<a b='1'>x</a>", "0 2 a=[x]\n"},
      // 17 '>' inside a value ends the tag there.
      {17, "<a b=\"x>y\">t</a>", "0 2 a=[y\">t]\n"},
      // 18 an empty tag and a blank right after '<' stop the level.
      {18, "<r/><><s/>", "0 2 r=[]\n"},
      {19, "<r/>< s/>", "0 2 r=[]\n"},
      // 20 namespace prefixes and DOCTYPE are plain names.
      {20, "<!DOCTYPE x><ns:a>1</ns:a>", "0 2 !DOCTYPE=[]\n1 2 ns:a=[1]\n"},
      // 21 attributes after tabs and line ends, names ended by a line end.
      {21, "<infCFe\n  Id=\"C1\"\tversao=\"0.06\">v</infCFe>", "0 2 infCFe=[v] Id=[C1] versao=[0.06]\n"},
      // 22-23 truncated input keeps what was built.
      {22, "<r><a>1</a><b>2", "0 2 r=[]\n1 2 a=[1]\n"},
      {23, "<r><a>1</a><b", "0 2 r=[]\n1 2 a=[1]\n"},
      // 24 an unterminated comment or CDATA stops the level.
      {24, "<r><a>1</a><!-- x </r>", "0 2 r=[]\n1 2 a=[1]\n"},
      {25, "<r><a><![CDATA[x</a></r>", "0 2 r=[]\n"},
      // 26 an attribute without a name ends the scan.
      {26, "<a =\"1\" b=\"2\"/>", "0 2 a=[]\n"},
      // 27 empty text and nothing at all.
      {27, "", ""},
      {28, "no markup", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(r.tree, parsed(r.text));
  }
}

TEST(XmlParse, CommentTextIsKeptWithItsBlanks) {
  Document d;
  d.parse("<!-- nota -->", copyText);
  ASSERT_EQ(6, d.firstChild->type());
  EXPECT_EQ(" nota ", static_cast<Comment*>(d.firstChild)->text());
}

TEST(XmlParse, TextsPassTheConverterCDataIncluded) {
  // UTF-8 "Informática", "ação" in CDATA and in an attribute.
  Document d;
  d.parse("<a n=\"Jo\xC3\xA3o\"><x>Inform\xC3\xA1tica</x><q><![CDATA[a\xC3\xA7\xC3\xA3o]]></q></a>",
          Misc::utf8ParaLatin1);
  EXPECT_EQ("Inform\xE1tica", d.find("a/x")->value());
  EXPECT_EQ("a\xE7\xE3o", d.find("a/q")->value());
  EXPECT_EQ("Jo\xE3o", d.find("a")->attribute("n")->value());
}

TEST(XmlParse, ParsingTwiceKeepsOnlyTheSecondText) {
  Document d;
  d.parse("<a>1</a>", copyText);
  d.parse("<b>2</b>", copyText);
  EXPECT_EQ("0 2 b=[2]\n", xmltest::dump(&d));
  d.parse(nullptr, copyText);
  EXPECT_EQ(nullNode, d.firstChild);
}

TEST(XmlParse, ParseAdvancesTheCursorPastOneLevel) {
  Element r("r");
  const char* text = "<a>1</a><b/></r><c/>";
  const char* c = text;
  _Node::parse(&r, &c, copyText);
  EXPECT_EQ("0 2 a=[1]\n0 2 b=[]\n", xmltest::dump(&r));
  EXPECT_EQ(0, std::string(c).find("</r>"));
}

TEST(XmlLoad, MissingFileLeavesTheDocument) {
  Document d;
  d.parse("<a>1</a>", copyText);
  EXPECT_FALSE(d.load("does-not-exist.xml", copyText));
  EXPECT_FALSE(d.load(".", copyText));  // a directory can be opened but not read
  EXPECT_EQ("0 2 a=[1]\n", xmltest::dump(&d));
}

TEST(XmlLoad, FileEndsAtItsFirstNulByte) {
  {
    std::ofstream f("doc.xml", std::ios::binary);
    f << "<a>1</a>" << '\0' << "<b>2</b>";
  }
  Document d;
  ASSERT_TRUE(d.load("doc.xml", copyText));
  EXPECT_EQ("0 2 a=[1]\n", xmltest::dump(&d));
  { std::ofstream f("empty.xml", std::ios::binary); }
  EXPECT_TRUE(d.load("empty.xml", copyText));
  EXPECT_EQ(nullNode, d.firstChild);
}

// Only a regular file is read: a FIFO in the document's place would block the
// open until a writer came, a device such as /dev/zero would never end.
TEST(XmlLoad, NonRegularFilesAreNotReadAndDoNotBlock) {
  ASSERT_EQ(0, mkfifo("fifo.xml", 0644));
  // In a child, so a load that blocks fails the case instead of hanging it.
  const pid_t filho = fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    alarm(5);
    Document d;
    d.parse("<a>1</a>", copyText);
    const bool carregou = d.load("fifo.xml", copyText);
    _exit(!carregou && xmltest::dump(&d) == "0 2 a=[1]\n" ? 0 : 1);
  }
  int estado = 0;
  ASSERT_EQ(filho, waitpid(filho, &estado, 0));
  EXPECT_TRUE(WIFEXITED(estado)) << "the load blocked (killed by the alarm)";
  EXPECT_EQ(0, WEXITSTATUS(estado));
}

TEST(XmlParse, RunsOfAnyLengthReadAlike) {
  // The scanner crosses short runs itself and leaves long ones to the C
  // library: a text, an attribute value, a name, the blanks between tags and
  // the blanks inside a tag read the same at every length, wherever a byte
  // that needs decoding falls.
  for (size_t len : {0, 1, 31, 32, 33, 62, 63, 64, 65, 66, 100, 127, 128, 129, 300}) {
    for (size_t at : {size_t{0}, len / 2, size_t{61}, size_t{62}, size_t{63}, size_t{64}, size_t{65}, len}) {
      if (at > len) continue;
      SCOPED_TRACE(std::to_string(len) + " at " + std::to_string(at));
      const std::string x(len, 'x');
      const std::string head = x.substr(0, at), rest = x.substr(at);
      const std::string name = "n" + std::string(len, 'm');
      const std::string doc = "<r>" + std::string(len, ' ') + "<a>" + head + "&amp;" + rest + "</a>" +
                              std::string(len, '\n') + "<b c=\"" + head + "\xC3\xA9" + rest + "\"" +
                              std::string(len, '\t') + "d=\"" + x + "\">" + x + "</b><" + name + ">" + head +
                              "\xC3\xA9" + rest + "</" + name + "><e>" + x + "</e></r>";
      Document d;
      d.parse(doc.c_str(), Misc::utf8ParaLatin1);
      EXPECT_EQ(head + "&" + rest, d.find("r/a")->value());
      EXPECT_EQ(head + "\xE9" + rest, d.find("r/b")->attribute("c")->value());
      EXPECT_EQ(x, d.find("r/b")->attribute("d")->value());
      EXPECT_EQ(x, d.find("r/b")->value());
      EXPECT_EQ(head + "\xE9" + rest, d.find("r/" + name)->value());
      EXPECT_EQ(x, d.find("r/e")->value());
      EXPECT_EQ("r", d.find("r/e")->parent->name());
    }
  }
}
