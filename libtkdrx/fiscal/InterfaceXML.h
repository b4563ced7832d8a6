#pragma once
// Loading of a fiscal document from XML text or a file.
#include <string>

#include "xml/XML.h"

namespace Tarvik {
namespace DocumentoFiscal {

class InterfaceXML {
 public:
  virtual ~InterfaceXML() = default;

  // False when the file can't be read, or as carregarTexto.
  virtual bool carregarArquivo(const std::string& caminho, XML::Document* documento = nullptr);
  // Parses the UTF-8 text into `documento` (a local one when none is given)
  // and reads it. False when the parse stopped before the end of the text
  // (a truncated or malformed document) or lerXML refuses it; a text never
  // reads as an empty document.
  virtual bool carregarTexto(const char* texto, XML::Document* documento = nullptr);
  // node is the parsed document. False when the root the document reads is
  // absent; the object is then left as it was.
  virtual bool lerXML(XML::_Node* node) = 0;

 protected:
  InterfaceXML() = default;
  InterfaceXML(const InterfaceXML&) = default;
  InterfaceXML& operator=(const InterfaceXML&) = default;

 private:
  bool carregarBytes(const char* texto, size_t tamanho, XML::Document* documento);
};

}  // namespace DocumentoFiscal
}  // namespace Tarvik
