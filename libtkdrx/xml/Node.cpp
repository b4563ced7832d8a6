#include <pthread.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <new>

#include "xml/XML.h"

namespace XML {

namespace {

struct Sentinel : _Node {
  constexpr Sentinel() : _Node(SentinelTag{}) {}
};

// Constant-initialised, so it exists before any other static initialiser.
Sentinel sentinel;

// Leading decimal number as atoll reads it, saturated instead of overflowing.
long long leadingNumber(const std::string& text) {
  const char* s = text.c_str();
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1u : static_cast<unsigned long long>(LLONG_MAX);
  unsigned long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    const unsigned d = static_cast<unsigned>(*s - '0');
    v = (v > (limit - d) / 10) ? limit : v * 10 + d;
  }
  if (!negative) return static_cast<long long>(v);
  return v == limit ? LLONG_MIN : -static_cast<long long>(v);
}

int clampInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// True when linking the chain headed by `head` below `p` would make `p` its
// own descendant.
bool wouldCycle(_Node* p, _Node* head) {
  // Only a node with children can be an ancestor; fresh leaves skip the walk,
  // so building a deep tree stays linear.
  bool parents = false;
  for (_Node* x = head; x != nullNode; x = x->next) {
    if (x == p) return true;
    if (x->firstChild != nullNode) {
      parents = true;
      break;
    }
  }
  if (!parents) return false;
  for (_Node* x = p; x != nullNode; x = x->parent) {
    if (x == head) return true;
    if (x->parent == nullNode && x->firstSibling() == head) return true;
  }
  return false;
}

void adoptChain(_Node* first, _Node* parent) {
  for (_Node* x = first; x != nullNode; x = x->next) x->parent = parent;
}

// Freed nodes wait in a per-thread list of their size for the next node: a
// parse allocates one node per element and attribute, and a whole document
// of them comes back at once when it is destroyed, more than the general
// allocator's small caches hold. A bounded number is kept per size; the rest
// go back to the allocator. A thread's list is emptied when the thread ends
// (through a thread key: a thread_local with a destructor would keep the
// library loaded after dlclose while the thread lives) and the calling
// thread's when the library is unloaded or the program ends; from then on
// nodes go straight to the allocator.
// Under AddressSanitizer every node goes straight to the allocator, so a use
// after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KV_XML_NODE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_XML_NODE_POOL 0
#endif
#endif
#ifndef KV_XML_NODE_POOL
#define KV_XML_NODE_POOL 1
#endif

constexpr std::size_t poolGrain = 16;
constexpr std::size_t poolSizes = 16;  // nodes up to 256 bytes
constexpr unsigned poolKept = 2048;    // per size and thread

struct FreeNode {
  FreeNode* next;
};

// Trivially destructible: nothing runs for it when its thread ends.
struct NodePool {
  FreeNode* head[poolSizes];
  unsigned count[poolSizes];
  bool registered;  // its thread's key holds it
  bool closed;      // emptied for good
};
thread_local NodePool pool;

void emptyPool(void* p) {
  NodePool& np = *static_cast<NodePool*>(p);
  np.closed = true;
  for (std::size_t i = 0; i < poolSizes; ++i) {
    while (FreeNode* f = np.head[i]) {
      np.head[i] = f->next;
      ::operator delete(f);
    }
    np.count[i] = 0;
  }
}

enum : int { poolNotReady = 0, poolOpen = 1, poolShut = 2 };
std::atomic<int> poolState{poolNotReady};
pthread_key_t poolKey;

// Makes the key when the library is loaded and shuts the pools when it goes.
struct PoolKeeper {
  PoolKeeper() {
    if (pthread_key_create(&poolKey, emptyPool) == 0) poolState.store(poolOpen);
  }
  ~PoolKeeper() {
    if (poolState.exchange(poolShut) != poolOpen) return;
    pthread_key_delete(poolKey);
    emptyPool(&pool);
  }
} poolKeeper;

inline std::size_t poolIndex(std::size_t size) { return (size + poolGrain - 1) / poolGrain - 1; }

}  // namespace

void* _Node::operator new(std::size_t size) {
  const std::size_t i = poolIndex(size);
  if (KV_XML_NODE_POOL && size > 0 && i < poolSizes) {
    NodePool& np = pool;
    if (FreeNode* f = np.head[i]) {
      np.head[i] = f->next;
      --np.count[i];
      return f;
    }
    return ::operator new((i + 1) * poolGrain);
  }
  return ::operator new(size);
}

void _Node::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t i = poolIndex(size);
  if (KV_XML_NODE_POOL && size > 0 && i < poolSizes) {
    NodePool& np = pool;
    if (!np.closed && np.count[i] < poolKept && poolState.load(std::memory_order_relaxed) == poolOpen) {
      if (!np.registered) {
        if (pthread_setspecific(poolKey, &np) != 0) {
          ::operator delete(p);
          return;
        }
        np.registered = true;
      }
      FreeNode* f = static_cast<FreeNode*>(p);
      f->next = np.head[i];
      np.head[i] = f;
      ++np.count[i];
      return;
    }
  }
  ::operator delete(p);
}

_Node* const nullNode = &sentinel;
const std::string emptyString;

std::string copyText(const std::string& text) { return text; }

_Node::_Node() : parent(nullNode), next(nullNode), previous(nullNode), firstChild(nullNode), lastChild_(nullNode) {}

_Node::~_Node() {
  if (this == nullNode) return;
  if (previous != nullNode) previous->next = next;
  if (next != nullNode) next->previous = previous;
  if (parent != nullNode) {
    if (parent->firstChild == this) parent->firstChild = next;
    if (parent->lastChild_ == this) parent->lastChild_ = previous;
    _Node** slot = parent->attributeSlot();
    if (slot && *slot == this) *slot = next;
  }
  removeChildren();
}

int _Node::type() const { return 0; }
const std::string& _Node::name() const { return emptyString; }

std::string& _Node::value() {
  // Writes through it are lost; the shared empty string is never handed out.
  static thread_local std::string scratch;
  scratch.clear();
  return scratch;
}

_Node* _Node::firstAttribute() { return nullNode; }
_Node* _Node::attribute(const std::string&) { return nullNode; }
_Node* _Node::transfer() { return nullNode; }

_Node* _Node::root() {
  _Node* x = this;
  while (x->parent != nullNode) x = x->parent;
  return x;
}

bool _Node::isEmpty() const { return firstChild == nullNode; }

void _Node::detach() {
  if (this == nullNode) return;
  if (previous != nullNode) previous->next = next;
  if (next != nullNode) next->previous = previous;
  if (parent != nullNode) {
    if (parent->firstChild == this) parent->firstChild = next;
    if (parent->lastChild_ == this) parent->lastChild_ = previous;
    _Node** slot = parent->attributeSlot();
    if (slot && *slot == this) *slot = next;
  }
  parent = next = previous = nullNode;
}

void _Node::takeLinksFrom(_Node& old) {
  parent = old.parent;
  next = old.next;
  previous = old.previous;
  firstChild = old.firstChild;
  lastChild_ = old.lastChild_;
  old.parent = old.next = old.previous = old.firstChild = old.lastChild_ = nullNode;
  if (parent != nullNode) {
    if (parent->firstChild == &old) parent->firstChild = this;
    if (parent->lastChild_ == &old) parent->lastChild_ = this;
    _Node** slot = parent->attributeSlot();
    if (slot && *slot == &old) *slot = this;
  }
  if (previous != nullNode) previous->next = this;
  if (next != nullNode) next->previous = this;
  adoptChain(firstChild, this);
}

void _Node::discard(_Node* node) {
  if (!node || node == nullNode) return;
  if (node->parent != nullNode || node->previous != nullNode) return;
  while (node != nullNode) {
    _Node* following = node->next;
    delete node;
    node = following;
  }
}

void _Node::removeChildren() {
  if (this == nullNode) return;
  while (firstChild != nullNode) {
    _Node* c = firstChild;
    // Hoist the grandchildren in front of the rest, so destroying c never
    // recurses: any depth is freed with a flat loop.
    if (c->firstChild != nullNode) {
      _Node* g = c->firstChild;
      c->firstChild = c->lastChild_ = nullNode;
      _Node* last = g;
      for (_Node* x = g; x != nullNode; x = x->next) {
        x->parent = this;
        last = x;
      }
      if (c->next == nullNode) lastChild_ = last;
      last->next = c->next;
      if (c->next != nullNode) c->next->previous = last;
      c->next = g;
      g->previous = c;
    }
    // Unlinked here, so its destructor finds nothing left to unlink.
    firstChild = c->next;
    if (firstChild != nullNode) firstChild->previous = nullNode;
    c->parent = c->next = nullNode;
    delete c;
  }
  lastChild_ = nullNode;
}

_Node* _Node::linkChild(_Node* child) {
  if (!child || child == nullNode || this == nullNode || wouldCycle(this, child)) return nullNode;
  if (child->parent != nullNode || child->previous != nullNode) child->detach();
  _Node* chainEnd = child;
  for (_Node* x = child; x != nullNode; x = x->next) {
    x->parent = this;
    chainEnd = x;
  }
  if (firstChild == nullNode) {
    firstChild = child;
  } else {
    lastChild_->next = child;
    child->previous = lastChild_;
  }
  lastChild_ = chainEnd;
  return child;
}

_Node* _Node::linkSibling(_Node* node) {
  if (!node || node == nullNode || this == nullNode || wouldCycle(this, node)) return nullNode;
  if (node->parent != nullNode || node->previous != nullNode) node->detach();
  _Node* last = lastSibling();
  adoptChain(node, parent);
  last->next = node;
  node->previous = last;
  if (parent != nullNode) parent->lastChild_ = node->lastSibling();
  return node;
}

_Node* _Node::appendChild(_Node* node) {
  // A node under itself is refused and left where it is: it heads the
  // caller's tree, which is no node to free.
  if (node && wouldCycle(this, node)) return this;
  if (linkChild(node) == nullNode) discard(node);
  return this;
}

_Node* _Node::append(_Node& node) { return appendChild(node.transfer()); }

_Node* _Node::transferWith(_Node& node) {
  _Node* t = transfer();
  if (t == nullNode) {
    // Nothing to hold it: the temporary keeps its content and dies with it.
    return t;
  }
  t->append(node);
  return t;
}

_Node* _Node::transferWith(_Node* node) {
  _Node* t = transfer();
  if (t == nullNode) {
    discard(node);
    return t;
  }
  t->appendChild(node);
  return t;
}

_Node* _Node::find(const std::string& path) {
  _Node* n = this;
  size_t pos = 0;
  for (;;) {
    if (n == nullNode) return nullNode;
    const size_t slash = path.find('/', pos);
    const size_t len = (slash == std::string::npos ? path.size() : slash) - pos;
    _Node* match = nullNode;
    for (_Node* c = n->firstChild; c != nullNode; c = c->next) {
      const std::string& nm = c->name();
      if (nm.size() == len && nm.compare(0, len, path, pos, len) == 0) {
        match = c;
        break;
      }
    }
    if (slash == std::string::npos) return match;
    n = match;
    pos = slash + 1;
  }
}

_Node* _Node::findFirst(int count, ...) {
  va_list ap;
  va_start(ap, count);
  _Node* found = nullNode;
  for (int i = 0; i < count; ++i) {
    const char* path = va_arg(ap, const char*);
    if (!path) continue;
    _Node* n = find(path);
    if (n != nullNode) {
      found = n;
      break;
    }
  }
  va_end(ap);
  return found;
}

_Node* _Node::sibling(int n) {
  const std::string& own = name();
  _Node* cur = this;
  while (cur != nullNode && n > 0) {
    if (cur->next->name() != own) return nullNode;
    cur = cur->next;
    --n;
  }
  while (cur != nullNode && n < 0) {
    if (cur->previous->name() != own) return nullNode;
    cur = cur->previous;
    ++n;
  }
  return cur;
}

_Node* _Node::firstSibling() {
  _Node* x = this;
  while (x->previous != nullNode) x = x->previous;
  return x;
}

_Node* _Node::lastSibling() {
  _Node* x = this;
  while (x->next != nullNode) x = x->next;
  return x;
}

_Node* _Node::lastChild() { return firstChild == nullNode ? nullNode : lastChild_; }

_Node* _Node::read(std::string& out) {
  if (isValid()) out = value();
  return this;
}

_Node* _Node::read(int& out) {
  if (!isValid()) return this;
  int n = 0;
  for (char c : value()) {
    if (c < '0' || c > '9') continue;
    const int d = c - '0';
    n = (n > (INT_MAX - d) / 10) ? INT_MAX : n * 10 + d;
  }
  out = n;
  return this;
}

_Node* _Node::read(unsigned& out) {
  if (!isValid()) return this;
  const long long v = leadingNumber(value());
  // atoi's value, taken as unsigned; beyond its range it saturates.
  if (v < 0)
    out = static_cast<unsigned>(clampInt(v));
  else
    out = v > static_cast<long long>(UINT_MAX) ? UINT_MAX : static_cast<unsigned>(v);
  return this;
}

_Node* _Node::read(long long& out) {
  if (isValid()) out = leadingNumber(value());
  return this;
}

_Node* _Node::read(char& out) {
  if (isValid()) {
    const std::string& v = value();
    if (!v.empty()) out = v[0];
  }
  return this;
}

_Node* _Node::readNumber(int& out) {
  if (isValid()) out = clampInt(leadingNumber(value()));
  return this;
}

Tarvik::DocumentoFiscal::Acumulador<long long, 2> _Node::asAcumulador() {
  Tarvik::DocumentoFiscal::Acumulador<long long, 2> a(0);
  read(a);
  return a;
}

// ---- element-like nodes

template <int Kind, typename T>
TElement<Kind, T>::TElement(TElement&& o) {
  this->takeLinksFrom(o);
  attributes = o.attributes;
  o.attributes = nullNode;
  adoptChain(attributes, this);
}

template <int Kind, typename T>
_Node* TElement<Kind, T>::attribute(const std::string& name) {
  for (_Node* a = attributes; a != nullNode; a = a->next)
    if (a->name() == name) return a;
  return nullNode;
}

template <int Kind, typename T>
bool TElement<Kind, T>::addAttributes(_Node* node) {
  if (node->type() != 3) return false;
  if (node->parent != nullNode || node->previous != nullNode) node->detach();
  adoptChain(node, this);
  if (attributes == nullNode) {
    attributes = node;
  } else {
    _Node* last = attributes->lastSibling();
    last->next = node;
    node->previous = last;
  }
  return true;
}

template <int Kind, typename T>
_Node* TElement<Kind, T>::appendChild(_Node* node) {
  if (!node || node == nullNode) return this;
  if (node->type() == 1) {
    // A document gives up its children and is dropped.
    _Node* first = node->firstChild;
    node->firstChild = node->lastChild_ = nullNode;
    adoptChain(first, nullNode);
    if (node->parent == nullNode && node->previous == nullNode && node->next == nullNode) delete node;
    node = first;
    if (node == nullNode) return this;
  }
  if (node->type() == 3) {
    addAttributes(node);
    return this;
  }
  if (wouldCycle(this, node)) return this;  // refused, and the caller's tree stays whole
  if (this->linkChild(node) == nullNode) _Node::discard(node);
  return this;
}

template class TElement<2, Element>;
template class TElement<7, ProcessingInstruction>;

void Element::unwrapCData() {
  static const char open[] = "<![CDATA[";
  static const char close[] = "]]>";
  if (text_.size() >= 12 && text_.compare(0, 9, open) == 0 && text_.compare(text_.size() - 3, 3, close) == 0) {
    text_ = text_.substr(9, text_.size() - 12);
    cdata = true;
  }
}

_Node* Attribute::appendChild(_Node* node) {
  if (!node || node == nullNode) return this;
  if (node->type() != 3) {
    discard(node);
    return this;
  }
  // Already heading this chain: linking it again would close a loop.
  if (node == this || firstSibling() == node) return this;
  if (node->parent != nullNode || node->previous != nullNode) node->detach();
  _Node* last = lastSibling();
  adoptChain(node, parent);
  last->next = node;
  node->previous = last;
  return this;
}

_Node* ProcessingInstruction::appendChild(_Node* node) {
  if (!node || node == nullNode) return this;
  if (!addAttributes(node)) discard(node);
  return this;
}

}  // namespace XML
