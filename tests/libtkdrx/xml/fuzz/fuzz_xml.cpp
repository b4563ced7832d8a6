// libFuzzer target for the XML parser and writer. Besides crashes, leaks and
// undefined behaviour it stops on: a tree whose links disagree, and a text or
// attribute value that doesn't come back unchanged after being written and
// read again (markup injected through content).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "misc/Misc.h"
#include "xml/XML.h"

using namespace XML;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_xml: %s: [%s]\n", what, detail.c_str());
  std::abort();
}

// Every link agrees with its counterpart; returns the nodes in document order.
std::vector<_Node*> checkedNodes(_Node* top) {
  std::vector<_Node*> out;
  std::vector<_Node*> stack{top};
  while (!stack.empty()) {
    _Node* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    _Node* prev = nullNode;
    for (_Node* a = n->firstAttribute(); a != nullNode; a = a->next) {
      if (a->parent != n || a->previous != prev || a->type() != 3) fail("attribute links", n->name());
      prev = a;
    }
    prev = nullNode;
    std::vector<_Node*> kids;
    for (_Node* c = n->firstChild; c != nullNode; c = c->next) {
      if (c->parent != n || c->previous != prev) fail("child links", n->name());
      prev = c;
      kids.push_back(c);
    }
    if (n->lastChild() != prev) fail("last child", n->name());
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
  }
  return out;
}

void roundTripText(Element* e) {
  Document d;
  Element t("t", e->value());
  t.cdata = e->cdata;
  d.append(t);
  const std::string xml = d.serialize(0, copyText);
  Document back;
  back.parse(xml.c_str(), copyText);
  _Node* r = back.find("t");
  if (r->value() != e->value() || r->next != nullNode || r->firstChild != nullNode) fail("text round trip", xml);
}

void roundTripAttribute(_Node* a) {
  Document d;
  d.append(Element("t", "", new Attribute("v", a->value())));
  const std::string xml = d.serialize(0, copyText);
  Document back;
  back.parse(xml.c_str(), copyText);
  if (back.find("t")->attribute("v")->value() != a->value()) fail("attribute round trip", xml);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the converter, the rest is the document.
  const Converter read = (data[0] & 1) ? Misc::utf8ParaLatin1 : copyText;
  const Converter write = (data[0] & 1) ? Misc::latin1ParaUtf8 : copyText;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  Document d;
  d.parse(text.c_str(), read);
  std::vector<_Node*> nodes = checkedNodes(&d);

  size_t checked = 0;
  for (_Node* n : nodes) {
    if (++checked > 64) break;
    if (n->type() == 2 && n->firstChild == nullNode) roundTripText(static_cast<Element*>(n));
    for (_Node* a = n->firstAttribute(); a != nullNode; a = a->next) roundTripAttribute(a);
  }

  for (int flags : {0, 1}) {
    const std::string out = d.serialize(flags, write);
    Document back;
    back.parse(out.c_str(), read);
    checkedNodes(&back);
  }

  // Move the first top-level node into another tree, then drop both.
  if (d.firstChild != nullNode) {
    Element holder("h");
    holder.linkChild(d.firstChild);
    checkedNodes(&holder);
    checkedNodes(&d);
  }
  return 0;
}
