#pragma once
// Between the elements of the CF-e and NFC-e layouts and the fiscal records.
// Readers (lerElemento) fill a record from the element they are called on and
// return that element; an absent element (XML::nullNode) changes nothing.
// Writers (escreverElemento) add a record's children to an element under
// construction and return it; XML::_Node::transferWith finds them by the
// record's type.
#include <string>
#include <vector>

#include "fiscal/Registros.h"
#include "xml/XML.h"

namespace Tarvik {
namespace DocumentoFiscal {

// A text of the document: bytes below 0x20 become blanks, so no field can
// carry a printer command or break the items table; `manterLinhas` keeps the
// line feeds of a text printed as lines.
XML::_Node* lerTexto(XML::_Node* n, std::string& out, bool manterLinhas = false);

// An amount: one the text saturated at its type's maximum is refused
// (std::overflow_error), like a sum that leaves the range.
template <typename T, int N>
XML::_Node* lerValor(XML::_Node* n, Acumulador<T, N>& out) {
  if (!n->isValid()) return n;
  Acumulador<T, N> v(n->value());
  if (v.valor() == std::numeric_limits<T>::max())
    throw std::overflow_error("Valor fora do intervalo no elemento " + n->name() + ".\n");
  out = v;
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, DeclaracaoXML& r);
XML::_Node* lerElemento(XML::_Node* n, Endereco& r);
XML::_Node* lerElemento(XML::_Node* n, Emitente& r);
XML::_Node* lerElemento(XML::_Node* n, Destinatario& r);
XML::_Node* lerElemento(XML::_Node* n, ImpostoICMS& r);
XML::_Node* lerElemento(XML::_Node* n, ImpostoPISCOFINS& r, const std::string& grupo);
// Called on imposto: finds ISSQN itself.
XML::_Node* lerElemento(XML::_Node* n, ImpostoISSQN& r);
XML::_Node* lerElemento(XML::_Node* n, DadosItem& r);
XML::_Node* lerElemento(XML::_Node* n, TotalICMS& r);
XML::_Node* lerElemento(XML::_Node* n, TotalISSQN& r);
// Called on the first obsFisco; more consecutive entries than the record
// holds are refused (std::length_error).
XML::_Node* lerElemento(XML::_Node* n, ObservacaoFisco (&r)[kObservacoesFisco]);
// One MP.
XML::_Node* lerElemento(XML::_Node* n, MeioPagamento& r);
// Called on pgto: its MP entries with a non-zero amount, in order; the rest
// of the list zero. More than the list holds is refused (std::length_error).
XML::_Node* lerElemento(XML::_Node* n, std::vector<MeioPagamento>& r);
// One NFC-e pag (or detPag of layout 4.00).
XML::_Node* lerPagamentoNFCe(XML::_Node* n, MeioPagamento& r);
// Called on infNFe: one payment per pag, or per detPag where a pag holds
// them; zero amounts skipped, more than the list holds refused.
XML::_Node* lerPagamentosNFCe(XML::_Node* n, std::vector<MeioPagamento>& r);
XML::_Node* lerElemento(XML::_Node* n, Assinatura& r);
XML::_Node* lerElemento(XML::_Node* n, ProtocoloAutorizacao& r);

// The consecutive det children of `inf` into the sale's items, and each
// item's product value (prod/vProd when stated, else computed) into
// `valores`; answers the sum of product value + vOutro - vDesc. More items
// than the sale holds are refused (std::length_error).
Dinheiro lerItensVenda(XML::_Node* inf, DadosVenda& venda, std::vector<Dinheiro>& valores);
// Called on total: the ICMS and ISSQN totals, the approximate taxes and the
// subtotal adjustments.
XML::_Node* lerTotaisVenda(XML::_Node* total, DadosVendaDocumentoFiscalEletronico& venda);

// AAAAMMDD and HHMMSS of an ISO date-time with seconds; shorter texts leave
// both as they are.
void separarDataHora(const std::string& dh, std::string& data, std::string& hora);

// The issuer's state from the identification's state code, when it names one.
void definirUFEmitente(DadosDocumentoFiscalEletronico& d);

// Writers. The item writer adds one det; the payment list writer adds pgto
// when an entry has an amount.
XML::_Node* escreverElemento(XML::_Node* e, const Destinatario& r);
XML::_Node* escreverElemento(XML::_Node* e, const Endereco& r);
XML::_Node* escreverElemento(XML::_Node* e, const DeclaracaoXML& r);
XML::_Node* escreverElemento(XML::_Node* e, const DadosItem& r);
XML::_Node* escreverElemento(XML::_Node* e, const ImpostoICMS& r);
XML::_Node* escreverElemento(XML::_Node* e, const ImpostoPISCOFINS& r, const std::string& grupo);
XML::_Node* escreverElemento(XML::_Node* e, const MeioPagamento& r);
XML::_Node* escreverElemento(XML::_Node* e, const std::vector<MeioPagamento>& r);

}  // namespace DocumentoFiscal

namespace CFe {
// The ide of a CF-e.
XML::_Node* lerElemento(XML::_Node* n, DadosCupomFiscalEletronico& r);
}  // namespace CFe

namespace NFCe {
// The ide of an NFC-e.
XML::_Node* lerElemento(XML::_Node* n, DadosNotaFiscalEletronica& r);
}  // namespace NFCe
}  // namespace Tarvik
