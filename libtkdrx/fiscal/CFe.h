#pragma once
// The SAT CF-e sale and cancellation: read from their XML, and the request
// XML a commercial application sends to a SAT for each.
#include <string>
#include <vector>

#include "fiscal/InterfaceXML.h"
#include "fiscal/Registros.h"

namespace Tarvik {
namespace CFe {

template <typename T>
class CupomEletronico : public T, public DocumentoFiscal::InterfaceXML, public DadosCupomFiscalEletronico {
 public:
  CupomEletronico() = default;
  explicit CupomEletronico(const T& dados) : T(dados) {}

  // The request XML of the current contents.
  virtual std::string gerarXML() const = 0;
  // Either root, read by the part both documents share.
  bool lerXML(XML::_Node* node) override;

 protected:
  // Declaration, infCFe's attributes, ide, emit, dest, entrega, the document
  // value, the additional texts, the signature and the issuer's state.
  void lerCupom(XML::_Node* node);
};

class CupomCancelamento : public CupomEletronico<DadosCupomFiscalCancelamento> {
 public:
  CupomCancelamento() = default;
  explicit CupomCancelamento(const DadosCupomFiscalCancelamento& dados);

  // Root CFeCanc/infCFe.
  bool lerXML(XML::_Node* node) override;
  std::string gerarXML() const override;
};

class CupomFiscalEletronico : public CupomEletronico<DocumentoFiscal::DadosVendaDocumentoFiscalEletronico> {
 public:
  CupomFiscalEletronico();

  // Root CFe/infCFe. Refuses more items or payments than the layout holds
  // (std::length_error) and sums out of range (std::overflow_error).
  bool lerXML(XML::_Node* node) override;
  std::string gerarXML() const override;

  // The product value of item i: prod/vProd when the XML states it, else
  // the computed one.
  std::vector<DocumentoFiscal::Dinheiro> valoresProduto;
};

}  // namespace CFe
}  // namespace Tarvik
