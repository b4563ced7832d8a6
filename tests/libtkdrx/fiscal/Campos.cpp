/*
 * Maps places in a fiscal XML document to fields of the parsed records, and checks a parsed sale
 * against its XML. Each table row holds an XPath, the form its text is compared in, a default text
 * and a getter that gives the record's value as text. The table functions share no state and build
 * a new vector on each call, so callers can use them in any order. compararVenda runs the totals
 * table once and the item table for each det, then builds rows for the tax groups found in that
 * det, and compares the payments last.
 */
#include "Campos.h"

namespace campos {

using oraculo::Forma;
using oraculo::c;
using oraculo::t;

// Rows for the fields held in the base record, whatever the document's type. Paths start at the
// inf element, so "@Id" is its own attribute and "emit/CNPJ" is a grandchild.
std::vector<oraculo::Campo<DadosDocumentoFiscalEletronico>> comuns() {
  using D = DadosDocumentoFiscalEletronico;
  // Getters must return text: numbers pass through t and single characters through c, while
  // strings are returned as they are. The default has to be written as the getter prints an unset
  // field, hence "0" for integers and "" for text.
  std::vector<oraculo::Campo<D>> v = {
      {"@Id", Forma::Texto, "", [](const D& d) { return d.Id; }},
      {"emit/CNPJ", Forma::Texto, "", [](const D& d) { return d.emit.CNPJ; }},
      {"emit/xNome", Forma::Texto, "", [](const D& d) { return d.emit.xNome; }},
      {"emit/xFant", Forma::Texto, "", [](const D& d) { return d.emit.xFant; }},
      {"emit/IE", Forma::Texto, "", [](const D& d) { return d.emit.IE; }},
      {"emit/IM", Forma::Texto, "", [](const D& d) { return d.emit.IM; }},
      {"emit/cRegTrib", Forma::Inteiro, "0", [](const D& d) { return t(d.emit.cRegTrib); }},
      {"emit/cRegTribISSQN", Forma::Inteiro, "0", [](const D& d) { return t(d.emit.cRegTribISSQN); }},
      {"emit/indRatISSQN", Forma::IndSN, "", [](const D& d) { return c(d.emit.indRatISSQN); }},
      {"emit/enderEmit/xLgr", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.xLgr; }},
      {"emit/enderEmit/nro", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.nro; }},
      {"emit/enderEmit/xCpl", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.xCpl; }},
      {"emit/enderEmit/xBairro", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.xBairro; }},
      {"emit/enderEmit/xMun", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.xMun; }},
      {"emit/enderEmit/CEP", Forma::Texto, "", [](const D& d) { return d.emit.enderEmit.CEP; }},
      {"dest/xNome", Forma::Texto, "", [](const D& d) { return d.dest.xNome; }},
      {"dest/CNPJ", Forma::Texto, "", [](const D& d) { return d.dest.CNPJ; }},
      {"dest/CPF", Forma::Texto, "", [](const D& d) { return d.dest.CPF; }},
  };
  // The record must have ten obsFisco entries, since the getters index 0 to 9 whatever the
  // document holds. Positions the XML lacks stay in the table, so unused entries are checked
  // against the empty default too.
  for (int i = 0; i < 10; ++i) {
    // XPath positions count from 1 and the array from 0: i = 0 pairs "infAdic/obsFisco[1]/@xCampo"
    // with obsFisco[0].
    const std::string o = "infAdic/obsFisco[" + std::to_string(i + 1) + "]";
    // i is captured by value because the getter runs after this loop has ended.
    v.push_back({o + "/@xCampo", Forma::Texto, "", [i](const D& d) { return d.obsFisco[i].xCampo; }});
    v.push_back({o + "/xTexto", Forma::Texto, "", [i](const D& d) { return d.obsFisco[i].xTexto; }});
  }
  return v;
}

// Rows that hold only for a CF-e, again relative to the inf element. The document number, nCFe
// here, lands in the same numeroDocumento field that the NFC-e table fills from nNF.
std::vector<oraculo::Campo<DadosCupomFiscalEletronico>> identificacaoCFe() {
  using D = DadosCupomFiscalEletronico;
  // Builds one delivery address row from a tag name and a pointer to the matching Endereco member.
  // The pointer is captured by value, so the row stays valid after this function returns.
  auto endereco = [](const char* nome, std::string Tarvik::DocumentoFiscal::Endereco::*m) {
    return oraculo::Campo<D>{std::string("entrega/") + nome, Forma::Texto, "",
                             [m](const D& d) { return d.entrega.*m; }};
  };
  using E = Tarvik::DocumentoFiscal::Endereco;
  return {
      {"@versaoDadosEnt", Forma::Digitos, "6", [](const D& d) { return t(d.versaoDadosEnt); }},
      {"@versao", Forma::Digitos, "6", [](const D& d) { return t(d.versao); }},
      {"@versaoSB", Forma::Texto, "", [](const D& d) { return d.versaoSB; }},
      {"ide/cUF", Forma::Inteiro, "0", [](const D& d) { return t(d.cUF); }},
      {"ide/cNF", Forma::Texto, "", [](const D& d) { return d.cNF; }},
      {"ide/mod", Forma::Texto, "", [](const D& d) { return d.mod; }},
      {"ide/nserieSAT", Forma::Texto, "", [](const D& d) { return d.nserieSAT; }},
      {"ide/nCFe", Forma::Texto, "", [](const D& d) { return d.numeroDocumento; }},
      {"ide/dEmi", Forma::Texto, "", [](const D& d) { return d.dEmi; }},
      {"ide/hEmi", Forma::Texto, "", [](const D& d) { return d.hEmi; }},
      {"ide/tpAmb", Forma::Inteiro, "0", [](const D& d) { return t(d.tpAmb); }},
      {"ide/CNPJ", Forma::Texto, "", [](const D& d) { return d.CNPJ; }},
      {"ide/signAC", Forma::Texto, "", [](const D& d) { return d.signAC; }},
      {"ide/assinaturaQRCODE", Forma::Texto, "", [](const D& d) { return d.assinaturaQRCODE; }},
      {"ide/numeroCaixa", Forma::Inteiro, "0", [](const D& d) { return t(d.numeroCaixa); }},
      endereco("xLgr", &E::xLgr),
      endereco("nro", &E::nro),
      endereco("xCpl", &E::xCpl),
      endereco("xBairro", &E::xBairro),
      endereco("xMun", &E::xMun),
      endereco("CEP", &E::CEP),
      endereco("UF", &E::UF),
  };
}

// The signature is a sibling of the inf element, not a child, so each path first climbs with "..".
// pugixml compares names as written and ignores namespaces, so an xmlns on Signature does not stop
// these paths from matching.
std::vector<oraculo::Campo<DadosDocumentoFiscalEletronico>> assinatura() {
  using D = DadosDocumentoFiscalEletronico;
  return {
      {"../Signature/SignatureValue", Forma::Bruto, "", [](const D& d) { return d.Signature.SignatureValue; }},
      {"../Signature/KeyInfo/X509Data/X509Certificate", Forma::Bruto, "",
       [](const D& d) { return d.Signature.X509Certificate; }},
      {"../Signature/SignedInfo/Reference/@URI", Forma::Bruto, "", [](const D& d) { return d.Signature.URI; }},
      {"../Signature/SignedInfo/Reference/DigestValue", Forma::Bruto, "",
       [](const D& d) { return d.Signature.DigestValue; }},
  };
}

// Rows that hold only for an NFC-e. The address under dest/enderDest is expected in entrega, the
// member that the CF-e table fills from its entrega element. tpAmb appears twice because the
// document and its protocol each carry one, kept in separate fields.
std::vector<oraculo::Campo<DadosNotaFiscalEletronica>> identificacaoNFCe() {
  using D = DadosNotaFiscalEletronica;
  return {
      {"ide/cUF", Forma::Inteiro, "0", [](const D& d) { return t(d.cUF); }},
      {"ide/cNF", Forma::Texto, "", [](const D& d) { return d.cNF; }},
      {"ide/mod", Forma::Texto, "", [](const D& d) { return d.mod; }},
      {"ide/serie", Forma::Texto, "", [](const D& d) { return d.serie; }},
      {"ide/nNF", Forma::Texto, "", [](const D& d) { return d.numeroDocumento; }},
      {"ide/dhEmi", Forma::Texto, "", [](const D& d) { return d.dhEmi; }},
      {"ide/dhSaiEnt", Forma::Texto, "", [](const D& d) { return d.dhSaiEnt; }},
      {"ide/tpAmb", Forma::Inteiro, "0", [](const D& d) { return t(d.tpAmb); }},
      {"total/ICMSTot/vNF", Forma::Dec2, "0.00", [](const D& d) { return t(d.valorDocumento); }},
      {"infAdic/infCpl", Forma::Linhas, "", [](const D& d) { return d.infCpl; }},
      {"dest/enderDest/xLgr", Forma::Texto, "", [](const D& d) { return d.entrega.xLgr; }},
      {"dest/enderDest/nro", Forma::Texto, "", [](const D& d) { return d.entrega.nro; }},
      {"dest/enderDest/xBairro", Forma::Texto, "", [](const D& d) { return d.entrega.xBairro; }},
      {"dest/enderDest/xMun", Forma::Texto, "", [](const D& d) { return d.entrega.xMun; }},
      {"dest/enderDest/UF", Forma::Texto, "", [](const D& d) { return d.entrega.UF; }},
      {"dest/enderDest/CEP", Forma::Texto, "", [](const D& d) { return d.entrega.CEP; }},
      // The protocol hangs beside NFe.
      {"../../protNFe/infProt/nProt", Forma::Texto, "", [](const D& d) { return d.infProt.nProt; }},
      {"../../protNFe/infProt/tpAmb", Forma::Inteiro, "0", [](const D& d) { return t(d.infProt.tpAmb); }},
      {"../../protNFe/infProt/digVal", Forma::Bruto, "", [](const D& d) { return d.infProt.digVal; }},
      {"../../protNFe/infProt/verAplic", Forma::Texto, "", [](const D& d) { return d.infProt.verAplic; }},
      {"../../protNFe/infProt/chNFe", Forma::Texto, "", [](const D& d) { return d.infProt.chNFe; }},
  };
}

namespace {
// The groups of one tax: the first present of `grupos` below imposto/<tax>.
std::string grupoDe(pugi::xml_node det, const char* imposto, std::initializer_list<const char*> grupos) {
  // The order of the list decides when more than one group is present: the first match wins and
  // the rest are not looked at. The result is a path relative to det, to which the caller appends
  // a field name.
  for (const char* g : grupos) {
    // For "PIS" and "PISAliq" this gives "imposto/PIS/PISAliq".
    const std::string p = std::string("imposto/") + imposto + "/" + g;
    if (det.select_node(p.c_str())) return p;
  }
  // A path that stands for no group. Rows built on it find no node and fall back to their
  // defaults, so an item without the tax is still checked for unset fields.
  return "imposto/nenhum";
}
}  // namespace

// Rows for one item, relative to its det element. CST defaults to -1 rather than 0, because 0 is a
// real code ("00") and must differ from a missing one. prod/vProd is left out, since compararVenda
// compares it separately with the product values it is given.
std::vector<oraculo::Campo<DadosItem>> item() {
  using D = DadosItem;
  return {
      {"@nItem", Forma::Longo, "0", [](const D& d) { return t(d.nItem); }},
      {"prod/cProd", Forma::Texto, "", [](const D& d) { return d.cProd; }},
      {"prod/cEAN", Forma::Texto, "", [](const D& d) { return d.cEAN; }},
      {"prod/xProd", Forma::Texto, "", [](const D& d) { return d.xProd; }},
      {"prod/NCM", Forma::Texto, "", [](const D& d) { return d.NCM; }},
      {"prod/CEST", Forma::Texto, "", [](const D& d) { return d.CEST; }},
      {"prod/CFOP", Forma::Texto, "", [](const D& d) { return d.CFOP; }},
      {"prod/uCom", Forma::Texto, "", [](const D& d) { return d.uCom; }},
      {"prod/qCom", Forma::Dec4, "0.0000", [](const D& d) { return t(d.qCom); }},
      {"prod/vUnCom", Forma::Dec3, "0.000", [](const D& d) { return t(d.vUnCom); }},
      {"prod/indRegra", Forma::IndAT, "A", [](const D& d) { return c(d.indRegra); }},
      {"prod/vDesc", Forma::Dec2, "0.00", [](const D& d) { return t(d.vDesc); }},
      {"prod/vOutro", Forma::Dec2, "0.00", [](const D& d) { return t(d.vOutro); }},
      {"prod/vRatDesc", Forma::Dec2, "0.00", [](const D& d) { return t(d.vRatDesc); }},
      {"prod/vRatAcr", Forma::Dec2, "0.00", [](const D& d) { return t(d.vRatAcr); }},
      {"imposto/vItem12741", Forma::Dec2, "0.00", [](const D& d) { return t(d.vItem12741); }},
      {"infAdProd", Forma::Texto, "", [](const D& d) { return d.infAdProd; }},
      {"imposto/PISST/CST", Forma::Inteiro, "-1", [](const D& d) { return t(d.PISST.CST); }},
      {"imposto/PISST/vBC", Forma::Dec2, "0.00", [](const D& d) { return t(d.PISST.vBC); }},
      {"imposto/PISST/pPIS", Forma::Dec4, "0.0000", [](const D& d) { return t(d.PISST.aliquota); }},
      {"imposto/PISST/vPIS", Forma::Dec2, "0.00", [](const D& d) { return t(d.PISST.valorTributo); }},
      {"imposto/COFINSST/CST", Forma::Inteiro, "-1", [](const D& d) { return t(d.COFINSST.CST); }},
      {"imposto/COFINSST/qBCProd", Forma::Dec4, "0.0000", [](const D& d) { return t(d.COFINSST.qBCProd); }},
      {"imposto/COFINSST/vAliqProd", Forma::Dec4, "0.0000", [](const D& d) { return t(d.COFINSST.vAliqProd); }},
      {"imposto/COFINSST/vCOFINS", Forma::Dec2, "0.00", [](const D& d) { return t(d.COFINSST.valorTributo); }},
      {"imposto/ISSQN/vDeducISSQN", Forma::Dec2, "0.00", [](const D& d) { return t(d.ISSQN.vDeducISSQN); }},
      {"imposto/ISSQN/vBC", Forma::Dec2, "0.00", [](const D& d) { return t(d.ISSQN.vBC); }},
      {"imposto/ISSQN/vAliq", Forma::Dec2, "0.00", [](const D& d) { return t(d.ISSQN.vAliq); }},
      {"imposto/ISSQN/vISSQN", Forma::Dec2, "0.00", [](const D& d) { return t(d.ISSQN.vISSQN); }},
      {"imposto/ISSQN/cMunFG", Forma::Texto, "", [](const D& d) { return d.ISSQN.cMunFG; }},
      {"imposto/ISSQN/cListServ", Forma::Texto, "", [](const D& d) { return d.ISSQN.cListServ; }},
      {"imposto/ISSQN/cServTribMun", Forma::Texto, "", [](const D& d) { return d.ISSQN.cServTribMun; }},
      {"imposto/ISSQN/cNatOp", Forma::Inteiro, "0", [](const D& d) { return t(d.ISSQN.cNatOp); }},
      {"imposto/ISSQN/indIncFisc", Forma::Caractere, "", [](const D& d) { return c(d.ISSQN.indIncFisc); }},
  };
}

// Rows for the sale's totals, relative to the inf element. The names and the member pointers stand
// in parallel arrays, so entry n of one must describe entry n of the other.
std::vector<oraculo::Campo<DadosVendaDocumentoFiscalEletronico>> totais() {
  using D = DadosVendaDocumentoFiscalEletronico;
  std::vector<oraculo::Campo<D>> v;
  const char* icms[] = {"vICMS", "vProd", "vDesc", "vPIS", "vCOFINS", "vPISST", "vCOFINSST", "vOutro"};
  // Pointers to members let one loop make all the rows. A new total needs an entry at the same
  // position in both arrays and a higher loop bound.
  Tarvik::DocumentoFiscal::Dinheiro Tarvik::DocumentoFiscal::TotalICMS::*mi[] = {
      &Tarvik::DocumentoFiscal::TotalICMS::vICMS,   &Tarvik::DocumentoFiscal::TotalICMS::vProd,
      &Tarvik::DocumentoFiscal::TotalICMS::vDesc,   &Tarvik::DocumentoFiscal::TotalICMS::vPIS,
      &Tarvik::DocumentoFiscal::TotalICMS::vCOFINS, &Tarvik::DocumentoFiscal::TotalICMS::vPISST,
      &Tarvik::DocumentoFiscal::TotalICMS::vCOFINSST, &Tarvik::DocumentoFiscal::TotalICMS::vOutro};
  for (int i = 0; i < 8; ++i) {
    // The getter keeps a copy of the member pointer, not the index, because the array is local and
    // is gone when the getter runs.
    auto m = mi[i];
    v.push_back({std::string("total/ICMSTot/") + icms[i], Forma::Dec2, "0.00",
                 [m](const D& d) { return t(d.ICMSTot.*m); }});
  }
  // The ISSQN totals share tag names such as vPIS with the ICMS ones but live in another element
  // and another struct, so they need their own pair of arrays.
  const char* iss[] = {"vBC", "vISS", "vPIS", "vCOFINS", "vPISST", "vCOFINSST"};
  Tarvik::DocumentoFiscal::Dinheiro Tarvik::DocumentoFiscal::TotalISSQN::*ms[] = {
      &Tarvik::DocumentoFiscal::TotalISSQN::vBC,     &Tarvik::DocumentoFiscal::TotalISSQN::vISS,
      &Tarvik::DocumentoFiscal::TotalISSQN::vPIS,    &Tarvik::DocumentoFiscal::TotalISSQN::vCOFINS,
      &Tarvik::DocumentoFiscal::TotalISSQN::vPISST,  &Tarvik::DocumentoFiscal::TotalISSQN::vCOFINSST};
  for (int i = 0; i < 6; ++i) {
    auto m = ms[i];
    v.push_back({std::string("total/ISSQNtot/") + iss[i], Forma::Dec2, "0.00",
                 [m](const D& d) { return t(d.ISSQNtot.*m); }});
  }
  v.push_back({"total/vCFeLei12741", Forma::Dec2, "0.00", [](const D& d) { return t(d.vCFeLei12741); }});
  v.push_back({"total/DescAcrEntr/vDescSubtot", Forma::Dec2, "0.00", [](const D& d) { return t(d.vDescSubtot); }});
  v.push_back({"total/DescAcrEntr/vAcresSubtot", Forma::Dec2, "0.00", [](const D& d) { return t(d.vAcresSubtot); }});
  return v;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so
// the caller goes on unless it checks for the failure. valoresProduto must have an entry for each
// det, in document order, as it is indexed without a check.
void compararVenda(pugi::xml_node inf, const DadosVendaDocumentoFiscalEletronico& v,
                   const std::vector<Tarvik::DocumentoFiscal::Dinheiro>& valoresProduto, bool nfce,
                   const std::string& onde) {
  comparar(inf, totais(), v, onde);
  int i = 0;
  // Built once outside the loop, since these paths are the same for every det.
  const auto tabela = item();
  for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det"), ++i) {
    const std::string aqui = onde + " det " + std::to_string(i + 1);
    // Stops here when the document has more items than the record, because the lines below index
    // itens with i. Payments are then not compared either.
    ASSERT_LT(i, v.quantidadeItens) << aqui;
    const DadosItem& it = v.itens.at(i);
    comparar(det, tabela, it, aqui);
    // The tax groups, by the order the readers try them in.
    const std::string icms = grupoDe(det, "ICMS", {"ICMS00", "ICMSSN900", "ICMS40", "ICMSSN102"});
    // Built anew for each item, since the group element's name is part of the path. CSOSN and CST
    // both land in ICMS.CST, so the path follows whichever the group has: ICMSSN102 with a CSOSN
    // gives "imposto/ICMS/ICMSSN102/CSOSN".
    std::vector<oraculo::Campo<DadosItem>> grupos = {
        {icms + "/Orig", Forma::Caractere, "", [](const DadosItem& d) { return c(d.ICMS.Orig); }},
        {icms + (det.select_node((icms + "/CSOSN").c_str()) ? "/CSOSN" : "/CST"), Forma::Inteiro, "-1",
         [](const DadosItem& d) { return t(d.ICMS.CST); }},
        {icms + "/pICMS", Forma::Dec2, "0.00", [](const DadosItem& d) { return t(d.ICMS.pICMS); }},
        {icms + "/vICMS", Forma::Dec2, "0.00", [](const DadosItem& d) { return t(d.ICMS.vICMS); }},
    };
    for (const char* g : {"PIS", "COFINS"}) {
      const std::string G = g;
      // The c_str pointers belong to temporaries that live until the end of this statement. That
      // is long enough, as grupoDe returns a string of its own and keeps none of them.
      const std::string p = grupoDe(det, g, {(G + "Aliq").c_str(), (G + "Qtde").c_str(), (G + "NT").c_str(),
                                             (G + "SN").c_str(), (G + "Outr").c_str()});
      // Picks the PIS or COFINS member, so both taxes share the rows below. G is captured by value
      // because the rows outlive this pass of the loop, and the explicit return type avoids
      // copying the record.
      auto rec = [G](const DadosItem& d) -> const Tarvik::DocumentoFiscal::ImpostoPISCOFINS& {
        return G == "PIS" ? d.PIS : d.COFINS;
      };
      grupos.push_back({p + "/CST", Forma::Inteiro, "-1", [rec](const DadosItem& d) { return t(rec(d).CST); }});
      grupos.push_back({p + "/vBC", Forma::Dec2, "0.00", [rec](const DadosItem& d) { return t(rec(d).vBC); }});
      // The tax name completes the tag: "/pPIS" or "/pCOFINS" here, and "/vPIS" or "/vCOFINS" for
      // the amount below.
      grupos.push_back({p + "/p" + G, Forma::Dec4, "0.0000", [rec](const DadosItem& d) { return t(rec(d).aliquota); }});
      grupos.push_back({p + "/qBCProd", Forma::Dec4, "0.0000", [rec](const DadosItem& d) { return t(rec(d).qBCProd); }});
      grupos.push_back(
          {p + "/vAliqProd", Forma::Dec4, "0.0000", [rec](const DadosItem& d) { return t(rec(d).vAliqProd); }});
      grupos.push_back({p + "/v" + G, Forma::Dec2, "0.00", [rec](const DadosItem& d) { return t(rec(d).valorTributo); }});
    }
    comparar(det, grupos, it, aqui);
    bool tem;
    const std::string vProd = oraculo::textoDe(det, "prod/vProd", tem);
    // With vProd in the document, its text in two-decimal form is the expected value. Without it,
    // the item's own valorProduto() is expected instead.
    EXPECT_EQ(tem ? oraculo::converter(vProd, Forma::Dec2, "") : it.valorProduto().texto(),
              valoresProduto[static_cast<size_t>(i)].texto())
        << aqui << ": product value";
  }
  // The check inside the loop catches too few items in the record; this one catches too many, as i
  // now equals the number of det elements.
  EXPECT_EQ(i, v.quantidadeItens) << onde;

  // Payments: every entry with an amount, in document order.
  struct P {
    // One expected payment, held as text so that it compares directly with what t prints.
    std::string codigo, valor, adm;
  };
  std::vector<P> esperados;
  // Reads one payment from element e, with tag names given by the caller because the two document
  // types differ. Without comAdm, cAdmC is expected to be "0".
  auto juntar = [&](pugi::xml_node e, const char* cod, const char* val, bool comAdm) {
    P p{oraculo::esperado(e, cod, Forma::CodigoPag, "0"), oraculo::esperado(e, val, Forma::Dec2, "0.00"),
        comAdm ? oraculo::esperado(e, "cAdmC", Forma::Inteiro, "0") : "0"};
    // An amount that is missing or zero reads as "0.00" and is dropped, so the record must not
    // count such an entry as a payment.
    if (p.valor != "0.00") esperados.push_back(p);
  };
  if (nfce) {
    // Walks siblings of any name and stops at the first that is not pag, so only the unbroken run
    // from the first pag counts.
    for (pugi::xml_node pag = inf.child("pag"); pag; pag = pag.next_sibling()) {
      if (std::string(pag.name()) != "pag") break;
      // A pag either wraps one or more detPag elements, each a payment of its own, or carries tPag
      // and vPag directly.
      if (pag.child("detPag"))
        for (pugi::xml_node d = pag.child("detPag"); d; d = d.next_sibling("detPag")) juntar(d, "tPag", "vPag", false);
      else
        juntar(pag, "tPag", "vPag", false);
    }
  } else {
    // The same unbroken-run rule applies to MP inside pgto.
    for (pugi::xml_node mp = inf.child("pgto").child("MP"); mp; mp = mp.next_sibling()) {
      if (std::string(mp.name()) != "MP") break;
      juntar(mp, "cMP", "vMP", true);
    }
  }
  // Must stop on a mismatch, since the loop below indexes pagamentos by the expected count.
  ASSERT_EQ(static_cast<int>(esperados.size()), v.quantidadePagamentos()) << onde;
  for (size_t k = 0; k < esperados.size(); ++k) {
    EXPECT_EQ(esperados[k].codigo, t(v.pagamentos[k].cMP)) << onde << " payment " << k;
    EXPECT_EQ(esperados[k].valor, t(v.pagamentos[k].vMP)) << onde << " payment " << k;
    EXPECT_EQ(esperados[k].adm, t(v.pagamentos[k].cAdmC)) << onde << " payment " << k;
  }
  // The change, vTroco, is compared only for a CF-e; for an NFC-e it is not looked at here.
  if (!nfce) {
    EXPECT_EQ(oraculo::esperado(inf, "pgto/vTroco", Forma::Dec2, "0.00"), t(v.vTroco)) << onde;
  }
}

}  // namespace campos
