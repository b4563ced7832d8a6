#pragma once
// The SAT CF-e sale receipt (the extract): the document's emitter, consumer,
// items, totals, payments, remarks, taxes, SAT data, access key with its
// Code 128 and the SAT QR code, as one markup text printed at once.
#include <pugixml.hpp>
#include <string>

#include "Protocol/ImprimeTexto.h"
#include "Xml/CabecalhoCupom.h"
#include "Xml/XmlAbstract.h"

class Sat_Xml_Generic : public XmlAbstract {
 public:
  Sat_Xml_Generic();
  ~Sat_Xml_Generic() override;

  int readXml(pugi::xml_node document) override;
  void Get_Dados_XML(pugi::xml_node document);
  // Only the receipt type and the output choice are used: "printer_xml_const_char"
  // writes the bytes to "printer.dat" instead of the printer.
  int writeXml(const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome,
               char* valorPago, char* destino) override;
  // False when a barcode or QR content would hold a '<'.
  bool conteudosValidos() const;
  // The receipt's markup for a receipt type, as writeXml prints it; empty
  // for contents that are not valid.
  std::string montarTexto(int tipoCupom);
  std::string getHeaderXml() override;
  std::string getBodyXml1() override;
  std::string getBodyXml2() override;
  std::string getBodyXml3() override;
  std::string getBodyXml4() override;
  std::string getBodyXml5() override;
  std::string getFooterXml() override;

  // The layout rules of the receipt, for the current model's line width.
  static std::string getEspacamento();
  static std::string formatValue(std::string value);
  static std::string Pointer_to_Comme(std::string text);
  static std::string formatData(const char* tipo, std::string text);
  static std::string writeRight(const char* label, std::string value);
  static std::string tspace(std::string s1, std::string s2, std::string s3, std::string s4, std::string s5,
                            std::string s6, std::string s7, std::string s8, std::string s9);
  static std::string getTipoTributo(std::string code);
  static std::string getValTributo(std::string value);

  // Shortest access key attribute ("CFe" and 44 digits) the receipt prints.
  static const size_t MIN_ID = 41;

 private:
  std::string item(pugi::xml_node det);
  std::string valor(const char* path) const;

  pugi::xml_node documento;
  bool marcaSecao;
  bool observacoes;
  bool tributos;
  int tipoCupom;
  ImprimeTexto impressao;
  // After the interpreter, whose tags reread the configuration when built.
  CabecalhoCupom::Estado estado;
  CabecalhoCupom::Emitente emitente;
  std::string id, cpfConsumidor, cnpjConsumidor;
};
