#pragma once
// The SAT CF-e receipts (extracts): sale and cancellation.
#include <string>

#include "fiscal/CFe.h"
#include "fiscal/ImpressaoDocumento.h"

namespace Tarvik {
namespace CFe {

// Replaces the consultation app named in the footer; an empty name keeps it.
void definirAplicativoConsulta(const std::string& nome);
const std::string& aplicativoConsulta();

class ImpressaoCFe : public DocumentoFiscal::ImpressaoDocumento {
 public:
  ImpressaoCFe(const DocumentoFiscal::ModeloDocumento& modelo, const DocumentoFiscal::ParametrosImpressao& p)
      : ImpressaoDocumento(modelo, p) {}

  // The key "CFe" + 44 digits as text and Code 128; any other length prints nothing.
  void imprimirChaveAcesso(const std::string& chave) override;
  // Added after the layout's operations, in this order.
  virtual std::string textoQRCode();
  virtual std::string documentoConsumidor();
  virtual bool emHomologacao();
  virtual std::string numeroExtrato();

  void imprimirQRCode(const std::string& texto);
  void imprimirTituloExtrato();
  void imprimirTeste();
  void imprimirConsumidorCFe(const DocumentoFiscal::Destinatario& dest);
  void imprimirObservacoesFisco();
  void imprimirNumeroSAT();
  void imprimirDataHora(const std::string& data, const std::string& hora);
  void imprimirRodape();

 protected:
  // The five QR fields joined by '|'.
  std::string montarQRCode(const std::string& chave, const std::string& data, const std::string& hora);
  DadosCupomFiscalEletronico* dados = nullptr;
};

class ImpressaoCFeSaida : public ImpressaoCFe {
 public:
  explicit ImpressaoCFeSaida(const DocumentoFiscal::ParametrosImpressao& p);
  ImpressaoCFeSaida(const std::string& arquivo, const DocumentoFiscal::ParametrosImpressao& p);

  // Reads the sale (std::runtime_error when it doesn't read), checks its sums
  // when asked, prints it.
  void imprimirDocumentoXML(const char* texto);
  void ImprimirDocumento() override;
  DocumentoFiscal::Dinheiro valorItem(int i) override;
  DocumentoFiscal::Dinheiro valorTotal() override;
  DocumentoFiscal::Dinheiro valorSubtotal() override;

  void imprimirTotaisCFe();
  void imprimirItensCFe();
  bool imprimirObservacoesContribuinte();
  bool imprimirLei12741();
  bool imprimirEntrega();

  CupomFiscalEletronico cupom;
};

class ImpressaoCFeCanc : public ImpressaoCFe {
 public:
  explicit ImpressaoCFeCanc(const DocumentoFiscal::ParametrosImpressao& p);
  ImpressaoCFeCanc(const std::string& arquivo, const DocumentoFiscal::ParametrosImpressao& p);

  void imprimirDocumentoXML(const char* texto);
  void ImprimirDocumento() override;
  DocumentoFiscal::Dinheiro valorTotal() override;

  CupomCancelamento cupom;
};

}  // namespace CFe
}  // namespace Tarvik
