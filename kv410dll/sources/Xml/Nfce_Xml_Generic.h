#pragma once
// The NFC-e consumer receipt (DANFE NFC-e): emitter, items, totals and
// payments, taxes, remarks, notices, access key, consumer, the consultation
// QR code and the authorisation protocol, printed as one markup text, once
// or as the two contingency copies.
#include <pugixml.hpp>
#include <string>

#include "Protocol/ImprimeTexto.h"
#include "Utils/Hash.h"
#include "Xml/XmlAbstract.h"

class Type_Printer;

// The model object the renderer found when it was built.
extern Type_Printer* printer_nfce;

class Nfce_Xml_Generic : public XmlAbstract {
 public:
  Nfce_Xml_Generic();
  ~Nfce_Xml_Generic() override;

  int readXml(pugi::xml_node document) override;
  // 1 printed; 0 not printed or no model; -99 refused (no id token of more
  // than five characters, no CSC, receipt type other than 0 and 1, amount
  // paid below the total, a '<' in a QR value).
  int writeXml(const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via, bool nome,
               char* valorPago, char* reservado) override;
  std::string getHeaderXml() override;
  std::string getBodyXml1() override;
  std::string getBodyXml2() override;
  std::string getBodyXml3() override;
  std::string getBodyXml4() override;
  std::string getBodyXml5() override;
  std::string getFooterXml() override;
  void fill_XML(pugi::xml_node);

  // False when a value the QR code takes as it stands holds a '<': such a
  // document is refused before any markup is made.
  bool conteudosValidos() const;
  // The consultation QR markup; empty when the access key is too short.
  std::string getQrCode();
  std::string getURLConsulta(char*);
  static std::string string_to_hex(const std::string& text);

  static std::string getEspacamento2();
  static std::string writeRight(const char* left, std::string right);
  static std::string formatValue(std::string value);
  static std::string addZerosToLeft(std::string text, int width);
  static std::string tspace(std::string nItem, std::string cProd, std::string xProd, std::string qCom, std::string uCom,
                            std::string vUnCom, std::string vazio1, std::string vazio2, std::string vProd,
                            std::string infAdProd, std::string vDesc, std::string vOutro);
  std::string alteraString(const char* text, const char* from, const char* to);

  // Shortest id token and Id attribute accepted.
  static const size_t MIN_ID_TOKEN = 6;
  static const size_t MIN_ID = 44;

 private:
  pugi::xml_node nfe() const;
  std::string valor(const char* path) const;
  // A date-time text as "DD/MM/AAAA HH:MM:SS" (a text under ten characters
  // as it stands).
  static std::string dataHora(const std::string& text);
  int imprimir(const std::string& texto);

  pugi::xml_node documento;
  pugi::xml_node portador;
  ImprimeTexto* impressao;
  std::string ultimoItem;
  SDK::SHA1 hash;
  char* autorizacao;
  const char* protocolo;
  char* idToken;
  char* csc;
  char enterAlinhamento;
  char enterAutomatico;
  bool nome;
  double valorPago;
  bool imprimivel;
  // The logo form's header text, handed again to the header tag for the
  // second copy; empty with the text form.
  std::string cabecalhoLogo;
};
