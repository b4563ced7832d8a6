/*
 * Moves data between the XML tree of a fiscal document and the program's records, in both
 * directions. A reader looks up children by name and hands them to small typed helpers; lookups
 * are chained without tests because a missing element is an invalid node, not a null pointer, and
 * the helpers leave their target alone on one. Larger readers call the readers of the records
 * nested in them. Writers append children in call order and can leave out optional fields that are
 * empty or zero. Lists have a fixed capacity, and exceeding it throws std::length_error.
 */
#include "fiscal/ElementosXML.h"

#include <algorithm>

#include "misc/Misc.h"

namespace Tarvik {
namespace DocumentoFiscal {

namespace {

// The integer as atoi reads it.
XML::_Node* lerInteiro(XML::_Node* n, int& out) { return n->readNumber(out); }

// Takes the codes 1 to 5 and 10 to 99 and drops the others: 7 leaves `out` as it was. `v` starts
// at 0, outside both ranges, so a number that was never stored is dropped too.
XML::_Node* lerCodigoPagamento(XML::_Node* n, int& out) {
  if (!n->isValid()) return n;
  int v = 0;
  n->readNumber(v);
  if ((v >= 1 && v <= 5) || (v >= 10 && v <= 99)) out = v;
  return n;
}

// First character, kept only when it is one of `aceitos`.
XML::_Node* lerIndicador(XML::_Node* n, int& out, const char* aceitos) {
  // `out` receives the character code as an int, so 'S' is stored as 83; a character outside
  // `aceitos` leaves the earlier value.
  char c = 0;
  n->read(c);
  for (const char* a = aceitos; c != 0 && *a; ++a)
    if (*a == c) out = c;
  return n;
}

XML::_Node* lerCaractere(XML::_Node* n, char& out) {
  std::string s;
  if (lerTexto(n, s)->isValid() && !s.empty()) out = s[0];
  return n;
}

// Appends a child element with a value.
template <typename V>
void filho(XML::_Node* e, const std::string& nome, const V& v) {
  e->append(XML::Element(nome, v));
}
void filhoSeTexto(XML::_Node* e, const std::string& nome, const std::string& v) {
  if (!v.empty()) filho(e, nome, v);
}
template <typename T, int N>
void filhoSeValor(XML::_Node* e, const std::string& nome, const Acumulador<T, N>& v) {
  if (v.valor() != 0) filho(e, nome, v);
}
// A character held in a field; an unset one gives an empty element rather
// than a NUL byte, which no XML text may hold.
void filhoCaractere(XML::_Node* e, const std::string& nome, int c) {
  filho(e, nome, c ? std::string(1, static_cast<char>(c)) : std::string());
}

// Appends `child` to `e` and answers it, for filling it afterwards.
XML::_Node* novoFilho(XML::_Node* e, const std::string& nome) {
  XML::_Node* c = new XML::Element(nome);
  e->appendChild(c);
  return c;
}

bool ehElemento(XML::_Node* n, const char* nome) { return n->isValid() && n->type() == 2 && n->name() == nome; }

// One entry of a payment list; one with a zero amount is skipped, so it
// can't end the list before the entries after it.
void guardarPagamento(std::vector<MeioPagamento>& lista, size_t& n, const MeioPagamento& m) {
  // This test comes before the capacity test, so zero entries after a full list are ignored
  // instead of refused.
  if (m.vMP.valor() == 0) return;
  if (n >= lista.size())
    throw std::length_error("O documento tem mais de " + std::to_string(lista.size()) + " pagamentos.\n");
  lista[n++] = m;
}

}  // namespace

// An absent element leaves `out` untouched, whereas one that is present but empty sets it to the
// empty text. A replaced control byte gives exactly one blank, so the length stays the same:
// "A\tB" becomes "A B".
XML::_Node* lerTexto(XML::_Node* n, std::string& out, bool manterLinhas) {
  if (!n->isValid()) return n;
  std::string s = n->value();
  for (char& c : s) {
    // Where char is signed, an accented Latin-1 byte such as 0xE7 is negative and would pass the
    // `< 0x20` test; as unsigned it is 231 and is kept.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && !(manterLinhas && c == '\n')) c = ' ';
  }
  out = std::move(s);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, DeclaracaoXML& r) {
  lerTexto(n->attribute("version"), r.version);
  lerTexto(n->attribute("encoding"), r.encoding);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, Endereco& r) {
  // The reset comes before the lookups, so a record used for an earlier document keeps none of its
  // address, even where `n` is the null node.
  r = Endereco();
  lerTexto(n->find("xLgr"), r.xLgr);
  lerTexto(n->find("nro"), r.nro);
  lerTexto(n->find("xCpl"), r.xCpl);
  lerTexto(n->find("xBairro"), r.xBairro);
  lerTexto(n->find("xMun"), r.xMun);
  lerTexto(n->find("CEP"), r.CEP);
  lerTexto(n->find("UF"), r.UF);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, Emitente& r) {
  r = Emitente();
  lerTexto(n->find("CNPJ"), r.CNPJ);
  lerTexto(n->find("xNome"), r.xNome);
  lerTexto(n->find("xFant"), r.xFant);
  lerTexto(n->find("IE"), r.IE);
  lerTexto(n->find("IM"), r.IM);
  lerInteiro(n->find("cRegTrib"), r.cRegTrib);
  lerInteiro(n->find("cRegTribISSQN"), r.cRegTribISSQN);
  lerIndicador(n->find("indRatISSQN"), r.indRatISSQN, "SN");
  lerElemento(n->find("enderEmit"), r.enderEmit);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, Destinatario& r) {
  lerTexto(n->find("xNome"), r.xNome);
  lerTexto(n->find("CNPJ"), r.CNPJ);
  lerTexto(n->find("CPF"), r.CPF);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, ImpostoICMS& r) {
  r = ImpostoICMS();
  lerCaractere(n->find("Orig"), r.Orig);
  lerInteiro(n->find("CST"), r.CST);
  // CST and CSOSN share one field, and CSOSN, being read last, wins if both are present. The ICMS
  // writer uses the value to decide which name to write: 102 goes out as CSOSN, 40 as CST.
  lerInteiro(n->find("CSOSN"), r.CST);
  lerValor(n->find("pICMS"), r.pICMS);
  lerValor(n->find("vICMS"), r.vICMS);
  return n;
}

// `grupo` completes the element names: with "PIS" the rate is looked up in pPIS and the tax in
// vPIS. That lets one reader serve both taxes and their substitution groups.
XML::_Node* lerElemento(XML::_Node* n, ImpostoPISCOFINS& r, const std::string& grupo) {
  r = ImpostoPISCOFINS();
  lerInteiro(n->find("CST"), r.CST);
  lerValor(n->find("p" + grupo), r.aliquota);
  lerValor(n->find("vBC"), r.vBC);
  lerValor(n->find("qBCProd"), r.qBCProd);
  lerValor(n->find("vAliqProd"), r.vAliqProd);
  lerValor(n->find("v" + grupo), r.valorTributo);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, ImpostoISSQN& r) {
  r = ImpostoISSQN();
  XML::_Node* g = n->find("ISSQN");
  lerValor(g->find("vDeducISSQN"), r.vDeducISSQN);
  lerValor(g->find("vBC"), r.vBC);
  lerValor(g->find("vAliq"), r.vAliq);
  lerValor(g->find("vISSQN"), r.vISSQN);
  lerTexto(g->find("cMunFG"), r.cMunFG);
  lerTexto(g->find("cListServ"), r.cListServ);
  lerTexto(g->find("cServTribMun"), r.cServTribMun);
  lerInteiro(g->find("cNatOp"), r.cNatOp);
  lerCaractere(g->find("indIncFisc"), r.indIncFisc);
  return n;
}

namespace {
// The first of the group elements of a tax that the item carries.
XML::_Node* grupo(XML::_Node* imposto, const std::string& g) {
  // The order decides which group is returned if there are several. For g "PIS" with only
  // PIS/PISNT present, PISAliq and PISQtde are tried first and PISNT is returned. These suffixes
  // are the ones the PIS/COFINS writer produces, apart from ST, which has no wrapper element.
  static const char* const sufixos[] = {"Aliq", "Qtde", "NT", "SN", "Outr"};
  XML::_Node* base = imposto->find(g);
  for (const char* s : sufixos) {
    XML::_Node* x = base->find(g + s);
    if (x->isValid()) return x;
  }
  return XML::nullNode;
}
}  // namespace

XML::_Node* lerElemento(XML::_Node* n, DadosItem& r) {
  r = DadosItem();
  if (!n->isValid()) return n;
  n->attribute("nItem")->read(r.nItem);
  XML::_Node* prod = n->find("prod");
  lerTexto(prod->find("cProd"), r.cProd);
  lerTexto(prod->find("cEAN"), r.cEAN);
  lerTexto(prod->find("xProd"), r.xProd);
  lerTexto(prod->find("NCM"), r.NCM);
  lerTexto(prod->find("CEST"), r.CEST);
  lerTexto(prod->find("CFOP"), r.CFOP);
  lerTexto(prod->find("uCom"), r.uCom);
  lerValor(prod->find("qCom"), r.qCom);
  lerValor(prod->find("vUnCom"), r.vUnCom);
  lerIndicador(prod->find("indRegra"), r.indRegra, "AT");
  lerValor(prod->find("vDesc"), r.vDesc);
  lerValor(prod->find("vOutro"), r.vOutro);
  lerValor(prod->find("vRatDesc"), r.vRatDesc);
  lerValor(prod->find("vRatAcr"), r.vRatAcr);

  XML::_Node* imposto = n->find("imposto");
  // The 4 matches the number of paths that follow, so a path added here needs a higher count. The
  // paths cover the four group names that the ICMS writer can create.
  lerElemento(imposto->findFirst(4, "ICMS/ICMS00", "ICMS/ICMSSN900", "ICMS/ICMS40", "ICMS/ICMSSN102"), r.ICMS);
  lerElemento(grupo(imposto, nomeGrupoPIS), r.PIS, nomeGrupoPIS);
  lerElemento(imposto->find("PISST"), r.PISST, nomeGrupoPIS);
  lerElemento(grupo(imposto, nomeGrupoCOFINS), r.COFINS, nomeGrupoCOFINS);
  lerElemento(imposto->find("COFINSST"), r.COFINSST, nomeGrupoCOFINS);
  lerElemento(imposto, r.ISSQN);
  lerValor(imposto->find("vItem12741"), r.vItem12741);
  lerTexto(n->find("infAdProd"), r.infAdProd);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, TotalICMS& r) {
  r = TotalICMS();
  lerValor(n->find("vICMS"), r.vICMS);
  lerValor(n->find("vProd"), r.vProd);
  lerValor(n->find("vDesc"), r.vDesc);
  lerValor(n->find("vPIS"), r.vPIS);
  lerValor(n->find("vCOFINS"), r.vCOFINS);
  lerValor(n->find("vPISST"), r.vPISST);
  lerValor(n->find("vCOFINSST"), r.vCOFINSST);
  lerValor(n->find("vOutro"), r.vOutro);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, TotalISSQN& r) {
  r = TotalISSQN();
  lerValor(n->find("vBC"), r.vBC);
  lerValor(n->find("vISS"), r.vISS);
  lerValor(n->find("vPIS"), r.vPIS);
  lerValor(n->find("vCOFINS"), r.vCOFINS);
  lerValor(n->find("vPISST"), r.vPISST);
  lerValor(n->find("vCOFINSST"), r.vCOFINSST);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, ObservacaoFisco (&r)[kObservacoesFisco]) {
  for (int i = 0; i < kObservacoesFisco; ++i) {
    XML::_Node* o = n->sibling(i);
    if (!ehElemento(o, "obsFisco")) return n;
    lerTexto(o->attribute("xCampo"), r[i].xCampo);
    lerTexto(o->find("xTexto"), r[i].xTexto);
  }
  if (ehElemento(n->sibling(kObservacoesFisco), "obsFisco"))
    throw std::length_error("O documento tem mais de " + std::to_string(kObservacoesFisco) +
                            " observa\xe7\xf5" "es do fisco.\n");
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, MeioPagamento& r) {
  // An element of another kind gives a zeroed payment, which guardarPagamento then skips. For a
  // real MP the record isn't reset, so the list reader passes a fresh one each time.
  if (!ehElemento(n, "MP")) {
    r = MeioPagamento();
    return n;
  }
  lerCodigoPagamento(n->find("cMP"), r.cMP);
  lerValor(n->find("vMP"), r.vMP);
  lerInteiro(n->find("cAdmC"), r.cAdmC);
  return n;
}

// The list is never resized: its size is the capacity, and `k` counts the stored entries. Amounts
// 10.00, 0.00 and 5.00 fill slots 0 and 1, and the slots after them are cleared.
XML::_Node* lerElemento(XML::_Node* n, std::vector<MeioPagamento>& r) {
  size_t k = 0;
  for (XML::_Node* mp = n->find("MP"); mp->isValid(); mp = mp->sibling(1)) {
    MeioPagamento m;
    lerElemento(mp, m);
    guardarPagamento(r, k, m);
  }
  // Clears what an earlier document left behind the last stored payment, since the list's writer
  // goes through all slots and tells a used one by its amount.
  for (size_t i = k; i < r.size(); ++i) r[i] = MeioPagamento();
  return n;
}

XML::_Node* lerPagamentoNFCe(XML::_Node* n, MeioPagamento& r) {
  if (!ehElemento(n, "pag") && !ehElemento(n, "detPag")) {
    r = MeioPagamento();
    return n;
  }
  lerCodigoPagamento(n->find("tPag"), r.cMP);
  lerValor(n->find("vPag"), r.vMP);
  return n;
}

XML::_Node* lerPagamentosNFCe(XML::_Node* n, std::vector<MeioPagamento>& r) {
  size_t k = 0;
  for (XML::_Node* pag = n->find("pag"); pag->isValid(); pag = pag->sibling(1)) {
    XML::_Node* det = pag->find("detPag");
    // A pag without detPag is itself the payment; one with detPag is only a container. One pag
    // holding two detPag gives two payments, as do two plain pag elements.
    if (!det->isValid()) {
      MeioPagamento m;
      lerPagamentoNFCe(pag, m);
      guardarPagamento(r, k, m);
      continue;
    }
    for (; det->isValid(); det = det->sibling(1)) {
      MeioPagamento m;
      lerPagamentoNFCe(det, m);
      guardarPagamento(r, k, m);
    }
  }
  for (size_t i = k; i < r.size(); ++i) r[i] = MeioPagamento();
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, Assinatura& r) {
  // Reaches only the QR code, hex-encoded: kept as read.
  n->find("SignatureValue")->read(r.SignatureValue);
  n->find("KeyInfo/X509Data/X509Certificate")->read(r.X509Certificate);
  n->find("SignedInfo/Reference")->attribute("URI")->read(r.URI);
  n->find("SignedInfo/Reference/DigestValue")->read(r.DigestValue);
  return n;
}

XML::_Node* lerElemento(XML::_Node* n, ProtocoloAutorizacao& r) {
  if (!ehElemento(n, "infProt")) return n;
  lerInteiro(n->find("tpAmb"), r.tpAmb);
  std::string dh;
  lerTexto(n->find("dhRecbto"), dh);
  lerTexto(n->find("nProt"), r.nProt);
  n->find("digVal")->read(r.digVal);
  lerTexto(n->find("verAplic"), r.verAplic);
  lerTexto(n->find("chNFe"), r.chNFe);
  separarDataHora(dh, r.dataRecebimento, r.horaRecebimento);
  return n;
}

// Takes the fields by position, ignoring separators and a zone offset: 2024-03-05T14:07:09-03:00
// gives 20240305 and 140709. The last digit sits at index 18, hence the minimum of 19 characters.
void separarDataHora(const std::string& dh, std::string& data, std::string& hora) {
  if (dh.size() <= 18) return;
  data = dh.substr(0, 4) + dh.substr(5, 2) + dh.substr(8, 2);
  hora = dh.substr(11, 2) + dh.substr(14, 2) + dh.substr(17, 2);
}

Dinheiro lerItensVenda(XML::_Node* inf, DadosVenda& venda, std::vector<Dinheiro>& valores) {
  Dinheiro soma;
  // `i` indexes both the items and `valores`, so the smaller of the two sets the limit.
  const int capacidade = std::min(venda.itens.capacidade(), static_cast<int>(valores.size()));
  int i = 0;
  for (XML::_Node* det = inf->find("det"); det->isValid(); det = det->sibling(1), ++i) {
    if (i >= capacidade)
      throw std::length_error("O documento tem mais de " + std::to_string(capacidade) + " itens.\n");
    DadosItem& it = venda.itens.at(i);
    lerElemento(det, it);
    venda.quantidadeItens = i + 1;
    Dinheiro& v = valores[static_cast<size_t>(i)];
    XML::_Node* vProd = det->find("prod/vProd");
    if (vProd->isValid())
      lerValor(vProd, v);
    else
      v = it.valorProduto();
    // A product of 10.00 with 1.00 of vOutro and 2.00 of vDesc adds 9.00. vRatDesc and vRatAcr
    // take no part in this sum.
    const long long item = subtrairValores(somarValores(v.valor(), it.vOutro.valor()), it.vDesc.valor());
    soma = Dinheiro(somarValores(soma.valor(), item));
  }
  return soma;
}

XML::_Node* lerTotaisVenda(XML::_Node* total, DadosVendaDocumentoFiscalEletronico& venda) {
  lerElemento(total->find("ICMSTot"), venda.ICMSTot);
  lerElemento(total->find("ISSQNtot"), venda.ISSQNtot);
  lerValor(total->find("vCFeLei12741"), venda.vCFeLei12741);
  lerValor(total->find("DescAcrEntr/vDescSubtot"), venda.vDescSubtot);
  lerValor(total->find("DescAcrEntr/vAcresSubtot"), venda.vAcresSubtot);
  return total;
}

// Must run after the Emitente reader, which resets the address and would erase this UF. A state
// code that gives no abbreviation leaves the one read from the document.
void definirUFEmitente(DadosDocumentoFiscalEletronico& d) {
  const std::string uf = Misc::siglaUF(d.cUF);
  if (!uf.empty()) d.emit.enderEmit.UF = uf;
}

// ---- writers

XML::_Node* escreverElemento(XML::_Node* e, const Destinatario& r) {
  filhoSeTexto(e, "CNPJ", r.CNPJ);
  filhoSeTexto(e, "CPF", r.CPF);
  filhoSeTexto(e, "xNome", r.xNome);
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const Endereco& r) {
  filhoSeTexto(e, "xLgr", r.xLgr);
  filhoSeTexto(e, "nro", r.nro);
  filhoSeTexto(e, "xCpl", r.xCpl);
  filhoSeTexto(e, "xBairro", r.xBairro);
  filhoSeTexto(e, "xMun", r.xMun);
  filhoSeTexto(e, "CEP", r.CEP);
  filhoSeTexto(e, "UF", r.UF);
  return e;
}

// The declaration is a processing instruction appended like any child, so it has to be added to
// `e` before the root element if it is to open the document.
XML::_Node* escreverElemento(XML::_Node* e, const DeclaracaoXML& r) {
  XML::_Node* pi = new XML::ProcessingInstruction("xml");
  pi->append(XML::Attribute("version", r.version));
  pi->append(XML::Attribute("encoding", r.encoding));
  e->appendChild(pi);
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const ImpostoICMS& r) {
  const char* nome = nullptr;
  bool comCSOSN = false, comAliquota = false;
  // Picks the group from the tax code: 41 goes into ICMS40 with its CST and no rate, 900 into
  // ICMSSN900 with CSOSN and pICMS. A code not listed returns before any node is created, so no
  // empty ICMS wrapper is left.
  switch (r.CST) {
    case 0: case 20: case 90: nome = "ICMS00"; comAliquota = true; break;
    case 40: case 41: case 50: case 60: nome = "ICMS40"; break;
    case 102: case 300: case 400: case 500: nome = "ICMSSN102"; comCSOSN = true; break;
    case 900: nome = "ICMSSN900"; comCSOSN = true; comAliquota = true; break;
    default: return e;
  }
  XML::_Node* icms = novoFilho(e, "ICMS");
  XML::_Node* g = novoFilho(icms, nome);
  filhoCaractere(g, "Orig", static_cast<unsigned char>(r.Orig));
  filho(g, comCSOSN ? "CSOSN" : "CST", r.CST);
  if (comAliquota) filho(g, "pICMS", r.pICMS);
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const ImpostoPISCOFINS& r, const std::string& grupo) {
  std::string sufixo;
  bool comCST = true, porValor = false, porQuantidade = false, conforme = false;
  // The code fixes the suffix of the group and the fields that go into it: 1 writes vBC and the
  // rate, 3 writes qBCProd and vAliqProd, 4 just the CST. kCSTSubstituicaoTributaria selects the
  // ST group but isn't itself written, hence comCST is false.
  switch (r.CST) {
    case 1: case 2: case 5: sufixo = "Aliq"; porValor = true; break;
    case 3: sufixo = "Qtde"; porQuantidade = true; break;
    case 4: case 6: case 7: case 8: case 9: sufixo = "NT"; break;
    case 49: sufixo = "SN"; break;
    case 99: sufixo = "Outr"; conforme = true; break;
    case kCSTSubstituicaoTributaria: sufixo = "ST"; comCST = false; conforme = true; break;
    default: return e;
  }
  if (conforme) {
    // These groups accept either form. A base or rate above zero selects the value form; otherwise
    // the quantity form is written, even when its fields are zero too.
    porValor = r.vBC.valor() > 0 || r.aliquota.valor() > 0;
    porQuantidade = !porValor;
  }
  XML::_Node* g;
  if (r.CST == kCSTSubstituicaoTributaria) {
    // Only beside the group it substitutes for, and without a wrapper.
    if (!e->find(grupo)->isValid()) return e;
    g = novoFilho(e, grupo + sufixo);
  } else {
    g = novoFilho(novoFilho(e, grupo), grupo + sufixo);
  }
  if (comCST) filho(g, "CST", r.CST);
  if (porValor) {
    filho(g, "vBC", r.vBC);
    filho(g, "p" + grupo, r.aliquota);
  }
  if (porQuantidade) {
    filho(g, "qBCProd", r.qBCProd);
    filho(g, "vAliqProd", r.vAliqProd);
  }
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const DadosItem& r) {
  XML::_Node* det = novoFilho(e, "det");
  det->append(XML::Attribute("nItem", r.nItem));
  XML::_Node* prod = novoFilho(det, "prod");
  filho(prod, "cProd", r.cProd);
  filhoSeTexto(prod, "cEAN", r.cEAN);
  filho(prod, "xProd", r.xProd);
  filhoSeTexto(prod, "NCM", r.NCM);
  filhoSeTexto(prod, "CEST", r.CEST);
  filho(prod, "CFOP", r.CFOP);
  filho(prod, "uCom", r.uCom);
  filho(prod, "qCom", r.qCom);
  filho(prod, "vUnCom", r.vUnCom);
  filhoCaractere(prod, "indRegra", r.indRegra);
  filhoSeValor(prod, "vDesc", r.vDesc);
  filhoSeValor(prod, "vOutro", r.vOutro);
  XML::_Node* imposto = novoFilho(det, "imposto");
  filhoSeValor(imposto, "vItem12741", r.vItem12741);
  escreverElemento(imposto, r.ICMS);
  // The PIS call must precede the PISST one, and COFINS the COFINSST one: the substitution group
  // is written only if its main group is already under imposto.
  escreverElemento(imposto, r.PIS, nomeGrupoPIS);
  escreverElemento(imposto, r.PISST, nomeGrupoPIS);
  escreverElemento(imposto, r.COFINS, nomeGrupoCOFINS);
  escreverElemento(imposto, r.COFINSST, nomeGrupoCOFINS);
  filhoSeTexto(det, "infAdProd", r.infAdProd);
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const MeioPagamento& r) {
  XML::_Node* mp = novoFilho(e, "MP");
  filho(mp, "cMP", r.cMP);
  filho(mp, "vMP", r.vMP);
  filho(mp, "cAdmC", r.cAdmC);
  return e;
}

XML::_Node* escreverElemento(XML::_Node* e, const std::vector<MeioPagamento>& r) {
  // Built detached, since whether it has children is known only after the loop. If it has, the
  // tree takes it; if not, it belongs to no tree and is deleted here.
  XML::_Node* pgto = new XML::Element("pgto");
  for (const MeioPagamento& m : r)
    if (m.vMP.valor() != 0) escreverElemento(pgto, m);
  if (pgto->firstChild->isValid())
    e->appendChild(pgto);
  else
    delete pgto;
  return e;
}

}  // namespace DocumentoFiscal

namespace CFe {
XML::_Node* lerElemento(XML::_Node* n, DadosCupomFiscalEletronico& r) {
  using namespace DocumentoFiscal;
  n->find("cUF")->readNumber(r.cUF);
  lerTexto(n->find("cNF"), r.cNF);
  lerTexto(n->find("mod"), r.mod);
  lerTexto(n->find("nserieSAT"), r.nserieSAT);
  // nCFe goes into the common field numeroDocumento; the NFC-e reader below puts nNF there, so
  // code that uses the number needn't know the layout.
  lerTexto(n->find("nCFe"), r.numeroDocumento);
  lerTexto(n->find("dEmi"), r.dEmi);
  lerTexto(n->find("hEmi"), r.hEmi);
  n->find("tpAmb")->readNumber(r.tpAmb);
  lerTexto(n->find("CNPJ"), r.CNPJ);
  lerTexto(n->find("signAC"), r.signAC);
  lerTexto(n->find("assinaturaQRCODE"), r.assinaturaQRCODE);
  n->find("numeroCaixa")->readNumber(r.numeroCaixa);
  return n;
}
}  // namespace CFe

namespace NFCe {
XML::_Node* lerElemento(XML::_Node* n, DadosNotaFiscalEletronica& r) {
  using DocumentoFiscal::lerTexto;
  n->find("cUF")->readNumber(r.cUF);
  lerTexto(n->find("cNF"), r.cNF);
  lerTexto(n->find("mod"), r.mod);
  lerTexto(n->find("serie"), r.serie);
  lerTexto(n->find("nNF"), r.numeroDocumento);
  lerTexto(n->find("dhEmi"), r.dhEmi);
  lerTexto(n->find("dhSaiEnt"), r.dhSaiEnt);
  n->find("tpAmb")->readNumber(r.tpAmb);
  return n;
}
}  // namespace NFCe
}  // namespace Tarvik
