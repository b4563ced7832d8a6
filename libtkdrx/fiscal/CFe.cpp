/*
 * Reads SAT CF-e sales and cancellations from XML into their records, and writes the request XML
 * from those records. Each concrete reader looks for its own root, resets the whole object, and
 * relies on lerCupom for the part both documents share. The sale then adds items, totals and
 * payments, and finishes by checking the totals. The writers go the other way, building a document
 * node by node from the current fields and serializing it.
 */
#include "fiscal/CFe.h"

#include "fiscal/ElementosXML.h"
#include "misc/Misc.h"

namespace Tarvik {
namespace CFe {

using namespace DocumentoFiscal;

namespace {
XML::_Node* raizVenda(XML::_Node* node) { return node->find("CFe/infCFe"); }
XML::_Node* raizCancelamento(XML::_Node* node) { return node->find("CFeCanc/infCFe"); }

// Returns the new child rather than the parent, so nested calls build a path:
// novoFilho(novoFilho(&d, "CFe"), "infCFe").
XML::_Node* novoFilho(XML::_Node* e, const std::string& nome) {
  XML::_Node* c = new XML::Element(nome);
  e->appendChild(c);
  return c;
}
}  // namespace

// Reads over the current contents: unlike the overrides in the two concrete classes, it does not
// reset the record first.
template <typename T>
bool CupomEletronico<T>::lerXML(XML::_Node* node) {
  if (!raizVenda(node)->isValid() && !raizCancelamento(node)->isValid()) return false;
  lerCupom(node);
  return true;
}

template <typename T>
void CupomEletronico<T>::lerCupom(XML::_Node* node) {
  DadosCupomFiscalEletronico& d = *this;
  DocumentoFiscal::lerElemento(node->find("xml"), d.xml);
  // The 2 is the number of paths that follow; from here on inf stands for whichever root the
  // document has.
  XML::_Node* inf = node->findFirst(2, "CFe/infCFe", "CFeCanc/infCFe");
  inf->attribute("versaoDadosEnt")->read(d.versaoDadosEnt);
  lerTexto(inf->attribute("versaoSB"), d.versaoSB);
  inf->attribute("versao")->read(d.versao);
  lerTexto(inf->attribute("Id"), d.Id);
  CFe::lerElemento(inf->find("ide"), d);
  DocumentoFiscal::lerElemento(inf->find("emit"), d.emit);
  DocumentoFiscal::lerElemento(inf->find("dest"), d.dest);
  DocumentoFiscal::lerElemento(inf->find("entrega"), d.entrega);
  lerValor(inf->find("total/vCFe"), d.valorDocumento);
  // The text is accepted either inside infAdic or directly under infCFe.
  lerTexto(inf->findFirst(2, "infAdic/infCpl", "infCpl"), d.infCpl, true);
  DocumentoFiscal::lerElemento(inf->find("infAdic/obsFisco"), d.obsFisco);
  DocumentoFiscal::lerElemento(node->find("CFe/Signature"), d.Signature);
  // Comes last because it receives only the record, not the XML, and so depends on the fields
  // already read.
  definirUFEmitente(d);
}

// The template bodies live in this source, so other sources can link only to these two
// instantiations; another record type needs its own line here.
template class CupomEletronico<DadosCupomFiscalCancelamento>;
template class CupomEletronico<DadosVendaDocumentoFiscalEletronico>;

// ---- cancellation

CupomCancelamento::CupomCancelamento(const DadosCupomFiscalCancelamento& dados) : CupomEletronico(dados) {}

bool CupomCancelamento::lerXML(XML::_Node* node) {
  XML::_Node* inf = raizCancelamento(node);
  // Checked before the reset, so a refused document leaves the previous contents in place.
  if (!inf->isValid()) return false;
  *this = CupomCancelamento();
  DadosCupomFiscalCancelamento& c = *this;
  lerTexto(inf->attribute("chCanc"), c.chCanc);
  lerTexto(inf->find("dEmi"), c.dEmi);
  lerTexto(inf->find("hEmi"), c.hEmi);
  lerCupom(node);
  return true;
}

std::string CupomCancelamento::gerarXML() const {
  XML::Document d;
  escreverElemento(&d, xml);
  XML::_Node* inf = novoFilho(novoFilho(&d, "CFeCanc"), "infCFe");
  inf->append(XML::Attribute("chCanc", DadosCupomFiscalCancelamento::chCanc));
  XML::_Node* ide = novoFilho(inf, "ide");
  ide->append(XML::Element("CNPJ", CNPJ));
  ide->append(XML::Element("signAC", signAC));
  ide->append(XML::Element("numeroCaixa", numeroCaixa));
  // emit and total carry no content in a cancellation, but their elements are still written.
  novoFilho(inf, "emit");
  escreverElemento(novoFilho(inf, "dest"), dest);
  novoFilho(inf, "total");
  return d.serialize(0, XML::copyText);
}

// ---- sale

CupomFiscalEletronico::CupomFiscalEletronico()
    : CupomEletronico(DadosVendaDocumentoFiscalEletronico(kItensCFe, kPagamentosCFe)),
      valoresProduto(static_cast<size_t>(kItensCFe)) {}

bool CupomFiscalEletronico::lerXML(XML::_Node* node) {
  XML::_Node* inf = raizVenda(node);
  if (!inf->isValid()) return false;
  *this = CupomFiscalEletronico();
  lerCupom(node);
  DadosVendaDocumentoFiscalEletronico& venda = *this;
  // The sum of the items is kept for the case, further down, where the XML states no total.
  const Dinheiro soma = lerItensVenda(inf, venda, valoresProduto);
  lerTotaisVenda(inf->find("total"), venda);
  XML::_Node* pgto = inf->find("pgto");
  DocumentoFiscal::lerElemento(pgto, venda.pagamentos);
  lerValor(pgto->find("vTroco"), venda.vTroco);
  // Only a missing vCFe is replaced; one stated as zero stands. This must precede conferirTotais,
  // which works on the final document value.
  if (!inf->find("total/vCFe")->isValid()) valorDocumento = soma;
  venda.conferirTotais();
  return true;
}

std::string CupomFiscalEletronico::gerarXML() const {
  XML::Document d;
  escreverElemento(&d, xml);
  XML::_Node* inf = novoFilho(novoFilho(&d, "CFe"), "infCFe");
  inf->append(XML::Attribute("versaoDadosEnt", versaoDadosEnt));
  XML::_Node* ide = novoFilho(inf, "ide");
  ide->append(XML::Element("CNPJ", CNPJ));
  ide->append(XML::Element("signAC", signAC));
  ide->append(XML::Element("numeroCaixa", numeroCaixa));
  XML::_Node* e = novoFilho(inf, "emit");
  e->append(XML::Element("CNPJ", emit.CNPJ));
  e->append(XML::Element("IE", emit.IE));
  e->append(XML::Element("IM", emit.IM));
  e->append(XML::Element("cRegTribISSQN", emit.cRegTribISSQN));
  // An unset indicator is an empty element, never a NUL byte.
  e->append(XML::Element("indRatISSQN", emit.indRatISSQN ? std::string(1, static_cast<char>(emit.indRatISSQN))
                                                         : std::string()));
  // dest and entrega are created before their contents are written, so both elements appear even
  // when there is nothing to put in them.
  escreverElemento(novoFilho(inf, "dest"), dest);
  escreverElemento(novoFilho(inf, "entrega"), entrega);
  for (int i = 0; i < quantidadeItens; ++i) escreverElemento(inf, itens.at(i));
  XML::_Node* total = novoFilho(inf, "total");
  // Zero amounts are left out, and the group exists only if one is nonzero: a discount of 5.00
  // with no surcharge gives DescAcrEntr holding vDescSubtot alone.
  if (vDescSubtot.valor() != 0 || vAcresSubtot.valor() != 0) {
    XML::_Node* da = novoFilho(total, "DescAcrEntr");
    if (vDescSubtot.valor() != 0) da->append(XML::Element("vDescSubtot", vDescSubtot));
    if (vAcresSubtot.valor() != 0) da->append(XML::Element("vAcresSubtot", vAcresSubtot));
  }
  if (vCFeLei12741.valor() != 0) total->append(XML::Element("vCFeLei12741", vCFeLei12741));
  escreverElemento(inf, pagamentos);
  if (!infCpl.empty()) novoFilho(inf, "infAdic")->append(XML::Element("infCpl", infCpl));
  // The record's texts are converted from Latin-1 to UTF-8 only here, so fields must not be
  // converted beforehand.
  return d.serialize(0, Misc::latin1ParaUtf8);
}

}  // namespace CFe
}  // namespace Tarvik
