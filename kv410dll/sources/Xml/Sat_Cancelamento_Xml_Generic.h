#pragma once
// The SAT CF-e cancellation receipt: the cancelled sale's key, time and QR
// code, then the cancellation's own, as one markup text printed at once.
#include <pugixml.hpp>
#include <string>

#include "Protocol/ImprimeTexto.h"
#include "Xml/CabecalhoCupom.h"
#include "Xml/XmlAbstract.h"

class Sat_Cancelamento_Xml_Generic : public XmlAbstract {
 public:
  Sat_Cancelamento_Xml_Generic();
  ~Sat_Cancelamento_Xml_Generic() override;

  int readXml(pugi::xml_node document) override;
  // Every argument is ignored.
  int writeXml(const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome,
               char* valorPago, char* destino) override;
  // False when a barcode or QR content would hold a '<'.
  bool conteudosValidos() const;
  // The receipt's markup, as writeXml prints it; empty for contents that
  // are not valid.
  std::string montarTexto();
  std::string getHeaderXml() override;
  std::string getBodyXml1() override;
  std::string getBodyXml2() override;
  std::string getBodyXml3() override;
  std::string getBodyXml4() override;
  std::string getBodyXml5() override;
  std::string getFooterXml() override;

  // The readers behind readXml.
  void GetAtrib_Cabecalho(pugi::xml_node document);
  void getBodyXml1(pugi::xml_node document);
  void getBodyXml3(pugi::xml_node document);
  void getBodyXml4(pugi::xml_node document);

  static std::string getEspacamento1();
  static std::string formatValue(std::string value);
  static std::string formatData(const char* tipo, std::string text);
  static std::string writeRight(const char* label, std::string value);
  static std::string getTipoTributo(std::string code);
  static std::string getValTributo(std::string value);

 private:
  // Body 3 (the cancelled sale) and body 4 (the cancellation) differ in their
  // key, time and heading only.
  std::string secaoChave(const std::string& chave, const std::string& dEmi, const std::string& hEmi, bool cancelada);

  ImprimeTexto impressao;
  // After the interpreter, whose tags reread the configuration when built.
  CabecalhoCupom::Estado estado;
  CabecalhoCupom::Emitente emitente;
  std::string id, cpfConsumidor, cnpjConsumidor, total, dEmi, hEmi, serie, dEmiIde, hEmiIde, chCanc, assinatura;
};
