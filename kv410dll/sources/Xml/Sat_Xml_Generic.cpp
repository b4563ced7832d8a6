/*
 * Turns a parsed CFe document into one markup string and hands it to the print interpreter in a
 * single call. readXml has to run first: it keeps the document node and copies the emitter, key
 * and consumer ids, while other values are looked up when their section is built. writeXml then
 * checks printer, key and contents, and montarTexto stores the receipt type and flags that the
 * sections read before joining them. Document text goes through plano so that it prints as text;
 * the barcode and QR contents are inserted raw and depend on conteudosValidos.
 */
#include "Xml/Sat_Xml_Generic.h"

#include <cstring>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "Utils/Utils.h"
#include "Xml/FormatoCupom.h"

namespace {
const char* const SRC = "sources/Xml/Cupom_XML/Sat_Xml_Generic";
const char* const SAIDA_DISCO = "printer_xml_const_char";

const CFG& cfg() { return MasterController::getInstance()->cfg; }
std::string sep() { return FormatoCupom::linhaSeparadora(); }
// Model type 1 always gets the text header without a logo, and smaller <cespl> values between
// sections.
bool kv210() { return FormatoCupom::tipoModelo() == 1; }
std::string cespl(const std::string& v) { return "<cespl>" + v + "</cespl>"; }
std::string esp() { return cespl(FormatoCupom::espacamento()); }
// A line of the layout, built from document values: printed as text.
std::string linha(const char* label, const std::string& value) {
  // The line is laid out before plano is applied, so anything plano adds for the interpreter does
  // not count towards the line width.
  return FormatoCupom::plano(Sat_Xml_Generic::writeRight(label, value));
}
// A missing element reads as empty text and counts as absent, just like a written zero such as
// "0.00".
bool presenteNaoZero(const std::string& v) { return !v.empty() && FormatoCupom::numero(v) != 0.0; }

// The leading digits of a text as a number; -1 when it starts with none.
long numeroInteiro(const std::string& v) {
  if (v.empty() || v[0] < '0' || v[0] > '9') return -1;
  long n = 0;
  // Leading zeros vanish, so "01" gives 1 and matches the table. The bound on n stops the loop
  // after at most 999999, so a long run of digits can't overflow.
  for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100000; ++i) n = n * 10 + (v[i] - '0');
  return n;
}

struct MeioPagamento {
  long codigo;
  const char* nome;
};
// Names are Latin-1 bytes. Some literals are split because a hex escape swallows every hex digit
// after it: in "\xE9" followed directly by "dito", the d would become part of the escape. Keep the
// split when adding names. A code that is not listed here gets no payment line.
const MeioPagamento MEIOS[] = {
    {1, "Dinheiro"},
    {2, "Cheque"},
    {3,
     "Cart\xE3o de Cr\xE9"
     "dito"},
    {4,
     "Cart\xE3o de D\xE9"
     "bito"},
    {5,
     "Cr\xE9"
     "dito Loja"},
    {10, "Vale Alimenta\xE7\xE3o"},
    {11, "Vale Refei\xE7\xE3o"},
    {12, "Vale Presente"},
    {13, "Vale Combust\xEDvel"},
    {99, "Outros"},
};

}  // namespace

// These values hold only until montarTexto sets them; a section called before that is built as a
// full receipt without remarks or tax total.
Sat_Xml_Generic::Sat_Xml_Generic() : marcaSecao(false), observacoes(false), tributos(false), tipoCupom(0) {}

Sat_Xml_Generic::~Sat_Xml_Generic() {}

// Returns 1 even when CFe or infCFe is missing: pugixml then yields null nodes, id stays empty,
// and the refusal comes later from writeXml.
int Sat_Xml_Generic::readXml(pugi::xml_node document) {
  // The node is only a handle into the caller's pugixml tree, so that tree must stay alive until
  // the receipt has been built.
  documento = document;
  Get_Dados_XML(document);
  return 1;
}

void Sat_Xml_Generic::Get_Dados_XML(pugi::xml_node document) {
  pugi::xml_node inf = document.child("CFe").child("infCFe");
  emitente.ler(inf.child("emit"));
  id = inf.attribute("Id").as_string("");
  cpfConsumidor = CabecalhoCupom::texto(inf, "dest/CPF");
  cnpjConsumidor = CabecalhoCupom::texto(inf, "dest/CNPJ");
}

// The path is relative to infCFe and is resolved again on each call.
std::string Sat_Xml_Generic::valor(const char* path) const {
  return CabecalhoCupom::texto(documento.child("CFe").child("infCFe"), path);
}

int Sat_Xml_Generic::writeXml(const char*, char*, int tipo, char*, char*, int, bool, char*, char* destino) {
  // Checked before the output choice is looked at, so writing to disk also needs a printer to be
  // defined.
  if (!Type_Printer::GetInstance()) {
    logTag(LogLevel::ERROR, SRC, "writeXml", __LINE__, "ImprimeTexto: A Impressora não está definida.");
    return 0;
  }
  // A request that never went through the SAT has no key: nothing to extract.
  if (id.size() < MIN_ID) {
    logTag(LogLevel::ERROR, SRC, "getBodyXml1", __LINE__, "Sat_Xml_Generic::getBodyXml1(): CHAVE ID DO XML INVÁLIDA.");
    return -99;
  }
  // montarTexto makes the same check but answers with an empty text; testing here turns that case
  // into a log entry and -99.
  if (!conteudosValidos()) {
    logTag(LogLevel::ERROR, SRC, "writeXml", __LINE__,
           "Sat_Xml_Generic::writeXml(): CONTEUDO DO CODIGO DE BARRAS OU DO QR CODE INVÁLIDO.");
    return -99;
  }
  const std::string texto = montarTexto(tipo);
  // The interpreter gets a modifiable copy ended by a zero byte, which n does not count.
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  const int n = static_cast<int>(texto.size());
  if (destino && std::strcmp(destino, SAIDA_DISCO) == 0) return impressao.tratarTexto_Gravar_Disco(t.data(), n);
  return impressao.tratarTexto(t.data(), n);
}

// Covers the values getBodyXml5 places raw inside <code128> and <qrcode>, where a '<' would be
// taken for the start of a tag. A field added to either content has to be added here too.
bool Sat_Xml_Generic::conteudosValidos() const {
  const std::string dEmi = valor("ide/dEmi"), hEmi = valor("ide/hEmi"), total = valor("total/vCFe"),
                    assinatura = valor("ide/assinaturaQRCODE");
  return FormatoCupom::semMenor({&id, &dEmi, &hEmi, &total, &cpfConsumidor, &cnpjConsumidor, &assinatura});
}

std::string Sat_Xml_Generic::montarTexto(int tipo) {
  if (!conteudosValidos()) return "";
  // The section methods take no arguments, so type and flags travel through members and must be
  // set before the first section is built.
  tipoCupom = tipo;
  observacoes = chaveLigada(cfg().INFO_DETALHE_VENDA_SAT[0]);
  tributos = chaveLigada(cfg().VALOR_TRIBUTOS[0]);
  // Only the low four bits select the layout: 0x11 gives 1, the receipt without items. Values from
  // 2 to 15 give an empty text.
  switch (tipo & 0x0F) {
    case 0:
      // C++ fixes the order in which the texts are joined, not the order in which these calls run,
      // so no section may rely on another having run before it.
      return getHeaderXml() + getBodyXml1() + getBodyXml2() + getBodyXml3() + getBodyXml4() + getBodyXml5();
    case 1:
      return getHeaderXml() + getBodyXml1() + getBodyXml3() + getBodyXml4() + getBodyXml5();
    default:
      return "";
  }
}

std::string Sat_Xml_Generic::getHeaderXml() {
  using FormatoCupom::plano;
  const std::string logo = CabecalhoCupom::caminhoLogo();
  if (!kv210() && CabecalhoCupom::logoImprimivel(logo)) {
    logTag(LogLevel::INFO, SRC, "getHeaderXml", __LINE__,
           "Sat_Xml_Generic->writeXml.getHeader(): BITMAP ENCONTRADO. IMPRIMIR XML COM IMAGEM NO CABECALHO");
    // With a logo, the image, names and address go to preparar, and the returned text carries only
    // an empty <cabecalho> tag in their place, followed by the tax ids.
    CabecalhoCupom::preparar("<logo>" + logo + "</logo><c><c>" + plano(emitente.nome) + "\n" +
                             plano(emitente.fantasia) + "\n" + plano(emitente.logradouro) + ", " +
                             plano(emitente.numero) + " - " + plano(emitente.bairro) + ", " +
                             plano(emitente.municipio) + " - SP</c>");
    return esp() + "<cabecalho></cabecalho>" + esp() + "<c><b><ce>CNPJ: " + plano(emitente.cnpj) +
           " IE: " + plano(emitente.ie) + " IM: " + plano(emitente.im) + "</ce></b></c>" + sep();
  }
  logTag(LogLevel::INFO, SRC, "getHeaderXml", __LINE__,
         "Sat_Xml_Generic->writeXml.getHeader(): BITMAP NAO ENCONTRADO OU ESTA CORROMPIDO.");
  // Without a logo the whole emitter block is part of the returned text and nothing is handed to
  // preparar.
  return esp() + "<c><ce><c>" + plano(emitente.nome) + "\n" + plano(emitente.fantasia) + "\n" +
         plano(emitente.logradouro) + ", " + plano(emitente.numero) + " - " + plano(emitente.bairro) + ", " +
         plano(emitente.municipio) + " - SP\nCNPJ: " + plano(emitente.cnpj) + " IE: " + plano(emitente.ie) +
         " IM: " + plano(emitente.im) + "</ce></c>" + sep();
}

std::string Sat_Xml_Generic::getBodyXml1() {
  using FormatoCupom::plano;
  // Offset 34 counts the "CFe" prefix, so this takes the 32nd to 37th digits of the key. The zeros
  // serve direct callers of montarTexto, which does not check the key's length as writeXml does.
  std::string s = "<b><ce>Extrato No." +
                  plano(id.size() >= MIN_ID ? FormatoCupom::parte(id, 34, 6) : std::string("000000")) +
                  "\nCUPOM FISCAL ELETR\xD4NICO - SAT</ce></b>";
  s += kv210() ? "<cespl>5</cespl>" : "<cespl>10</cespl>";
  // A CPF of 2 to 11 characters wins over the CNPJ. When neither fits, as in a sale without an
  // identified consumer, the line is left out and logged, and the receipt goes on.
  if (cpfConsumidor.size() >= 2 && cpfConsumidor.size() <= 11) {
    s += sep() + "<c>CPF/CNPJ do Consumidor:   " + plano(cpfConsumidor) + "</c>\n";
  } else if (cnpjConsumidor.size() >= 12 && cnpjConsumidor.size() <= 14) {
    s += sep() + "<c>CPF/CNPJ do Consumidor:   " + plano(cnpjConsumidor) + "</c>\n";
  } else {
    logTag(LogLevel::ERROR, SRC, "getBodyXml1", __LINE__,
           "Sat_Xml_Generic::getBodyXml1(): CPF e CNPJ do destinatário inválidos");
  }
  const std::string destinatario = valor("dest/xNome");
  s += "<cespl>10</cespl><c>Raz\xE3o Social/Nome:  " + (destinatario.size() > 1 ? plano(destinatario) : "") + "</c>\n" +
       esp();
  return s;
}

std::string Sat_Xml_Generic::getBodyXml2() {
  std::string s = kv210() ? "<cespl>1</cespl>" : "<cespl>10</cespl>";
  s += sep() + "<c>" + writeRight("#| COD| QTD| UN| VL UN R$| (VL TR R$)*| DESC|", "VL ITEM R$") + "</c>\n" + sep();
  if (!kv210()) s += "<cespl>10</cespl>\n\n";
  return s + esp();
}

std::string Sat_Xml_Generic::item(pugi::xml_node det) {
  using FormatoCupom::plano;
  pugi::xml_node prod = det.child("prod");
  pugi::xml_node imposto = det.child("imposto");
  const std::string tributo = imposto.child_value("vItem12741");
  // "0" is dropped by the length test and "0.00" by the comparison. The asterisk points to the
  // footnote that getBodyXml4 adds to full receipts.
  const std::string textoTributo =
      (tributo.size() > 1 && tributo != "0.00") ? "(" + formatValue(tributo) + ")*" : std::string();
  std::string s =
      plano(tspace(det.attribute("nItem").as_string(""), Pointer_to_Comme(prod.child_value("cProd")),
                   Pointer_to_Comme(prod.child_value("qCom")), prod.child_value("uCom"), prod.child_value("vUnCom"),
                   textoTributo, " ", prod.child_value("xProd"), formatValue(prod.child_value("vProd")))) +
      "\n";
  const std::string desconto = prod.child_value("vDesc");
  const std::string acrescimo = prod.child_value("vOutro");
  const bool temDesconto = presenteNaoZero(desconto), temAcrescimo = presenteNaoZero(acrescimo);
  if (temDesconto) s += linha("Desconto", "-" + formatValue(desconto));
  if (temAcrescimo) s += linha("Acr\xE9scimo", "+" + formatValue(acrescimo));
  if (temDesconto || temAcrescimo) {
    // The net value is worked out here from the item's gross value: 10.00 with a discount of 1.50
    // and a surcharge of 0.25 gives 8.75.
    const double liquido = Utils::arredondarAbnt(FormatoCupom::numero(prod.child_value("vProd")) -
                                                 FormatoCupom::numero(desconto) + FormatoCupom::numero(acrescimo));
    s += linha("Valor l\xEDquido", Pointer_to_Comme(FormatoCupom::doisDecimais(liquido)));
  }
  // For an item without ISSQN this is a null node whose children read as empty, so neither line is
  // printed.
  pugi::xml_node issqn = imposto.child("ISSQN");
  const std::string deducao = issqn.child_value("vDeducISSQN");
  const std::string base = issqn.child_value("vBC");
  if (presenteNaoZero(deducao)) s += linha("Dedu\xE7\xE3o para ISSQN", formatValue(deducao));
  if (presenteNaoZero(base)) s += linha("Base de calculo ISSQN", formatValue(base));
  return s;
}

std::string Sat_Xml_Generic::getBodyXml3() {
  using FormatoCupom::plano;
  pugi::xml_node inf = documento.child("CFe").child("infCFe");
  // Same test as in montarTexto. The short receipt loses items, subtotal, discounts and surcharges
  // here, but keeps total, payments and change.
  const bool completo = (tipoCupom & 0x0F) == 0;
  std::string s = "<c>";
  if (completo)
    for (pugi::xml_node det : inf.children("det")) s += item(det);
  s += "<cespl>20</cespl>";
  if (completo) {
    pugi::xml_node icms = inf.child("total").child("ICMSTot");
    // Products plus surcharges minus discounts: 100.00, 5.00 and 10.00 give 95.00. The discount
    // and surcharge on the subtotal itself follow as separate lines.
    const double subtotal = Utils::arredondarAbnt(FormatoCupom::numero(icms.child_value("vProd")) +
                                                  FormatoCupom::numero(icms.child_value("vOutro")) -
                                                  FormatoCupom::numero(icms.child_value("vDesc")));
    s += "\n" + linha("Subtotal", FormatoCupom::doisDecimais(subtotal));
    pugi::xml_node descAcr = inf.child("total").child("DescAcrEntr");
    const std::string descontos = "-" + formatValue(descAcr.child_value("vDescSubtot"));
    // The comparison is on formatted text with its sign, so it depends on formatValue writing zero
    // as "0,00".
    if (descontos != "-0,00") s += linha("Descontos", descontos);
    const std::string acrescimos = "+" + formatValue(descAcr.child_value("vAcresSubtot"));
    if (acrescimos != "+0,00") s += linha("Acr\xE9scimos", acrescimos);
  }
  s += "<b>" + linha("TOTAL R$", formatValue(valor("total/vCFe"))) + "</b>";
  for (pugi::xml_node mp : inf.child("pgto").children("MP")) {
    pugi::xml_node codigo = mp.child("cMP");
    if (!codigo) {
      logTag(LogLevel::ERROR, SRC, "getBodyXml3", __LINE__,
             "Sat_Xml_Generic::getBodyXml3(): TIPO DE PAGAMENTO NÃO ENCONTRADO NO XML.");
      // Only this payment's line is lost; the total comes from its own element and the remaining
      // payments still print.
      continue;
    }
    const long n = numeroInteiro(codigo.child_value());
    const char* rotulo = nullptr;
    for (const MeioPagamento& m : MEIOS)
      if (m.codigo == n) rotulo = m.nome;
    if (!rotulo) {
      logTag(LogLevel::ERROR, SRC, "getBodyXml3", __LINE__,
             "Sat_Xml_Generic::getBodyXml3(): TIPO DE PAGAMENTO DESCONHECIDO.");
      continue;
    }
    s += linha(rotulo, formatValue(mp.child_value("vMP")));
  }
  // The line feed is not a printed character: the change ends at the right
  // edge like the other amounts.
  s += "\n" + linha("Troco", formatValue(valor("pgto/vTroco")));
  s += "</c>\nOBSERVA\xC7\xD5"
       "ES DO FISCO\n";
  for (pugi::xml_node obs : inf.child("infAdic").children("obsFisco")) {
    pugi::xml_node texto = obs.child("xTexto");
    if (texto) s += plano(texto.child_value()) + "\n";
  }
  return s + "</c>";
}

std::string Sat_Xml_Generic::getBodyXml4() {
  using FormatoCupom::plano;
  pugi::xml_node inf = documento.child("CFe").child("infCFe");
  std::string s;
  pugi::xml_node entrega = inf.child("entrega");
  const std::string rua = entrega.child_value("xLgr");
  if (rua.size() > 2)
    s += "DADOS PARA ENTREGA\n<c>Endere\xE7o: " + plano(rua) + ", " + plano(entrega.child_value("nro")) + " " +
         plano(entrega.child_value("xBairro")) + " - " + plano(entrega.child_value("UF")) +
         plano(entrega.child_value("xCpl")) + "</c>\n";
  // Cleared on each build so that a mark from an earlier call can't add a separator to this one.
  marcaSecao = false;
  std::string observacao = valor("infAdic/infCpl");
  if (observacoes && observacao.size() > 1) {
    // plano has to come before the loop: applied afterwards, it would turn the inserted <l></l>
    // tags into printed text. "a|b" ends up as "a<l></l>b".
    observacao = plano(observacao);
    std::string comQuebras;
    for (char c : observacao) {
      if (c == '|')
        comQuebras += "<l></l>";
      else
        comQuebras.push_back(c);
    }
    s += "OBSERVA\xC7\xD5"
         "ES DO CONTRIBUINTE\n<cespl>10</cespl><c>" +
         comQuebras + "</c>\n";
    marcaSecao = true;
  }
  const std::string lei = valor("total/vCFeLei12741");
  if (tributos && lei.size() >= 2 && lei != "0.00") {
    s += "<cespl>10</cespl>";
    if (observacoes) s += "\n";
    s += esp() + "<c>" + linha("Valor aproximado dos tributos deste cupom R$", formatValue(lei)) +
         "(Conforme Lei Fed. 12.741/2012)<cespl>10</cespl>\n";
    // Only full receipts list items, so only they need the explanation of the asterisk.
    if ((tipoCupom & 0x0F) == 0) s += "<cespl>10</cespl>*Valor aproximado dos tributos do item\n";
    s += "</c>" + sep() + esp();
  } else if (marcaSecao) {
    // The tax block ends with its own separator; this branch closes the remarks when that block is
    // not printed.
    if (!kv210()) s += "\n";
    s += sep();
  }
  return s;
}

std::string Sat_Xml_Generic::getBodyXml5() {
  using FormatoCupom::plano;
  const std::string serie = valor("ide/nserieSAT");
  std::string s = "\n<ce><b>SAT No. ";
  // A nine-digit serial such as 123456789 prints as 123.456.789. With six characters or fewer the
  // label stands without a number.
  if (serie.size() > 6)
    s += plano(FormatoCupom::parte(serie, 0, 3) + "." + FormatoCupom::parte(serie, 3, 3) + "." +
               FormatoCupom::parte(serie, 6, 3));
  s += "</b>\n";
  const std::string dEmi = valor("ide/dEmi"), hEmi = valor("ide/hEmi");
  s += plano(formatData("DATA", dEmi) + " - " + formatData("HORA", hEmi)) + "\n<c>";
  s += plano(FormatoCupom::chaveAgrupada(id)) + "</c><cespl>20</cespl>\n\n";
  // Offset 3 skips the "CFe" prefix, leaving the 44 digits of the key.
  s += "<altbarras>50</altbarras><largbarras>1</largbarras><code128>" + FormatoCupom::parte(id, 3, 44) + "</code128>";
  const std::string consumidor = cpfConsumidor.empty() ? cnpjConsumidor : cpfConsumidor;
  // The fields are key, date and time run together, total, consumer and signature, parted by '|'.
  // They are the document's own values, so the total is not passed through formatValue. Without a
  // consumer the field is empty but its separators remain.
  s += "\n<qrcode>" + FormatoCupom::parte(id, 3) + "|" + dEmi + hEmi + "|" + valor("total/vCFe") + "|" + consumidor +
       "|" + valor("ide/assinaturaQRCODE") + "</qrcode>";
  s += "</ce><c>Consulte o QR CODE pelo aplicativo \"De olho na nota\",\n"
       "disponivel na AppStore (Apple) e PlayStore (Android).</c>\n\n";
  // The cut tag has to stay last in the last section, or the paper would be cut before the text
  // that follows it.
  if (chaveLigada(cfg().GUILHOTINA_CUPOM[0])) s += "<gui></gui>";
  return s;
}

// The base class declares this pure virtual, so it must exist; montarTexto does not call it.
std::string Sat_Xml_Generic::getFooterXml() { return ""; }

std::string Sat_Xml_Generic::getEspacamento() { return FormatoCupom::espacamento(); }
std::string Sat_Xml_Generic::formatValue(std::string value) { return FormatoCupom::valorVenda(value); }
std::string Sat_Xml_Generic::Pointer_to_Comme(std::string text) { return FormatoCupom::virgula(text); }
std::string Sat_Xml_Generic::formatData(const char* tipo, std::string text) { return FormatoCupom::data(tipo, text); }
std::string Sat_Xml_Generic::writeRight(const char* label, std::string value) {
  // A null label becomes empty text, since building a std::string from a null pointer is
  // undefined.
  return FormatoCupom::direita(label ? label : "", value, true, FormatoCupom::largura());
}
std::string Sat_Xml_Generic::tspace(std::string s1, std::string s2, std::string s3, std::string s4, std::string s5,
                                    std::string s6, std::string s7, std::string s8, std::string s9) {
  return FormatoCupom::item(s1, s2, s3, s4, s5, s6, s7, s8, s9, FormatoCupom::largura());
}
std::string Sat_Xml_Generic::getTipoTributo(std::string code) { return FormatoCupom::letraTributo(code); }
std::string Sat_Xml_Generic::getValTributo(std::string value) { return FormatoCupom::valorTributo(value); }
