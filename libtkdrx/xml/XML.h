#pragma once
// Document model for the fiscal XML: a tree of heap nodes linked by raw links.
// Every absent link and every failed lookup is the shared sentinel nullNode,
// so lookups and typed reads chain without tests; a read from the sentinel
// leaves its target unchanged.
#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "misc/Acumulador.h"

namespace XML {

// Maps text between the document's encoding and the library's 8-bit text.
using Converter = std::string (*)(const std::string&);

// The identity converter.
std::string copyText(const std::string& text);

// Entity escaping modes.
enum : int { TEXT_MODE = 0, ATTRIBUTE_MODE = 1 };
// Writing flag: one node per line, indented by two blanks a level.
enum : int { INDENT = 1 };

// Parsing stops building at this depth, as it does at an early end of input,
// so no document can exhaust the stack.
constexpr int maxDepth = 256;

std::string decodeEntities(const std::string& text);
std::string encodeEntities(const std::string& text, int mode);

class _Node;
class Element;
extern _Node* const nullNode;
extern const std::string emptyString;

class _Node {
 public:
  _Node* parent;
  _Node* next;
  _Node* previous;
  _Node* firstChild;

  _Node();
  _Node(const _Node&) = delete;
  _Node& operator=(const _Node&) = delete;
  // Unlinks the node from its parent and siblings, then destroys its children.
  virtual ~_Node();

  // Nodes of every kind come from a per-thread pool of freed nodes (see
  // Node.cpp): new and delete keep their meaning, each node is still freed
  // on its own.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  virtual int type() const;
  virtual const std::string& name() const;
  // The sentinel hands out a scratch value, never the shared empty string.
  virtual std::string& value();
  virtual _Node* firstAttribute();
  virtual _Node* attribute(const std::string& name);
  // Moves this node into a new heap node of its class, which takes over its
  // place in the tree, its children and its attributes.
  virtual _Node* transfer();
  virtual std::string toString(Converter f) const;
  virtual _Node* root();
  virtual bool isEmpty() const;
  // The node with its subtree and its following siblings.
  virtual std::string serialize(int flags, Converter f);
  // Takes ownership of a heap node (or a chain of them) and links it by kind;
  // a node that can't be linked here is destroyed. Returns this node.
  virtual _Node* appendChild(_Node* node);

  // appendChild of node.transfer(): the temporary gives its content up.
  _Node* append(_Node& node);
  _Node* append(_Node&& node) { return append(node); }
  // A heap node is linked as it is.
  _Node* append(_Node* node) { return appendChild(node); }
  // t = transfer(), then t->append(node); returns t.
  _Node* transferWith(_Node& node);
  _Node* transferWith(_Node&& node) { return transferWith(node); }
  // t = transfer(), then the record's writer adds its children to t.
  // A heap node (from another transferWith) is linked as it is.
  _Node* transferWith(_Node* node);
  template <typename R, typename = std::enable_if_t<!std::is_base_of<_Node, std::decay_t<R>>::value &&
                                                    !std::is_pointer<std::decay_t<R>>::value>>
  _Node* transferWith(const R& record) {
    _Node* t = transfer();
    escreverElemento(t, record);
    return t;
  }

  // Links a heap node (and the siblings chained after it) as the last child;
  // returns it, or nullNode when it can't be linked (it is then left alone).
  _Node* linkChild(_Node* child);
  // Links a heap node (and its chain) after the last sibling of this node.
  _Node* linkSibling(_Node* node);
  void removeChildren();

  // Child reached by a path of child names separated by '/'; only the first
  // child of each name is followed.
  _Node* find(const std::string& path);
  // First of `count` C-string paths that is found.
  _Node* findFirst(int count, ...);
  // n-th following (n > 0) or preceding (n < 0) sibling in the run of
  // consecutive siblings of this node's name.
  _Node* sibling(int n);
  bool isValid() const { return this != nullNode; }
  _Node* firstSibling();
  _Node* lastSibling();
  _Node* lastChild();

  // Typed reads of value(); nothing changes when this is the sentinel.
  _Node* read(std::string& out);
  _Node* read(int& out);        // every digit in turn, other bytes skipped
  _Node* read(unsigned& out);   // as atoi reads it
  _Node* read(long long& out);  // as atoll reads it
  _Node* read(char& out);       // first byte; empty text leaves out unchanged
  template <typename T, int N>
  _Node* read(Tarvik::DocumentoFiscal::Acumulador<T, N>& out) {
    if (isValid()) out = Tarvik::DocumentoFiscal::Acumulador<T, N>(value());
    return this;
  }
  _Node* readNumber(int& out);  // as atoi reads it (tax situation codes)
  Tarvik::DocumentoFiscal::Acumulador<long long, 2> asAcumulador();

  // Reads the nodes of one level into parent, advancing the cursor.
  static void parse(_Node* parent, const char** cursor, Converter f);

 protected:
  struct SentinelTag {};
  constexpr explicit _Node(SentinelTag)
      : parent(this), next(this), previous(this), firstChild(this), lastChild_(this) {}
  // Takes the old node's place in the tree (the moving construction).
  void takeLinksFrom(_Node& old);
  // Where this node keeps its first attribute, if it has a list.
  virtual _Node** attributeSlot() { return nullptr; }
  // Detaches from parent and siblings, keeping children.
  void detach();
  // Destroys a refused node chain, unless it still belongs to a tree.
  static void discard(_Node* node);
  static void parseLevel(_Node* parent, const char*& c, Converter f, int depth);
  struct Pending;
  static void scanAttributes(const char* p, const char* gt, Converter f, Pending& pending);

  // The last child, kept beside the first so linking one is constant time.
  _Node* lastChild_;

  friend class Attribute;
  template <int, typename>
  friend class TElement;
};

// Writes node n, its subtree and its following siblings.
void writeTree(std::ostream& out, _Node* n, int depth, int flags, Converter f);

template <int Kind, typename T>
class TNode : public _Node {
 public:
  int type() const override { return Kind; }
  _Node* transfer() override { return new T(std::move(static_cast<T&>(*this))); }

 protected:
  TNode() = default;
};

template <int Kind, typename T>
class TElement : public TNode<Kind, T> {
 public:
  _Node* attributes = nullNode;

  ~TElement() override {
    // From the head of the list, so no attribute outlives the node.
    while (attributes != nullNode) {
      _Node* a = attributes;
      attributes = a->next;
      if (attributes != nullNode) attributes->previous = nullNode;
      a->parent = a->next = nullNode;
      delete a;
    }
  }
  _Node* firstAttribute() override { return attributes; }
  _Node* attribute(const std::string& name) override;
  bool isEmpty() const override { return this->firstChild == nullNode; }
  _Node* appendChild(_Node* node) override;

 protected:
  TElement() = default;
  TElement(TElement&& o);
  _Node** attributeSlot() override { return &attributes; }
  // Adds an attribute chain to the list; false when node isn't an attribute.
  bool addAttributes(_Node* node);
};

class Document : public TNode<1, Document> {
 public:
  Document() = default;
  Document(Document&& o) { takeLinksFrom(o); }
  std::string serialize(int flags, Converter f) override;
  // Empties the document and reads the text into it. Always answers 0:
  // reading stops at the first construct it can't read and keeps the rest.
  int parse(const char* text, Converter f);
  // False when the file can't be read; otherwise parses it and answers true.
  bool load(const std::string& path, Converter f);
};

class Element : public TElement<2, Element> {
 public:
  bool cdata = false;

  explicit Element(std::string name) : name_(std::move(name)) {}
  template <typename V>
  Element(const std::string& name, const V& value, _Node* attachment = nullNode)
      : name_(name), text_(textOf(value)) {
    unwrapCData();
    appendChild(attachment);
  }
  template <typename V>
  Element(const std::string& name, const V& value, _Node&& attachment) : Element(name, value) {
    append(attachment);
  }
  Element(Element&& o) : TElement(std::move(o)), cdata(o.cdata), name_(o.name_), text_(o.text_) {}

  const std::string& name() const override { return name_; }
  std::string& value() override { return text_; }
  bool isEmpty() const override { return text_.empty() && firstChild == nullNode; }
  std::string toString(Converter f) const override;
  virtual std::string openingTag(Converter f) const;
  virtual std::string closingTag(Converter f) const;

 private:
  void unwrapCData();

  template <typename V>
  static std::string textOf(const V& v) {
    using D = std::decay_t<V>;
    if constexpr (std::is_same<D, char>::value) {
      return std::string(1, v);
    } else if constexpr (std::is_array<V>::value) {
      return std::string(v);
    } else if constexpr (std::is_pointer<D>::value && std::is_convertible<D, const char*>::value) {
      return v ? std::string(v) : std::string();
    } else if constexpr (std::is_convertible<const V&, std::string>::value) {
      return std::string(v);
    } else if constexpr (Tarvik::DocumentoFiscal::EhAcumulador<D>::value) {
      return v.texto();
    } else if constexpr (std::is_enum<D>::value) {
      return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_integral<D>::value) {
      return std::to_string(v);
    } else {
      static_assert(std::is_convertible<D, long long>::value, "no text form for this value type");
      return std::to_string(static_cast<long long>(v));
    }
  }

  // The parser's: name and text straight from the input.
  Element(const char* nb, const char* ne, const char* tb, const char* te) : name_(nb, ne), text_(tb, te) {}

  std::string name_;
  std::string text_;

  friend class _Node;
};

class Attribute : public TNode<3, Attribute> {
 public:
  Attribute(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  Attribute(const std::string& name, const char* value) : name_(name), value_(value ? value : "") {}
  Attribute(const std::string& name, long long value) : name_(name), value_(std::to_string(value)) {}
  Attribute(const std::string& name, int value) : Attribute(name, static_cast<long long>(value)) {}
  Attribute(Attribute&& o) : name_(o.name_), value_(o.value_) { takeLinksFrom(o); }

  const std::string& name() const override { return name_; }
  std::string& value() override { return value_; }
  // This attribute and the ones chained after it.
  std::string toString(Converter f) const override;
  _Node* appendChild(_Node* node) override;

 private:
  Attribute(const char* nb, const char* ne, const char* vb, const char* ve) : name_(nb, ne), value_(vb, ve) {}

  std::string name_;
  std::string value_;

  friend class _Node;
};

class Comment : public TNode<6, Comment> {
 public:
  explicit Comment(const std::string& text) : text_(text) {}
  Comment(Comment&& o) : text_(o.text_) { takeLinksFrom(o); }
  std::string toString(Converter f) const override;
  virtual std::string& text() { return text_; }

 private:
  std::string text_;
};

class ProcessingInstruction : public TElement<7, ProcessingInstruction> {
 public:
  explicit ProcessingInstruction(const std::string& target, _Node* attachment = nullNode) : target_(target) {
    appendChild(attachment);
  }
  ProcessingInstruction(const std::string& target, _Node&& attachment) : target_(target) { append(attachment); }
  ProcessingInstruction(ProcessingInstruction&& o) : TElement(std::move(o)), target_(o.target_) {}

  const std::string& name() const override { return target_; }
  std::string& value() override { return target_; }
  std::string toString(Converter f) const override;
  // Only attributes are taken.
  _Node* appendChild(_Node* node) override;

 private:
  std::string target_;
};

}  // namespace XML
