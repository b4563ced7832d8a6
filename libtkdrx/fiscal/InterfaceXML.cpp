#include "fiscal/InterfaceXML.h"

#include <cstring>

#include "misc/Misc.h"

namespace Tarvik {
namespace DocumentoFiscal {

namespace {

// Far above any fiscal document (990 items stay below a few megabytes).
constexpr size_t kTamanhoMaximoArquivo = 32 * 1024 * 1024;

}  // namespace

bool InterfaceXML::carregarArquivo(const std::string& caminho, XML::Document* documento) {
  std::string bytes;
  // Regular files only, opened without blocking: a FIFO or a device in the
  // document's place can neither hold the call nor feed it for ever.
  if (!Misc::lerArquivoRegular(caminho, bytes, kTamanhoMaximoArquivo)) return false;
  return carregarBytes(bytes.c_str(), bytes.size(), documento);
}

bool InterfaceXML::carregarTexto(const char* texto, XML::Document* documento) {
  if (!texto) return false;
  return carregarBytes(texto, std::strlen(texto), documento);
}

bool InterfaceXML::carregarBytes(const char* texto, size_t tamanho, XML::Document* documento) {
  XML::Document local;
  XML::Document* d = documento ? documento : &local;
  d->removeChildren();
  const char* cursor = texto;
  XML::_Node::parse(d, &cursor, Misc::utf8ParaLatin1);
  // The parse stops at the first construct it can't read; whatever is left
  // past it, other than blanks, is a document cut short or not XML at all.
  for (const char* p = cursor; p < texto + tamanho; ++p)
    if (static_cast<unsigned char>(*p) > 0x20) return false;
  // A text cut between two elements parses to its end too, its open
  // elements closed silently: it must end with the end tag of its root.
  XML::_Node* raiz = d->lastChild();
  while (raiz->isValid() && raiz->type() != 2) raiz = raiz->previous;
  if (!raiz->isValid()) return false;
  const std::string fim = "</" + raiz->name() + ">";
  size_t n = static_cast<size_t>(cursor - texto);
  while (n > 0 && static_cast<unsigned char>(texto[n - 1]) <= 0x20) --n;
  if (n < fim.size() || std::memcmp(texto + n - fim.size(), fim.data(), fim.size()) != 0) return false;
  return lerXML(d);
}

}  // namespace DocumentoFiscal
}  // namespace Tarvik
