#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "misc/Misc.h"
#include "xml/XML.h"

namespace XML {

namespace {

// What each byte means to the scanner, for the scans that go a byte at a time.
enum : unsigned char { kLt = 1, kGt = 2, kBlank = 4, kEnd = 8, kSpecial = 16 };

struct CharClasses {
  unsigned char of[256];
  constexpr CharClasses() : of() {
    of[static_cast<unsigned char>('<')] = kLt;
    of[static_cast<unsigned char>('>')] = kGt;
    // Names end at any blank: an attribute written on the next line still
    // parts from the element's name.
    for (char b : {' ', '\t', '\r', '\n'}) of[static_cast<unsigned char>(b)] = kBlank;
    of[0] = kEnd;
    // Bytes the converters or the entity decoder may change.
    of[static_cast<unsigned char>('&')] = kSpecial;
    for (int i = 0x80; i < 256; ++i) of[i] = kSpecial;
  }
};
constexpr CharClasses charClasses;

inline unsigned char classOf(char c) { return charClasses.of[static_cast<unsigned char>(c)]; }

// The scans below read [b, e) and nothing past it, 16 bytes at a time where
// SSE2 is there (every x86 build of the library), a byte at a time elsewhere
// and for the last bytes.

// The first `ch` in [b, e), or nullptr.
inline const char* findByte(const char* b, const char* e, char ch) {
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi8(ch);
  for (; e - b >= 16; b += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)));
    if (m) return b + __builtin_ctz(m);
  }
#endif
  for (; b < e; ++b)
    if (*b == ch) return b;
  return nullptr;
}

const char* findBlank(const char* b, const char* e) {
  for (; b < e; ++b)
    if (classOf(*b) & kBlank) return b;
  return nullptr;
}

// Plain ASCII without '&': text that the byte converters and the entity
// decoder would hand back unchanged. Most of a fiscal document is such text.
inline bool plainText(const char* b, const char* e) {
#if defined(__SSE2__)
  const __m128i amp = _mm_set1_epi8('&');
  for (; e - b >= 16; b += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, amp)))) return false;
  }
#endif
  for (; b < e; ++b)
    if (classOf(*b) & kSpecial) return false;
  return true;
}

// The first '<' in [b, e), or nullptr; `plain` tells whether the text before
// it is plainText.
inline const char* findTextEnd(const char* b, const char* e, bool& plain) {
  bool special = false;
#if defined(__SSE2__)
  const __m128i lt = _mm_set1_epi8('<');
  const __m128i amp = _mm_set1_epi8('&');
  for (; e - b >= 16; b += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lt)));
    const unsigned s = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, amp))));
    if (m) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(m));
      plain = !special && !(s & ((1u << at) - 1u));
      return b + at;
    }
    special = special || s != 0;
  }
#endif
  for (; b < e; ++b) {
    if (*b == '<') {
      plain = !special;
      return b;
    }
    special = special || (classOf(*b) & kSpecial);
  }
  return nullptr;
}

// The end tag "</name>" exactly at p. The name holds no NUL, so the
// comparison stops at the end of the text.
bool endTagAt(const char* p, const char* name, size_t len) {
  if (!p || p[0] != '<' || p[1] != '/') return false;
  p += 2;
  for (size_t i = 0; i < len; ++i)
    if (p[i] != name[i]) return false;
  return p[len] == '>';
}

bool keepsAscii(Converter f) { return f == copyText || f == Misc::utf8ParaLatin1 || f == Misc::latin1ParaUtf8; }

// Sets out to the text of [b, e) in the library's encoding, entities decoded
// unless it is CDATA or a comment.
void readText(std::string& out, const char* b, const char* e, Converter f, bool entities) {
  if (keepsAscii(f) && plainText(b, e)) {
    out.assign(b, e);
    return;
  }
  out = f(std::string(b, e));
  if (entities && out.find('&') != std::string::npos) out = decodeEntities(out);
}

}  // namespace

// Attributes read from a tag before its node exists; freed if never attached.
struct _Node::Pending {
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
  // Hands the list to an element-like node (as appendChild would).
  void giveTo(_Node* owner, _Node*& list) {
    for (_Node* a = head; a != nullNode; a = a->next) a->parent = owner;
    list = head;
    head = tail = nullNode;
  }
};

// name="value" pairs in [p, gt): only double quotes delimit a value.
void _Node::scanAttributes(const char* p, const char* gt, Converter f, Pending& pending) {
  const bool ascii = keepsAscii(f);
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
    if (ascii && plainText(q1 + 1, q2)) {
      pending.add(new Attribute(nb, ne, q1 + 1, q2));
    } else {
      Attribute* a = new Attribute(nb, ne, q2, q2);
      pending.add(a);
      readText(a->value_, q1 + 1, q2, f, true);
    }
    p = findBlank(q2 + 1, gt);
    if (!p) return;
  }
}

void _Node::parse(_Node* parent, const char** cursor, Converter f) {
  if (!parent || parent == nullNode || !cursor || !*cursor) return;
  const char* c = *cursor;
  parseLevel(parent, c, f ? f : copyText, 0);
  *cursor = c;
}

void _Node::parseLevel(_Node* root, const char*& c, Converter f, int depth) {
  if (depth >= maxDepth) return;
  const bool ascii = keepsAscii(f);
  // Where the text ends: every scan is bounded by it.
  const char* const end = c + std::strlen(c);
  // The levels still open, each waiting for its element's end tag. Kept on
  // the heap: a deep document costs no call stack.
  struct Open {
    _Node* parent;
    _Node* tail;
    const char* name;
    size_t nameLen;
  };
  std::vector<Open> open;
  open.reserve(32);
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
      const char* lt = findByte(c, end, '<');
      if (!lt || lt[1] == '/') return false;

      // The name runs to the first blank or '>', the tag to the first '>'.
      const char* nameStart = lt + 1;
      const char* nameEnd = nameStart;
      while (!(classOf(*nameEnd) & (kGt | kBlank | kEnd))) ++nameEnd;
      const char* gt = (classOf(*nameEnd) & kBlank) ? findByte(nameEnd, end, '>') : nameEnd;
      if (!gt || *gt != '>') return false;
      if (nameEnd != gt) scanAttributes(nameEnd, gt, f, pending);

      if (gt > nameStart && gt[-1] == '/') {
        if (nameEnd == gt) --nameEnd;
        if (nameEnd == nameStart) return false;
        Element* e = new Element(nameStart, nameEnd, gt, gt);
        link(e);
        pending.giveTo(e, e->attributes);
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
        pending.giveTo(pi, pi->attributes);
        c = gt + 1;
        return true;
      }

      if (*nameStart == '!' && gt - nameStart >= 3 && std::strncmp(nameStart, "!--", 3) == 0) {
        const char* e = std::strstr(lt + 2, "-->");
        // "<!-->" has no comment in it.
        if (!e || e < lt + 4) return false;
        Comment* cm = new Comment(std::string());
        link(cm);
        readText(cm->text(), lt + 4, e, f, false);
        c = e + 3;
        return true;
      }

      const size_t nameLen = static_cast<size_t>(nameEnd - nameStart);
      const char* content = gt + 1;
      const bool isCData = content[0] == '<' && content[1] == '!' && std::strncmp(content, "<![CDATA[", 9) == 0;
      const char* ce;
      bool plain = false;
      if (isCData) {
        const char* e = std::strstr(content, "]]>");
        if (!e) return false;
        ce = e + 3;
      } else {
        ce = findTextEnd(content, end, plain);
        if (!ce) return false;
      }

      if (endTagAt(ce, nameStart, nameLen)) {
        Element* e;
        if (!isCData && plain && ascii) {
          e = new Element(nameStart, nameEnd, content, ce);
          link(e);
        } else {
          e = new Element(nameStart, nameEnd, ce, ce);
          link(e);
          // CDATA content passes the converter like any other text.
          if (isCData)
            readText(e->text_, content + 9, ce - 3, f, false);
          else
            readText(e->text_, content, ce, f, true);
          e->cdata = isCData;
        }
        pending.giveTo(e, e->attributes);
        c = ce + nameLen + 3;
        return true;
      }

      Element* e = new Element(nameStart, nameEnd, gt, gt);
      link(e);
      pending.giveTo(e, e->attributes);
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
      const char* et = findByte(c, end, '<');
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
