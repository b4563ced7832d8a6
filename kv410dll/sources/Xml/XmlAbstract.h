#pragma once
// What every fiscal receipt renderer offers: it keeps the parsed document,
// builds the receipt as sections of markup text and prints them. A renderer
// serves one document: construct, readXml, writeXml, destroy.
#include <pugixml.hpp>
#include <string>

class XmlAbstract {
 public:
  XmlAbstract() {}
  virtual ~XmlAbstract() {}
  XmlAbstract(const XmlAbstract&) = delete;
  XmlAbstract& operator=(const XmlAbstract&) = delete;

  virtual int readXml(pugi::xml_node document) = 0;
  // Protocol number, authorisation time, receipt type (low four bits: 0 full,
  // 1 without items), CSC id token, CSC, copies, consumer name, amount paid,
  // output choice. 1 printed, 0 not printed, -99 refused.
  virtual int writeXml(const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via,
                       bool nome, char* valorPago, char* destino) = 0;
  virtual std::string getHeaderXml() = 0;
  virtual std::string getBodyXml1() = 0;
  virtual std::string getBodyXml2() = 0;
  virtual std::string getBodyXml3() = 0;
  virtual std::string getBodyXml4() = 0;
  virtual std::string getBodyXml5() = 0;
  virtual std::string getFooterXml() = 0;
};
