/*
 * Turns the parsed tree of an NFC-e sale or cancellation into the fields of its record object, and
 * keeps the consultation addresses. Each lerXML looks for a root it accepts before it changes
 * anything; the sale and cancellation versions then reset the object, so nothing from an earlier
 * read survives. lerNota fills the fields both documents share, and the sale adds items, totals
 * and payments before a final range check. The addresses sit in one static object behind their
 * reader and writer.
 */
#include "fiscal/NFCe.h"

#include "fiscal/ElementosXML.h"

namespace Tarvik {
namespace NFCe {

using namespace DocumentoFiscal;

namespace {
XML::_Node* raizVenda(XML::_Node* node) { return node->findFirst(2, "nfeProc/NFe/infNFe", "NFe/infNFe"); }
XML::_Node* raizCancelamento(XML::_Node* node) {
  return node->findFirst(2, "nfeProc/CFeCanc/infNFe", "CFeCanc/infNFe");
}

URLsConsultaNFCe& urls() {
  static URLsConsultaNFCe u;
  return u;
}
}  // namespace

template <typename T>
bool NotaFiscalEletronica<T>::lerXML(XML::_Node* node) {
  if (!raizVenda(node)->isValid() && !raizCancelamento(node)->isValid()) return false;
  lerNota(node);
  return true;
}

template <typename T>
void NotaFiscalEletronica<T>::lerNota(XML::_Node* node) {
  // The cancellation's T also has dEmi and hEmi, so those names are ambiguous on the object
  // itself; this reference selects the note record's pair.
  DadosNotaFiscalEletronica& d = *this;
  DocumentoFiscal::lerElemento(node->find("xml"), d.xml);
  XML::_Node* inf =
      node->findFirst(4, "nfeProc/NFe/infNFe", "NFe/infNFe", "nfeProc/NFeCanc/infNFe", "NFeCanc/infNFe");
  lerTexto(inf->attribute("Id"), d.Id);
  NFCe::lerElemento(inf->find("ide"), d);
  DocumentoFiscal::lerElemento(inf->find("emit"), d.emit);
  DocumentoFiscal::lerElemento(inf->find("dest"), d.dest);
  DocumentoFiscal::lerElemento(inf->find("dest/enderDest"), d.entrega);
  lerValor(inf->find("total/ICMSTot/vNF"), d.valorDocumento);
  lerTexto(inf->find("infAdic/infCpl"), d.infCpl, true);
  DocumentoFiscal::lerElemento(inf->find("infAdic/obsFisco"), d.obsFisco);
  // A bare NFe carries its signature at its own root.
  DocumentoFiscal::lerElemento(node->findFirst(2, "nfeProc/NFe/Signature", "NFe/Signature"), d.Signature);
  DocumentoFiscal::lerElemento(node->find("nfeProc/protNFe/infProt"), d.infProt);
  separarDataHora(d.dhEmi, d.dEmi, d.hEmi);
  definirUFEmitente(d);
}

// The template's members are defined in this source, so a new T needs its own instantiation here
// or its users fail to link.
template class NotaFiscalEletronica<DadosNotaFiscalCancelamento>;
template class NotaFiscalEletronica<DadosVendaDocumentoFiscalEletronico>;

// ---- sale

NotaFiscalEletronicaSaida::NotaFiscalEletronicaSaida()
    : NotaFiscalEletronica(DadosVendaDocumentoFiscalEletronico(kItensNFCe, kPagamentosNFCe)),
      valoresProduto(static_cast<size_t>(kItensNFCe)) {}

bool NotaFiscalEletronicaSaida::lerXML(XML::_Node* node) {
  XML::_Node* inf = raizVenda(node);
  if (!inf->isValid()) return false;
  *this = NotaFiscalEletronicaSaida();
  lerNota(node);
  DadosVendaDocumentoFiscalEletronico& venda = *this;
  const Dinheiro soma = lerItensVenda(inf, venda, valoresProduto);
  lerTotaisVenda(inf->find("total"), venda);
  lerPagamentosNFCe(inf, venda.pagamentos);
  // Tests presence, not amount: a stated vNF of 0.00 stands, and the item sum replaces only a
  // missing one.
  if (!inf->find("total/ICMSTot/vNF")->isValid()) valorDocumento = soma;
  venda.conferirTotais();
  return true;
}

Dinheiro NotaFiscalEletronicaSaida::valorProdutoItem(int i) const {
  // Both bounds are needed, since quantidadeItens and the vector are public and change
  // independently. Outside them the base computes the value, or throws when the slot is empty.
  if (i >= 0 && i < quantidadeItens && static_cast<size_t>(i) < valoresProduto.size())
    return valoresProduto[static_cast<size_t>(i)];
  return DadosVenda::valorProdutoItem(i);
}

// ---- cancellation

NotaFiscalEletronicaCancelamento::NotaFiscalEletronicaCancelamento(const DadosNotaFiscalCancelamento& dados)
    : NotaFiscalEletronica(dados) {}

bool NotaFiscalEletronicaCancelamento::lerXML(XML::_Node* node) {
  XML::_Node* raiz = raizCancelamento(node);
  if (!raiz->isValid()) return false;
  *this = NotaFiscalEletronicaCancelamento();
  // Selects the cancellation's own dEmi and hEmi; lerNota below writes the pair of the same names
  // in the note record.
  DadosNotaFiscalCancelamento& c = *this;
  lerTexto(raiz->attribute("chCanc"), c.chCanc);
  lerTexto(raiz->find("dEmi"), c.dEmi);
  lerTexto(raiz->find("hEmi"), c.hEmi);
  lerNota(node);
  return true;
}

// ---- consultation addresses

const URLsConsultaNFCe& urlsConsultaNFCe() { return urls(); }

void definirURLsConsulta(const URLsConsultaNFCe& novas) {
  if (!novas.urlConsulta.empty()) urls().urlConsulta = novas.urlConsulta;
  if (!novas.urlQRCode.empty()) urls().urlQRCode = novas.urlQRCode;
}

}  // namespace NFCe
}  // namespace Tarvik
