#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "misc/Misc.h"
#include "xml/XML.h"

namespace XML {

namespace {

// Names end at any blank: an attribute written on the next line still parts
// from the element's name.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* findBlank(const char* b, const char* e) {
  for (; b < e; ++b)
    if (isBlank(*b)) return b;
  return nullptr;
}

const char* findByte(const char* b, const char* e, char ch) {
  if (b >= e) return nullptr;
  return static_cast<const char*>(std::memchr(b, ch, static_cast<size_t>(e - b)));
}

// The end tag "</name>" exactly at p.
bool endTagAt(const char* p, const char* name, size_t len) {
  return p && p[0] == '<' && p[1] == '/' && (len == 0 || p[2] == name[0]) && std::strncmp(p + 2, name, len) == 0 &&
         p[2 + len] == '>';
}

// Plain ASCII without '&': text that the byte converters and the entity
// decoder would hand back unchanged. Most of a fiscal document is such text.
bool plainText(const char* b, const char* e) {
  unsigned char high = 0;
  for (const char* p = b; p < e; ++p) high |= static_cast<unsigned char>(*p);
  return !(high & 0x80) && !findByte(b, e, '&');
}

bool keepsAscii(Converter f) { return f == copyText || f == Misc::utf8ParaLatin1 || f == Misc::latin1ParaUtf8; }

// The text of [b, e) in the library's encoding, entities decoded unless it
// is CDATA or a comment.
std::string readText(const char* b, const char* e, Converter f, bool entities) {
  if (keepsAscii(f) && plainText(b, e)) return std::string(b, e);
  std::string t = f(std::string(b, e));
  if (entities && t.find('&') != std::string::npos) return decodeEntities(t);
  return t;
}

// Attributes read from a tag before its node exists; freed if never attached.
struct Pending {
  _Node* head = nullNode;
  _Node* tail = nullNode;
  Pending() = default;
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() {
    while (head != nullNode) {
      _Node* n = head->next;
      delete head;
      head = n;
    }
  }
  void add(_Node* a) {
    if (tail == nullNode) {
      head = a;
    } else {
      tail->next = a;
      a->previous = tail;
    }
    tail = a;
  }
  _Node* release() {
    _Node* h = head;
    head = tail = nullNode;
    return h;
  }
};

// name="value" pairs in [p, gt): only double quotes delimit a value.
void scanAttributes(const char* p, const char* gt, Converter f, Pending& pending) {
  for (;;) {
    const char* q1 = findByte(p, gt, '"');
    if (!q1) return;
    const char* q2 = findByte(q1 + 1, gt, '"');
    if (!q2) return;
    // The byte before the quote is the '=' of name="value".
    // The name, without the blanks around it.
    const char* nb = p;
    const char* ne = q1 - 1;
    while (nb < ne && static_cast<unsigned char>(*nb) <= 0x20) ++nb;
    while (ne > nb && static_cast<unsigned char>(ne[-1]) <= 0x20) --ne;
    if (ne <= nb) return;
    pending.add(new Attribute(std::string(nb, ne), readText(q1 + 1, q2, f, true)));
    p = findBlank(q2 + 1, gt);
    if (!p) return;
  }
}

}  // namespace

void _Node::parse(_Node* parent, const char** cursor, Converter f) {
  if (!parent || parent == nullNode || !cursor || !*cursor) return;
  const char* c = *cursor;
  parseLevel(parent, c, f ? f : copyText, 0);
  *cursor = c;
}

void _Node::parseLevel(_Node* root, const char*& c, Converter f, int depth) {
  if (depth >= maxDepth) return;
  // The levels still open, each waiting for its element's end tag. Kept on
  // the heap: a deep document costs no call stack.
  struct Open {
    _Node* parent;
    _Node* tail;
    const char* name;
    size_t nameLen;
  };
  std::vector<Open> open;
  _Node* P = root;
  _Node* tail = P->lastChild();
  auto link = [&](_Node* n) {
    n->parent = P;
    n->previous = tail;
    if (tail != nullNode)
      tail->next = n;
    else
      P->firstChild = n;
    P->lastChild_ = n;
    tail = n;
  };

  for (;;) {
    // One pass reads one construct of the current level; `false` means the
    // level has ended or stopped and its caller looks for its own end tag.
    const bool more = [&]() -> bool {
      Pending pending;
      const char* lt = std::strchr(c, '<');
      if (!lt || lt[1] == '/') return false;
      const char* gt = std::strchr(lt + 1, '>');
      if (!gt) return false;

      const char* nameStart = lt + 1;
      const char* nameEnd = gt;
      if (const char* sp = findBlank(nameStart, gt)) {
        scanAttributes(sp, gt, f, pending);
        nameEnd = sp;
      }

      if (gt > nameStart && gt[-1] == '/') {
        if (nameEnd == gt) --nameEnd;
        if (nameEnd == nameStart) return false;
        Element* e = new Element(std::string(nameStart, nameEnd));
        link(e);
        e->appendChild(pending.release());
        c = gt + 1;
        return true;
      }

      if (nameEnd == nameStart) return false;

      if (*nameStart == '?' && gt[-1] == '?') {
        const char* tb = nameStart + 1;
        const char* te = nameEnd;
        if (nameEnd == gt && te > tb) --te;
        ProcessingInstruction* pi = new ProcessingInstruction(std::string(tb, te));
        link(pi);
        pi->appendChild(pending.release());
        c = gt + 1;
        return true;
      }

      if (*nameStart == '!' && gt - nameStart >= 3 && std::strncmp(nameStart, "!--", 3) == 0) {
        const char* e = std::strstr(lt + 2, "-->");
        // "<!-->" has no comment in it.
        if (!e || e < lt + 4) return false;
        link(new Comment(readText(lt + 4, e, f, false)));
        c = e + 3;
        return true;
      }

      const size_t nameLen = static_cast<size_t>(nameEnd - nameStart);
      const char* content = gt + 1;
      const bool isCData = content[0] == '<' && content[1] == '!' && std::strncmp(content, "<![CDATA[", 9) == 0;
      const char* ce;
      if (isCData) {
        const char* e = std::strstr(content, "]]>");
        if (!e) return false;
        ce = e + 3;
      } else {
        ce = std::strchr(content, '<');
        if (!ce) return false;
      }

      if (endTagAt(ce, nameStart, nameLen)) {
        // CDATA content passes the converter like any other text.
        std::string text = isCData ? readText(content + 9, ce - 3, f, false) : readText(content, ce, f, true);
        Element* e = new Element(std::string(nameStart, nameEnd));
        link(e);
        e->value() = std::move(text);
        e->cdata = isCData;
        e->appendChild(pending.release());
        c = ce + nameLen + 3;
        return true;
      }

      Element* e = new Element(std::string(nameStart, nameEnd));
      link(e);
      e->appendChild(pending.release());
      c = gt + 1;
      open.push_back({P, tail, nameStart, nameLen});
      P = e;
      tail = nullNode;
      // At the depth limit the new level reads nothing, as at an early end.
      return depth + static_cast<int>(open.size()) < maxDepth;
    }();
    if (more) continue;

    // Close levels until one finds its end tag at the cursor.
    for (;;) {
      if (open.empty()) return;
      const Open o = open.back();
      open.pop_back();
      P = o.parent;
      tail = o.tail;
      const char* et = std::strchr(c, '<');
      if (endTagAt(et, o.name, o.nameLen)) {
        c = et + o.nameLen + 3;
        break;
      }
    }
  }
}

int Document::parse(const char* text, Converter f) {
  removeChildren();
  if (text) {
    const char* c = text;
    _Node::parse(this, &c, f);
  }
  return 0;
}

bool Document::load(const std::string& path, Converter f) {
  // Non-blocking and regular files only: a FIFO in the document's place would
  // hold the open until a writer came, a device could feed bytes without end.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  std::FILE* fp = fdopen(fd, "rb");
  if (!fp) {
    close(fd);
    return false;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
  // A read error (a directory, a failing device) is not an empty document.
  const bool failed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (failed) return false;
  parse(bytes.c_str(), f);
  return true;
}

}  // namespace XML
