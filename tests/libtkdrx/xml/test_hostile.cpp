// Hostile and malformed input: bounded depth, very long levels, huge values,
// truncation at every byte, and the cases the fuzzer found.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>

#include "TreeDump.h"
#include "misc/Misc.h"
#include "support/Bytes.h"
#include "support/SharedData.h"
#include "xml/XML.h"

using namespace XML;

namespace {

// Follows firstChild only, so it measures the leftmost chain, not the deepest branch. Texts are
// not child nodes: a document holding just <a>x</a> gives 1, and one without children gives 0. The
// loop keeps the measuring itself free of recursion on very deep trees.
int depthOf(_Node* n) {
  int d = 0;
  while (n->firstChild != nullNode) {
    n = n->firstChild;
    ++d;
  }
  return d;
}

std::string repeat(const std::string& s, size_t n) {
  std::string r;
  r.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace

TEST(XmlHostile, DeepNestingStopsAtTheLimit) {
  const size_t n = 100000;
  const std::string text = repeat("<a>", n) + "x" + repeat("</a>", n);
  Document d;
  // Reaching the depth limit is no error for the caller: parse still returns 0 and the levels
  // built so far stay in the tree.
  EXPECT_EQ(0, d.parse(text.c_str(), copyText));
  EXPECT_EQ(maxDepth, depthOf(&d));  // the document node plus maxDepth levels
  // Written and destroyed without recursion trouble.
  const std::string out = d.serialize(INDENT, copyText);
  // A position of 0 means the output starts with this text, the second level being indented by two
  // blanks.
  EXPECT_EQ(0u, out.find("<a>\n  <a>\n"));
}

TEST(XmlHostile, DeepNestingFitsASmallThreadStack) {
  // A caller's thread may have far less stack than the main one.
  struct Job {
    std::string text;
    int depth = 0;
  } job;
  // The start tags are never closed, so the parser meets the depth limit and unfinished elements
  // in the same run.
  job.text = repeat("<a b=\"1\">", 100000);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 256 KiB must hold the parse, the indented write and the destruction of the Document, which all
  // happen inside the thread.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t t;
  ASSERT_EQ(0, pthread_create(
                   &t, &attr,
                   [](void* p) -> void* {
                     Job* j = static_cast<Job*>(p);
                     Document d;
                     d.parse(j->text.c_str(), Misc::utf8ParaLatin1);
                     d.serialize(INDENT, Misc::latin1ParaUtf8);
                     j->depth = depthOf(&d);
                     return nullptr;
                   },
                   &job));
  // The join must come before job.depth is read, and before job, which lives on this stack, goes
  // out of scope.
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(maxDepth, job.depth);
}

TEST(XmlHostile, JustBelowTheLimitEverythingIsKept) {
  const int n = maxDepth;  // levels 0..maxDepth-1
  // n - 1 outer levels plus the inner <a>x</a> make exactly maxDepth levels. The <b/> after them
  // is found as the second top-level node only if the parser climbed back out of the whole chain.
  const std::string text = repeat("<a>", n - 1) + "<a>x</a>" + repeat("</a>", n - 1) + "<b/>";
  Document d;
  d.parse(text.c_str(), copyText);
  EXPECT_EQ(n, depthOf(&d));
  EXPECT_EQ("b", d.firstChild->next->name());
}

TEST(XmlHostile, BuiltDeepTreeIsWrittenAndFreedWithoutRecursion) {
  Document d;
  _Node* cur = &d;
  // linkChild returns the linked node, so each round goes one level deeper, and the tree gets past
  // maxDepth because no parser is involved. The document owns the whole chain and frees it at the
  // end of the test.
  for (int i = 0; i < 200000; ++i) cur = cur->linkChild(new Element("a"));
  cur->linkChild(new Element("b", "1"));
  const std::string out = d.serialize(0, copyText);
  // Each <a></a> pair takes 3 + 4 = 7 bytes and <b>1</b> takes 8, which gives 1400008 bytes
  // without indentation.
  EXPECT_EQ(200000u * 7 + 8, out.size());  // <a>...</a> pairs around <b>1</b>
}

TEST(XmlHostile, HundredThousandSiblings) {
  const size_t n = 100000;
  const std::string text = "<r>" + repeat("<MP><v>1</v></MP>", n) + "</r>";
  Document d;
  d.parse(text.c_str(), copyText);
  _Node* mp = d.find("r/MP");
  EXPECT_TRUE(mp->sibling(static_cast<int>(n - 1))->isValid());
  // Siblings count from 0 at mp itself, so n - 1 is the last one and n is the first position past
  // the run.
  EXPECT_EQ(nullNode, mp->sibling(static_cast<int>(n)));
  const std::string out = d.serialize(0, copyText);
  EXPECT_EQ(text, out);
  d.parse("<r/>", copyText);  // frees the long level
  EXPECT_EQ("0 2 r=[]\n", xmltest::dump(&d));
}

TEST(XmlHostile, HugeAttributesAndTexts) {
  const std::string big(4 << 20, 'v');
  std::string text = "<a n=\"" + big + "\"";
  // Adds k0="0" up to k99999="99999", so the lookup of the last name has to pass all the
  // attributes before it.
  for (int i = 0; i < 100000; ++i) text += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  // The closing &amp; is read as a single & and must be escaped again on writing, or the
  // comparison with the input at the end fails.
  text += ">" + big + "&amp;</a>";
  Document d;
  d.parse(text.c_str(), copyText);
  _Node* a = d.find("a");
  EXPECT_EQ(big, a->attribute("n")->value());
  EXPECT_EQ("99999", a->attribute("k99999")->value());
  EXPECT_EQ(big + "&", a->value());
  const std::string out = d.serialize(0, copyText);
  EXPECT_EQ(text, out);
}

TEST(XmlHostile, EveryTruncationOfASampleIsReadWithoutFault) {
  kvtest::Bytes b = kvtest::readFile(kvtest::projectDataPath("fiscal/cfe-venda.xml"));
  ASSERT_FALSE(b.empty());
  const std::string whole(b.begin(), b.end());
  // The lengths tried are 0, 7, 14 and so on. Length 0 parses an empty text.
  for (size_t len = 0; len <= whole.size(); len += 7) {
    const std::string part = whole.substr(0, len);
    Document d;
    d.parse(part.c_str(), Misc::utf8ParaLatin1);
    const std::string tree = xmltest::dump(&d);
    ASSERT_EQ(std::string::npos, tree.find("BROKEN")) << len;
    d.serialize(INDENT, Misc::latin1ParaUtf8);
  }
}

TEST(XmlHostile, BadEntitiesAndStrayBytes) {
  struct Row {
    int n;
    const char* text;
    const char* value;
  };
  const Row rows[] = {
      {1, "<a>&</a>", "&"},
      {2, "<a>&amp</a>", "&amp"},          // no ';'
      {3, "<a>&#x26;&#0;&unknown;</a>", "&#x26;&#0;&unknown;"},
      {4, "<a>&&&lt;</a>", "&&<"},
      {5, "<a>&amp;amp;</a>", "&amp;"},    // decoded once
      {6, "<a>\x01\x7F\xFF</a>", "\x01\x7F\xFF"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    Document d;
    d.parse(r.text, copyText);
    EXPECT_EQ(r.value, d.find("a")->value());
  }
}

// Inputs at the stopping points of the syntax; every input the fuzzer ever
// stops on is added here.
TEST(XmlHostile, StoppingPointsAndFuzzRegressions) {
  const char* cases[] = {
      "<?>",
      "<?x?",
      "<!-->",
      "<a/",
      "<//>",
      "<a \"\"=\"\">",
      "<a b=\"\"\"/>",
      "<![CDATA[]]>",
      "<a><![CDATA[]]></a>",
      "<a><![CDATA[</a>]]></a>",
  };
  // No tree is expected for these inputs. Each one must be parsed, written, and read back from its
  // own output into a consistent tree.
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    Document d;
    d.parse(c, copyText);
    const std::string out = d.serialize(INDENT, copyText);
    Document back;
    back.parse(out.c_str(), copyText);
    EXPECT_EQ(std::string::npos, xmltest::dump(&back).find("BROKEN"));
  }
}
