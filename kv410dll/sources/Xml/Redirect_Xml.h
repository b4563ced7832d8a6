#pragma once
// Takes one fiscal XML document (a file or the text itself), checks the
// request, parses it and hands it to the renderer its root element names: a
// SAT sale or cancellation is printed here, an NFC-e goes to the second
// library.
#include <pugixml.hpp>
#include <string>

#include "Xml/XmlAbstract.h"

class RedirectXml {
 public:
  RedirectXml();
  ~RedirectXml();
  RedirectXml(const RedirectXml&) = delete;
  RedirectXml& operator=(const RedirectXml&) = delete;

  // xml is the document's text when isBuffer is not 0, else its file's path.
  // The renderer's result for a SAT document, the second library's for an
  // NFC-e; -99 refused or not parsed; -27 second library missing; 0 for any
  // other root element.
  int starPrinterXml(char* xml, const char* protocolo, char* autorizacao, int tipoCupom, int isBuffer, char* idToken,
                     char* csc, int via, bool nome, char* valorPago, char* destino);
  int redirectSatXml(pugi::xml_node document, const char* protocolo, char* autorizacao, int tipoCupom, char* idToken,
                     char* csc, int via, bool nome, char* destino);
  int reditectSatCancelXml(pugi::xml_node document, const char* protocolo, char* autorizacao, int tipoCupom,
                           char* idToken, char* csc, int via, bool nome, char* destino);
  // An NFC-e printed here: -99 without an id token of more than five
  // characters or without a CSC, else the renderer's result.
  int redirectNFCeXml(pugi::xml_node document, const char* protocolo, char* autorizacao, int tipoCupom, char* idToken,
                      char* csc, int via, bool nome, char* valorPago, char* reservado);
  // Takes ownership.
  void setXml(XmlAbstract* renderer);
  // The 8-bit text as UTF-8, with its terminator, into out (which must hold it).
  void getStringUTF8(char* text, char* out, int);

  // Largest XML file read.
  static const long MAX_ARQUIVO = 16L * 1024 * 1024;

 private:
  XmlAbstract* renderer;
  std::string texto;
};

// Every text and attribute value of a parsed document folded from UTF-8 to
// the printer's code, once.
void dobrarValores(pugi::xml_document& doc);

// Hands an NFC-e to the second library's "KV410_iImprimirXML_NFCe" with the
// first nine arguments unchanged (the name flag as 0 or 1); the tenth is not
// used. Its result, or -27 when the library or the function can't be loaded.
int impXMLNFCe(char* xml, const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via,
               bool nome, char* valorPago, char* destino);
