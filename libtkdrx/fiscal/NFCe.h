#pragma once
// The NFC-e sale (bare NFe or processed nfeProc) and cancellation read from
// their XML, and the consultation addresses the DANFE prints and encodes.
#include <string>
#include <vector>

#include "fiscal/InterfaceXML.h"
#include "fiscal/Registros.h"

namespace Tarvik {
namespace NFCe {

template <typename T>
class NotaFiscalEletronica : public T, public DocumentoFiscal::InterfaceXML, public DadosNotaFiscalEletronica {
 public:
  NotaFiscalEletronica() = default;
  explicit NotaFiscalEletronica(const T& dados) : T(dados) {}

  // Any of the four roots, read by the part both documents share.
  bool lerXML(XML::_Node* node) override;

 protected:
  // Declaration, infNFe's Id, ide, emit, dest with its address, the
  // document value, the additional texts, signature, protocol, the emission
  // date and time and the issuer's state.
  void lerNota(XML::_Node* node);
};

class NotaFiscalEletronicaSaida : public NotaFiscalEletronica<DocumentoFiscal::DadosVendaDocumentoFiscalEletronico> {
 public:
  NotaFiscalEletronicaSaida();

  // Root nfeProc/NFe/infNFe or NFe/infNFe. Refuses more items or payments
  // than the layout holds (std::length_error) and sums out of range
  // (std::overflow_error).
  bool lerXML(XML::_Node* node) override;
  // The document's own vProd: its prices carry more decimals than the model.
  DocumentoFiscal::Dinheiro valorProdutoItem(int i) const override;

  // The product value of item i: prod/vProd when the XML states it, else
  // the computed one.
  std::vector<DocumentoFiscal::Dinheiro> valoresProduto;
};

class NotaFiscalEletronicaCancelamento : public NotaFiscalEletronica<DadosNotaFiscalCancelamento> {
 public:
  NotaFiscalEletronicaCancelamento() = default;
  explicit NotaFiscalEletronicaCancelamento(const DadosNotaFiscalCancelamento& dados);

  bool lerXML(XML::_Node* node) override;
};

struct URLsConsultaNFCe {
  std::string urlConsulta;  // printed: where to look the key up
  std::string urlQRCode;    // starts the QR code's address
};

// The library's consultation addresses; they exist from first use, so from
// before the facade writes the configured ones.
const URLsConsultaNFCe& urlsConsultaNFCe();
// Takes each address that is not empty; an empty one never clears a stored
// one.
void definirURLsConsulta(const URLsConsultaNFCe& urls);

}  // namespace NFCe
}  // namespace Tarvik
