/*
 * Turns the node tree back into XML text and converts the predefined entities in both directions.
 * Both serialize methods hand a string stream to writeTree, which walks the nodes and asks each
 * for its toString, or for its opening and closing tags when it is an element with children.
 * Converted text is escaped by encodeEntities on its way out, except inside a CDATA section. Lists
 * end at nullNode, not at a null pointer.
 */
#include <sstream>
#include <vector>

#include "xml/XML.h"

namespace XML {

namespace {

struct Entity {
  char c;
  const char* text;
  size_t len;
};
const Entity entities[] = {{'\'', "&apos;", 6}, {'"', "&quot;", 6}, {'<', "&lt;", 4}, {'>', "&gt;", 4}, {'&', "&amp;", 5}};

}  // namespace

std::string decodeEntities(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The index moves past a whole entity at once and output is never rescanned, so "&amp;lt;"
  // decodes to "&lt;" and not to "<". An '&' that starts none of the table's entities is copied as
  // it is.
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      bool found = false;
      for (const Entity& e : entities) {
        if (text.compare(i, e.len, e.text) == 0) {
          out += e.c;
          i += e.len;
          found = true;
          break;
        }
      }
      if (found) continue;
    }
    out += text[i++];
  }
  return out;
}

std::string encodeEntities(const std::string& text, int mode) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      // Escaped in values too: the reader ends a tag at the first '>'.
      case '>': out += "&gt;"; break;
      case '"':
        if (mode == ATTRIBUTE_MODE)
          out += "&quot;";
        else
          out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string _Node::toString(Converter) const { return std::string(); }

std::string Element::openingTag(Converter f) const {
  std::string s = "<" + f(name_);
  if (attributes != nullNode) {
    s += ' ';
    s += attributes->toString(f);
  }
  // Must agree with closingTag, which returns nothing for an empty element: "<a/>" or "<a x="1"
  // />" stands alone.
  const bool empty = isEmpty();
  if (empty && attributes != nullNode) s += ' ';
  if (empty) s += '/';
  s += '>';
  return s;
}

std::string Element::closingTag(Converter f) const { return isEmpty() ? std::string() : "</" + f(name_) + ">"; }

std::string Element::toString(Converter f) const {
  if (cdata && !isEmpty()) {
    // Converted before the search, so the test sees exactly the text that would be written.
    const std::string t = f(text_);
    // "]]>" would end the section early; such a text goes out escaped.
    if (t.find("]]>") == std::string::npos) return openingTag(f) + "<![CDATA[" + t + "]]>" + closingTag(f);
  }
  return openingTag(f) + encodeEntities(f(text_), TEXT_MODE) + closingTag(f);
}

std::string Attribute::toString(Converter f) const {
  std::string s;
  for (const _Node* a = this; a != nullNode; a = a->next) {
    if (a != this) s += ' ';
    s += a->name();
    s += "=\"";
    s += encodeEntities(f(const_cast<_Node*>(a)->value()), ATTRIBUTE_MODE);
    s += '"';
  }
  return s;
}

std::string Comment::toString(Converter f) const { return "<!-- " + encodeEntities(f(text_), TEXT_MODE) + " -->"; }

std::string ProcessingInstruction::toString(Converter f) const {
  std::string s = "<?" + encodeEntities(f(target_), TEXT_MODE);
  if (attributes != nullNode) {
    s += ' ';
    s += attributes->toString(f);
  }
  s += "?>";
  return s;
}

void writeTree(std::ostream& out, _Node* n, int depth, int flags, Converter f) {
  if (!n) return;
  // The toString methods call f without testing it, so a null converter has to be replaced here.
  if (!f) f = copyText;
  const bool indent = (flags & INDENT) != 0;
  auto emit = [&](int d, const std::string& s) {
    if (indent) out << std::string(static_cast<size_t>(d) * 2, ' ');
    out << s;
    if (indent) out << '\n';
  };
  // Walks children and siblings with its own stack: neither a deep nor a
  // very long level can exhaust the call stack.
  struct Frame {
    _Node* node;
    int depth;
    Element* close;
  };
  std::vector<Frame> stack;
  _Node* cur = n;
  int d = depth;
  for (;;) {
    while (cur != nullNode) {
      Element* e = cur->type() == 2 ? dynamic_cast<Element*>(cur) : nullptr;
      const bool hasChildren = cur->firstChild != nullNode;
      if (e && hasChildren) {
        emit(d, e->openingTag(f));
      } else {
        emit(d, cur->toString(f));
        e = nullptr;
      }
      if (hasChildren) {
        // Remembers where to resume once the children are written; close stays null for a parent
        // that isn't an Element, which then gets no closing tag.
        stack.push_back({cur, d, e});
        cur = cur->firstChild;
        ++d;
      } else {
        cur = cur->next;
      }
    }
    if (stack.empty()) break;
    // Copied, since pop_back destroys the stacked frame. For a holding b, followed by c, this
    // writes </a> at a's depth and goes on with c.
    const Frame fr = stack.back();
    stack.pop_back();
    if (fr.close) emit(fr.depth, fr.close->closingTag(f));
    cur = fr.node->next;
    d = fr.depth;
  }
}

std::string _Node::serialize(int flags, Converter f) {
  std::ostringstream os;
  writeTree(os, this, 0, flags, f);
  return os.str();
}

std::string Document::serialize(int flags, Converter f) {
  std::ostringstream os;
  // Starts at the first child, so the document node itself adds no line and an empty document
  // gives an empty string.
  writeTree(os, firstChild, 0, flags, f);
  return os.str();
}

}  // namespace XML
