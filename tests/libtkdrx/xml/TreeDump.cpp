/*
 * Turns a node tree into text, walking it with its own stack so that deep nesting uses no call
 * stack. The top node gets no line; its children start at depth 0. Link faults go into the same
 * text and the walk continues past them.
 */
#include "TreeDump.h"

#include <cstdio>
#include <vector>

namespace xmltest {

namespace {

std::string esc(const std::string& s) {
  std::string r;
  // Unsigned, so bytes from 0x80 up compare as large and print as two digits: 0xE9 becomes \xE9.
  for (unsigned char c : s) {
    if (c < 0x20 || c >= 0x7F || c == '[' || c == ']') {
      char b[8];
      std::snprintf(b, sizeof b, "\\x%02X", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}

}  // namespace

std::string dump(XML::_Node* top) {
  std::string out;
  struct Item {
    XML::_Node* n;
    int depth;
  };
  std::vector<Item> todo;
  XML::_Node* before = XML::nullNode;
  for (XML::_Node* c = top->firstChild; c != XML::nullNode; c = c->next) {
    if (c->parent != top || c->previous != before) out += "BROKEN-LINK at top\n";
    before = c;
    todo.push_back({c, 0});
  }
  // Without children, before is still nullNode, so lastChild() must give nullNode too.
  if (top->lastChild() != before) out += "BROKEN-LAST at top\n";
  // Depth-first without recursion, children in order.
  std::vector<Item> stack(todo.rbegin(), todo.rend());
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    XML::_Node* n = it.n;
    out += std::to_string(it.depth) + " " + std::to_string(n->type()) + " " + esc(n->name());
    out += "=[" + esc(n->value()) + "]";
    if (auto* e = dynamic_cast<XML::Element*>(n); e && e->cdata) out += " CDATA";
    XML::_Node* prev = XML::nullNode;
    for (XML::_Node* a = n->firstAttribute(); a != XML::nullNode; a = a->next) {
      out += " " + esc(a->name()) + "=[" + esc(a->value()) + "]";
      if (a->parent != n || a->previous != prev || a->type() != 3) out += " BROKEN-ATTR";
      prev = a;
    }
    out += "\n";
    std::vector<Item> kids;
    prev = XML::nullNode;
    for (XML::_Node* c = n->firstChild; c != XML::nullNode; c = c->next) {
      if (c->parent != n || c->previous != prev) out += "BROKEN-LINK under " + esc(n->name()) + "\n";
      prev = c;
      kids.push_back({c, it.depth + 1});
    }
    if (n->lastChild() != prev) out += "BROKEN-LAST under " + esc(n->name()) + "\n";
    // Pushed last to first, so the first child is popped next and its whole subtree is printed
    // before its sibling.
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
  }
  return out;
}

}  // namespace xmltest
