/*
 * Turns a parsed NFC-e document into printer markup and hands it to the markup interpreter.
 * readXml must run first, as it stores the nodes that the section builders read. writeXml then
 * stores the caller's values, refuses what can't be printed, joins the header and body sections
 * and prints one or two copies. Members carry results between these steps: getBodyXml3 can veto
 * the print through imprimivel, and getHeaderXml leaves the logo header in cabecalhoLogo for a
 * second copy. The line-feed switches stay overridden from construction to destruction.
 */
#include "Xml/Nfce_Xml_Generic.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Imagem/Image.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"
#include "Utils/Utils.h"
#include "Xml/CabecalhoCupom.h"
#include "Xml/FormatoCupom.h"

// Set by the constructor and shared by all instances, so the latest object built decides the model
// for every one of them. While it is null, tipo() gives -1, colunas() gives 0 and writeXml returns
// 0 without printing.
Type_Printer* printer_nfce = nullptr;

namespace {
const char* const SRC = "sources/Xml/Cupom_XML/Nfce_Xml_Generic";

CFG& cfg() { return MasterController::getInstance()->cfg; }
int tipo() { return printer_nfce ? printer_nfce->getType() : -1; }
int colunas() { return printer_nfce ? printer_nfce->Get_Printer_Total_Linhas() : 0; }
std::string sep() {
  const char* l = printer_nfce ? printer_nfce->Get_Printer_Type_Line() : nullptr;
  return l ? l : "";
}
bool tipo1ou3() { return tipo() == 1 || tipo() == 3; }
// Sections that set a fixed spacing of their own use this to go back to the configured one.
std::string esp() { return "<cespl>" + Nfce_Xml_Generic::getEspacamento2() + "</cespl>"; }
std::string espacos(long long n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }
using FormatoCupom::plano;

void registrar(LogLevel nivel, const char* funcao, int linha, const char* texto) {
  logTag(nivel, SRC, funcao, linha, texto);
}

// The leading digits of a text as a number; -1 when it starts with none.
long codigo(const std::string& v) {
  if (v.empty() || v[0] < '0' || v[0] > '9') return -1;
  long n = 0;
  // The bound on n ends the loop after at most six significant digits, so a long run of digits
  // can't overflow. "03" gives 3.
  for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 100000; ++i) n = n * 10 + (v[i] - '0');
  return n;
}

struct MeioPagamento {
  long codigo;
  const char* nome;
};
// Code 1, cash, has no entry because getBodyXml3 adds it up separately. A payment whose code is
// not listed is neither printed nor summed. The names are single-byte text, so their size equals
// their printed width. Some literals are split because a hex escape would otherwise swallow the
// letter d that follows it.
const MeioPagamento MEIOS[] = {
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

// A configured text field that may fill its width.
std::string campo(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }
}  // namespace

Nfce_Xml_Generic::Nfce_Xml_Generic()
    : impressao(new ImprimeTexto()),
      autorizacao(nullptr),
      protocolo(nullptr),
      idToken(nullptr),
      csc(nullptr),
      enterAlinhamento('0'),
      enterAutomatico('0'),
      nome(false),
      valorPago(0.0),
      imprimivel(true) {
  // After the interpreter, whose tags reread the configuration when built.
  enterAlinhamento = cfg().ENTER_ALINHAMENTO;
  enterAutomatico = cfg().ENTERAUTOMATICO;
  // Both switches were saved just above and the destructor puts them back, so objects that overlap
  // in time must be destroyed in reverse order of construction.
  cfg().ENTER_ALINHAMENTO = '1';
  cfg().ENTERAUTOMATICO = '1';
  printer_nfce = Type_Printer::GetInstance();
}

Nfce_Xml_Generic::~Nfce_Xml_Generic() {
  cfg().ENTER_ALINHAMENTO = enterAlinhamento;
  cfg().ENTERAUTOMATICO = enterAutomatico;
  // A header no tag printed is not lent to the next print.
  Cabecalho::ImpXml = false;
  delete impressao;
}

// Leaves portador as the parent of the NFe element under either root, which is what nfe() relies
// on. documento is set only for nfeProc, where getBodyXml5 looks for the authorization protocol.
// Another root leaves both nodes as they were. The nodes are handles into the caller's document,
// which must outlive their use here.
int Nfce_Xml_Generic::readXml(pugi::xml_node document) {
  const std::string raiz = document.first_child().name();
  if (raiz == "NFe") {
    portador = document;
  } else if (raiz == "nfeProc") {
    documento = document;
    portador = document.first_child();
  }
  return 1;
}

// A null portador gives a null node, and pugixml reads missing children of a null node as empty
// text, so the builders need no null checks.
pugi::xml_node Nfce_Xml_Generic::nfe() const { return portador.first_child(); }

std::string Nfce_Xml_Generic::valor(const char* path) const {
  return CabecalhoCupom::texto(nfe().child("infNFe"), path);
}

void Nfce_Xml_Generic::fill_XML(pugi::xml_node) {}

std::string Nfce_Xml_Generic::getFooterXml() { return ""; }

std::string Nfce_Xml_Generic::getURLConsulta(char*) { return ""; }

std::string Nfce_Xml_Generic::getEspacamento2() { return FormatoCupom::espacamento(); }

std::string Nfce_Xml_Generic::writeRight(const char* left, std::string right) {
  return FormatoCupom::direita(left ? left : "", right, false, colunas());
}

std::string Nfce_Xml_Generic::formatValue(std::string v) {
  if (v.empty() || v[0] == '.') return "";
  if (v == "0") return "0.0";
  const size_t z = v.find_first_not_of('0');
  if (z == std::string::npos) return "";
  // For "0.509" z is 1, so four characters from position 0 give "0.50". z can't be 0 here because
  // a leading point has already returned.
  if (v[z] == '.') return v.substr(z - 1, z + 3);
  const size_t ponto = v.find('.');
  const size_t i = ponto == std::string::npos ? v.size() - 1 : ponto - 1;
  // The count covers the integer part, the point and two decimals: for "12.3456" ponto is 2 and i
  // is 1, so five characters remain, "12.34". Decimals are cut, not rounded, and a number without
  // a point passes whole.
  return v.substr(z, i + 4);
}

// Pads only: "42" with width 3 becomes "042", and a text already at or over the width comes back
// unchanged.
std::string Nfce_Xml_Generic::addZerosToLeft(std::string text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

std::string Nfce_Xml_Generic::tspace(std::string nItem, std::string cProd, std::string xProd, std::string qCom,
                                     std::string uCom, std::string vUnCom, std::string vazio1, std::string vazio2,
                                     std::string vProd, std::string infAdProd, std::string vDesc, std::string vOutro) {
  const long long w = colunas();
  const long long n9 = static_cast<long long>(vProd.size());
  const size_t soma = nItem.size() + cProd.size() + xProd.size() + qCom.size() + uCom.size() + vUnCom.size() +
                      vazio1.size() + vazio2.size() + vProd.size();
  std::string s = nItem + " " + cProd + " " + xProd + " " + qCom + "x" + uCom + " " + vUnCom + " " + vazio1;
  // The 8 stands for the seven blanks and the "x" between the nine columns. The strict comparison
  // leaves room for at least one more blank before the value.
  if (static_cast<long long>(soma) + 8 < w) {
    s += " " + vazio2 + " ";
    s += espacos(w - static_cast<long long>(s.size()) - n9);
  } else {
    s += vazio2;
    // t counts the columns past the first line. With w 48, 60 characters in s and a value of 5, t
    // is 17 and 31 blanks follow, so the item takes 96 characters and the value ends at the right
    // edge of the second line.
    long long t = static_cast<long long>(s.size()) + n9 - w;
    if (w - n9 < t) t -= w;
    // A line over three times the width gets no padding.
    s += espacos(w - t);
  }
  s += vProd;
  if (std::strncmp(cfg().INFO_DETALHE_VENDA_NFCE, "1", sizeof cfg().INFO_DETALHE_VENDA_NFCE) == 0) {
    if (!infAdProd.empty()) s += "\n" + infAdProd + "\n";
    // The 10 is the label with its blank plus the minus sign. With w 48, a discount of "5.00" gets
    // 34 blanks and fills the line exactly.
    if (!vDesc.empty()) s += "Desconto " + espacos(w - 10 - static_cast<long long>(vDesc.size())) + "-" + vDesc;
    if (!vOutro.empty())
      s += "Acr\xE9scimo " + espacos(w - 10 - static_cast<long long>(vOutro.size())) + vOutro;
  }
  return s;
}

// Changes the first occurrence only. When from is null or not found, the text comes back as it was
// and the miss is logged.
std::string Nfce_Xml_Generic::alteraString(const char* text, const char* from, const char* to) {
  std::string s = text ? text : "";
  const size_t p = from ? s.find(from) : std::string::npos;
  if (p == std::string::npos) {
    registrar(LogLevel::ERROR, "alteraString", 63, "Nfce_Xml::alteraString(): Nao encontrada a string para alterar.");
    return s;
  }
  return s.replace(p, std::strlen(from), to ? to : "");
}

std::string Nfce_Xml_Generic::string_to_hex(const std::string& text) {
  static const char DIGITOS[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  // The bytes must be unsigned: an accented character in a signed char would shift to a negative
  // index into DIGITOS.
  for (unsigned char c : text) {
    out.push_back(DIGITOS[c >> 4]);
    out.push_back(DIGITOS[c & 0x0F]);
  }
  return out;
}

// Rearranges an ISO timestamp by position: "2024-01-31T10:20:30-03:00" becomes "31/01/2024
// 10:20:30", with the zone offset dropped. Fewer than ten characters can't hold a date, so such a
// text is returned as it is.
std::string Nfce_Xml_Generic::dataHora(const std::string& text) {
  const std::string t = FormatoCupom::parte(text, 0, 25);
  if (t.size() < 10) return t;
  auto separador = [&](size_t i) { return t[i] == '-' ? std::string("/") : std::string(1, t[i]); };
  return t.substr(8, 2) + separador(7) + t.substr(5, 2) + separador(4) + t.substr(0, 4) + " " +
         FormatoCupom::parte(t, 11, 8);
}

// Works in one of two ways. With a printable logo the text goes to the header tag's buffer and the
// return value is just an empty header tag that makes the interpreter print it. Otherwise, and for
// model type 1 in every case, the text itself is returned as markup. Document values pass through
// plano in both, so none of them opens a tag.
std::string Nfce_Xml_Generic::getHeaderXml() {
  pugi::xml_node emit = nfe().child("infNFe").child("emit");
  const std::string xNome = plano(emit.child_value("xNome")), im = plano(emit.child_value("IM")),
                    cnpj = plano(emit.child_value("CNPJ")), ie = plano(emit.child_value("IE"));
  pugi::xml_node end = emit.child("enderEmit");
  const std::string xLgr = plano(end.child_value("xLgr")), nro = plano(end.child_value("nro")),
                    xBairro = plano(end.child_value("xBairro")), xMun = plano(end.child_value("xMun")),
                    uf = plano(end.child_value("UF"));
  const long long cols = colunas();
  const std::string logo = CabecalhoCupom::caminhoLogo();
  cabecalhoLogo.clear();
  if (tipo() != 1 && CabecalhoCupom::logoImprimivel(logo)) {
    registrar(LogLevel::INFO, "getHeaderXml", 256,
              "Nfce_Xml_Generic->writeXml.getHeader(): BITMAP ENCONTRADO. IMPRIMIR XML COM IMAGEM NO CABECALHO");
    std::string caminho = logo;
    Image imagem;
    // logoImprimivel loaded the bitmap into an Image of its own, so it is loaded again here before
    // its width is read.
    imagem.checkPathFile(&caminho[0]);
    const long long largura = imagem.getWidth(static_cast<char*>(nullptr));
    std::string h = "<logo>" + logo + "</logo><c>" + xNome;
    if (im.size() > 2) {
      // The logo takes columns from the text, one for every 9 units of its width, and the 4 is
      // "IM:" with its blank. With 48 columns, a width of 180, a name of 20 and an IM of 8, the
      // sum is 52, so the IM moves to the next line.
      h += static_cast<long long>(xNome.size() + im.size() + 4) + largura / 9 > cols ? "\n" : " ";
      h += "IM:" + im;
    }
    h += "\nCNPJ: " + cnpj + " I.E: " + ie + "\n" + xLgr + ", " + nro + " - " + xBairro + ", " + xMun + " - " + uf +
         "</c>";
    // Kept in the member because writeXml has to hand the same text over again before a second
    // copy. The cut leaves room for the terminator in the tag's buffer.
    cabecalhoLogo = h.substr(0, Cabecalho::TAM_CABECALHO_XML - 1);
    CabecalhoCupom::preparar(cabecalhoLogo);
    return "<cabecalho></cabecalho>";
  }
  registrar(LogLevel::INFO, "getHeaderXml", 205,
            "Nfce_Xml_Generic->writeXml.getHeader(): BITMAP NAO ENCONTRADO OU ESTA CORROMPIDO.");
  std::string s = esp() + "<c>";
  if (im.size() < 3)
    s += xNome;
  else if (cols < static_cast<long long>(xNome.size() + im.size() + 4))
    s += xNome + "\n" + im;
  else
    s += writeRight(xNome.c_str(), "IM:" + im);
  s += "\n" + writeRight(("CNPJ: " + cnpj).c_str(), "IE: " + ie);
  return s + xLgr + ", " + nro + " " + xBairro + ", " + xMun + " - " + uf + "</c>";
}

std::string Nfce_Xml_Generic::getBodyXml1() {
  std::string s = "<cespl>10</cespl>" + sep() +
                  "<ce><c>DANFE NFC - e Documento Auxiliar\nda Nota Fiscal de Consumidor Eletr\xF4nica\n";
  if (cfg().MSG_APROVEITAMENTO_ICMS != 0) s += "<b>N\xE3o permite aproveitamento de cr\xE9" "dito de ICMS</b>";
  s += "</c>";
  if (!tipo1ou3()) s += "<cespl>20</cespl><l></l>";
  return s;
}

std::string Nfce_Xml_Generic::getBodyXml2() {
  // Closes the ce tag that getBodyXml1 leaves open. Model type 1 takes its separator before the
  // closing tag, the others after it.
  std::string s = tipo() == 1 ? "<cespl>1</cespl>" + sep() + "</ce>" : "</ce>" + sep();
  s += "<c>" + writeRight("#|COD |DESC |QTD |UN |VL UNIT R$|", "| TOT ITEM R$") + "\n</c>" + sep();
  if (!tipo1ou3()) s += "<cespl>20</cespl><l></l>";
  s += esp() + "<c>";
  for (pugi::xml_node det : nfe().child("infNFe").children("det")) {
    pugi::xml_node prod = det.child("prod");
    // No line feed is added between items: tspace normally pads each one to a whole number of
    // lines. plano runs on the finished line and swaps one character for one, so the column widths
    // hold.
    s += plano(tspace(det.attribute("nItem").as_string(""), prod.child_value("cProd"), prod.child_value("xProd"),
                      formatValue(prod.child_value("qCom")), prod.child_value("uCom"), prod.child_value("vUnCom"), "",
                      "", formatValue(prod.child_value("vProd")), formatValue(det.child_value("infAdProd")),
                      formatValue(prod.child_value("vDesc")), formatValue(prod.child_value("vOutro"))));
  }
  return s + "</c>\n\n";
}

// Prints the totals and payments, and checks the amount paid against the total. An insufficient
// amount doesn't stop the building of the text; it clears imprimivel, which writeXml tests once
// all sections are joined.
std::string Nfce_Xml_Generic::getBodyXml3() {
  pugi::xml_node inf = nfe().child("infNFe");
  std::string s = "<c>";
  ultimoItem.clear();
  // Each pass overwrites the value, so the quantity printed is the nItem of the last det element,
  // not a count of the elements.
  for (pugi::xml_node det : inf.children("det")) ultimoItem = det.attribute("nItem").as_string("");
  s += plano(writeRight("QTD. TOTAL DE ITENS", ultimoItem));
  const std::string vNF = valor("total/ICMSTot/vNF");
  const double total = FormatoCupom::numero(vNF);
  s += plano(writeRight("VALOR TOTAL R$", formatValue(vNF)));
  double dinheiro = 0.0, outros = 0.0;
  for (pugi::xml_node pag : inf.children("pag")) {
    const long c = codigo(pag.child_value("tPag"));
    const std::string vPag = pag.child_value("vPag");
    // Cash is only summed here. What its line shows depends on the amount paid and on the other
    // payments, which are not known until the loop ends.
    if (c == 1) {
      dinheiro += Utils::Convert_StringtoDouble(vPag);
      continue;
    }
    for (const MeioPagamento& m : MEIOS) {
      if (m.codigo != c) continue;
      outros += Utils::Convert_StringtoDouble(vPag);
      s += plano(writeRight(m.nome, formatValue(vPag)));
    }
  }
  const double pago = valorPago;
  // A paid amount of 0.0 means that none was given, so it passes. Both numbers come from numero,
  // so equal amounts compare equal without a tolerance.
  if (pago != 0.0 && pago < total) {
    imprimivel = false;
    registrar(LogLevel::ERROR, "getBodyXml3", 453,
              "Nfce_Xml_Generic->writeXml(): Valor_Pago ? menor que o total da venda.");
  }
  // When the amount paid exceeds the other payments, the cash line shows the difference. For a
  // total of 100.00 with 60.00 by card and 120.00 paid, it shows 60.00 and the change below is
  // 20.00. With no amount paid given, the sum of the cash payments is shown.
  if (dinheiro > 0.0) {
    double quantia;
    if (outros > 0.0)
      quantia = pago > outros ? pago - outros : (pago != 0.0 ? outros - pago : dinheiro);
    else
      quantia = pago > 0.0 ? pago : dinheiro;
    s += writeRight("Dinheiro", formatValue(FormatoCupom::doisDecimais(quantia)));
  }
  // Without an amount paid, pago is 0.0 and these two lines are left out for any total above zero.
  if (pago >= total) {
    s += "\n" + writeRight("Total Pago", formatValue(FormatoCupom::doisDecimais(pago)));
    s += writeRight("\nTroco", formatValue(FormatoCupom::doisDecimais(pago - total)));
  }
  return s + "</c>" + sep();
}

std::string Nfce_Xml_Generic::getBodyXml4() {
  std::string s;
  const std::string tributos = valor("total/ICMSTot/vTotTrib");
  // Skips the tax block when the amount is missing, a single character, or starts with "0.00".
  if (tributos.size() >= 2 && tributos.compare(0, 4, "0.00") != 0) {
    if (!tipo1ou3()) s += "<cespl>10</cespl><l></l>";
    s += "<c>Informa\xE7\xE3o dos Tributos Totais Incidentes\n" +
         plano(writeRight("(Lei Federal 12.741/2012)", formatValue(tributos))) + "</c>";
    s += "<cespl>10</cespl>" + sep();
    if (!tipo1ou3()) s += "<cespl>10</cespl><l></l>";
  }
  s += esp();
  const std::string observacao = valor("infAdic/infCpl");
  if (!observacao.empty()) {
    s += "<c>";
    // Each '|' in the additional information becomes a line tag. plano runs over the text before
    // that, so the inserted tag keeps its '<' while those of the document become literal.
    for (char c : plano(observacao)) {
      if (c == '|')
        s += "<l></l>";
      else
        s.push_back(c);
    }
    s += "</c><cespl>10</cespl>" + sep();
    if (!tipo1ou3()) s += "<cespl>10</cespl><l></l>";
  }
  s += "<c><ce>";
  // Any value but "1", a missing one included, counts as contingency; writeXml uses the same test
  // to choose the copies. The contingency notice takes precedence over the test-environment one.
  if (valor("ide/tpEmis") != "1")
    s += "<b>EMITIDA EM CONTING\xCANCIA</b>\n";
  else if (valor("ide/tpAmb") == "2")
    s += "<cespl>10</cespl><b>EMITIDA EM AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL</b>\n";
  s += esp();
  // The number is padded to nine digits and the series to three: 1234 and 1 print as 000001234 and
  // 001.
  s += plano("N\xFAmero " + addZerosToLeft(valor("ide/nNF"), 9) + " S\xE9rie " + addZerosToLeft(valor("ide/serie"), 3) +
             " Emiss\xE3o " + dataHora(valor("ide/dhEmi")));
  // The template's "NULL" means no address configured.
  std::string url = campo(cfg().URL_CONSULTA, sizeof cfg().URL_CONSULTA);
  if (url == "NULL") url.clear();
  s += "\nVia Consumidor - Consulte pela Chave de Acesso em\n" + plano(url) + "\n";
  const std::string id = nfe().child("infNFe").attribute("Id").as_string("");
  s += "<b>CHAVE DE ACESSO</b></ce> ";
  if (id.size() > 2) s += plano(FormatoCupom::chaveAgrupada(id));
  s += "</c>" + sep();
  if (!tipo1ou3()) s += "<cespl>10</cespl><l></l>";
  return s;
}

std::string Nfce_Xml_Generic::getBodyXml5() {
  pugi::xml_node d = nfe().child("infNFe").child("dest");
  std::string s = "<ce><c><b>CONSUMIDOR</b>\n" + esp();
  const std::string cpf = d.child_value("CPF"), cnpj = d.child_value("CNPJ"), estrangeiro = d.child_value("idEstrangeiro");
  bool identificado = true;
  // The first identification present wins, in the order CPF, CNPJ, foreign id.
  if (!cpf.empty())
    s += "CPF: " + plano(cpf);
  else if (!cnpj.empty())
    s += "CNPJ: " + plano(cnpj);
  else if (!estrangeiro.empty())
    s += "id. Estrangeiro: " + plano(estrangeiro);
  else {
    s += "CONSUMIDOR N\xC3O IDENTIFICADO\n";
    identificado = false;
  }
  // Name and address follow only when the caller asked for them through writeXml and the consumer
  // is identified.
  if (identificado && nome) {
    s += " ";
    const std::string xNome = d.child_value("xNome");
    if (xNome.size() >= 2) s += plano(xNome) + "\n";
    pugi::xml_node e = d.child("enderDest");
    const struct {
      const char* campo;
      const char* depois;
    } partes[] = {{"xLgr", ", "}, {"nro", ", "}, {"xBairro", " - "}, {"xMun", "\n"}};
    for (const auto& p : partes) {
      const std::string v = e.child_value(p.campo);
      if (v.size() >= 2) s += plano(v) + p.depois;
    }
  }
  if (tipo1ou3()) s += "<cespl>1</cespl>";
  s += "\nConsulta via Leitor QR Code</ce>" + getQrCode();
  if (tipo1ou3()) s += "<cespl>30</cespl>";
  // documento is null for a plain NFe root, so nProt and dhRecbto read as empty and the caller's
  // protocolo and autorizacao take their place. When the document has its own values, those win.
  pugi::xml_node infProt = documento.first_child().child("protNFe").child("infProt");
  const std::string nProt = infProt.child_value("nProt");
  const char* const ROTULO = "       Protocolo de Autoriza\xE7\xE3o: ";
  if (nProt.size() > 2)
    s += ROTULO + plano(nProt);
  else if (protocolo)
    s += ROTULO + plano(protocolo);
  s += "\n";
  const std::string recebido = infProt.child_value("dhRecbto");
  const char* quando = recebido.size() > 2 ? recebido.c_str() : autorizacao;
  if (quando) s += std::string(19, ' ') + plano(dataHora(quando));
  s += "</c><l></l>";
  if (chaveLigada(cfg().GUILHOTINA_CUPOM[0])) s += "<gui></gui>";
  return s;
}

// Builds the query string in p, hashes p followed by the secret, and prints p with the hash
// appended. The hash covers p exactly as printed, so a parameter added, moved or reformatted
// changes both together. The secret goes into k alone and never into the returned markup.
std::string Nfce_Xml_Generic::getQrCode() {
  const char* F = "getQrCode";
  pugi::xml_node inf = nfe().child("infNFe");
  const std::string id = inf.attribute("Id").as_string("");
  // A short Id yields no QR code, but the rest of the receipt is still built. The check also
  // precedes the substr below, which drops the first three characters of the Id.
  if (id.size() < MIN_ID) {
    registrar(LogLevel::ERROR, F, 824, "Nfce_Xml_Generic::getQrCode(): CHAVE DE ACESSO INVALIDA.");
    return "";
  }
  std::string p = "chNFe=" + id.substr(3) + "&nVersao=100";
  const std::string tpAmb = valor("ide/tpAmb");
  p += "&tpAmb=" + tpAmb;
  if (tpAmb == "1")
    registrar(LogLevel::INFO, F, 836, "Nfce_Xml_Generic::getQrCode(): EMITIDA EM AMBIENTE DE PRODUCAO.");
  else if (tpAmb == "2")
    registrar(LogLevel::INFO, F, 840, "Nfce_Xml_Generic::getQrCode(): EMITIDA EM AMBIENTE DE HOMOLOGACAO.");
  else
    registrar(LogLevel::ERROR, F, 844, "Nfce_Xml_Generic::getQrCode(): TIPO DE AMBIENTE INVALIDO.");
  const std::string cpf = valor("dest/CPF"), cnpj = valor("dest/CNPJ"), estrangeiro = valor("dest/idEstrangeiro");
  if (cpf.size() == 10 || cpf.size() == 11)
    p += "&cDest=" + cpf;
  else if (cnpj.size() >= 13)
    p += "&cDest=" + cnpj;
  else if (!estrangeiro.empty())
    p += "&cDest=" + estrangeiro;
  else
    registrar(LogLevel::ERROR, F, 864, "Nfce_Xml_Generic::getQrcode(): CONSUMIDOR N?O IDENTIFICADO");
  std::string dhEmi = valor("ide/dhEmi");
  if (dhEmi.size() >= 11)
    dhEmi = string_to_hex(dhEmi);
  else
    registrar(LogLevel::ERROR, F, 875, "Nfce_Xml_Generic::getQrcode(): DATA DE EMISS?O INVALIDA.");
  p += "&dhEmi=" + dhEmi + "&vNF=" + valor("total/ICMSTot/vNF") + "&vICMS=" + valor("total/ICMSTot/vICMS");
  std::string digVal;
  if (!valor("ide/tpEmis").empty()) {
    registrar(LogLevel::INFO, F, 892, "Nfce_Xml_Generic::getQrcode(): HEXA DO DIGESTVALUE.");
    // The hex digits encode the characters of the DigestValue text as it stands in the document,
    // without decoding it first.
    digVal = string_to_hex(CabecalhoCupom::texto(nfe(), "Signature/SignedInfo/Reference/DigestValue"));
  } else {
    registrar(LogLevel::ERROR, F, 897, "Nfce_Xml_Generic::getQrcode(): TIPO DE EMISS\xC3O INVALIDO.");
  }
  p += "&digVal=" + digVal + "&cIdToken=";
  if (idToken)
    p += idToken;
  else
    registrar(LogLevel::ERROR, F, 922, "Nfce_Xml_Generic::getQrCode(): CIDTOKEN INVALIDO.");
  std::string k = p;
  if (csc)
    k += csc;
  else
    registrar(LogLevel::ERROR, F, 931, "Nfce_Xml_Generic::getQrcode(): CSC INVALIDO.");
  std::string m = "<ce><qrcode>";
  const std::string url = campo(cfg().WS_CONSULTA_QRCODE, sizeof cfg().WS_CONSULTA_QRCODE);
  if (url != "NULL")
    m += url;
  else
    registrar(LogLevel::ERROR, F, 941, "Nfce_Xml_Generic::getQrcode(): WS_URL_CONSULTA DO CONVERSOR.INI INVALIDO.");
  // m starts with the opening tags, so back() has a character to read even when no address is
  // configured. An address that already ends in '?' gets no second one.
  if (m.back() != '?') m += "?";
  // HashOf has to run before the conversion of hash to char pointer below, which reads its result.
  hash.HashOf(k.c_str());
  // The secret leaves no copy behind in freed memory.
  std::fill(k.begin(), k.end(), '\0');
  m += p + "&cHashQRCode=" + static_cast<char*>(hash) + "</qrcode></ce>";
  return m;
}

// Covers the document values and the token that getQrCode copies into the QR content unchanged, so
// a new raw parameter there needs an entry here. The digest is left out because it is written as
// hex digits. dhEmi is listed because a short one is not converted.
bool Nfce_Xml_Generic::conteudosValidos() const {
  const std::string id = nfe().child("infNFe").attribute("Id").as_string(""), tpAmb = valor("ide/tpAmb"),
                    cpf = valor("dest/CPF"), cnpj = valor("dest/CNPJ"), estrangeiro = valor("dest/idEstrangeiro"),
                    dhEmi = valor("ide/dhEmi"), vNF = valor("total/ICMSTot/vNF"),
                    vICMS = valor("total/ICMSTot/vICMS"), token = idToken ? idToken : "";
  return FormatoCupom::semMenor({&id, &tpAmb, &cpf, &cnpj, &estrangeiro, &dhEmi, &vNF, &vICMS, &token});
}

int Nfce_Xml_Generic::imprimir(const std::string& texto) {
  // tratarTexto takes a writable buffer, so each print works on its own terminated copy and texto
  // stays intact for a second one. The length passed leaves the terminator out.
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  return impressao->tratarTexto(t.data(), static_cast<int>(texto.size()));
}

// Returns 0 without a printer, -99 when the input or the receipt is refused, and otherwise the
// result of tratarTexto. protocolo, autorizacao, idToken and csc are kept as pointers, not copied,
// so the caller's buffers must stay valid while the sections are built.
int Nfce_Xml_Generic::writeXml(const char* protocolo_, char* autorizacao_, int tipoCupom, char* idToken_, char* csc_,
                               int via, bool nome_, char* valorPago_, char*) {
  const char* F = "writeXml";
  protocolo = protocolo_;
  autorizacao = autorizacao_;
  idToken = idToken_;
  csc = csc_;
  nome = nome_;
  // A null amount becomes 0.0, which getBodyXml3 takes as not given.
  valorPago = valorPago_ ? FormatoCupom::numero(valorPago_) : 0.0;
  if (!printer_nfce) {
    registrar(LogLevel::ERROR, F, __LINE__, "ImprimeTexto: A Impressora não está definida.");
    return 0;
  }
  // No QR text is ever made without the secret.
  if (!idToken || std::strlen(idToken) < MIN_ID_TOKEN) {
    registrar(LogLevel::ERROR, F, __LINE__,
              "RedirectXml->starPrinterXml(): Nao é permitido imprimir um xml da NFC-e sem o CIDTOKEN.");
    return -99;
  }
  if (!csc || !*csc) {
    registrar(LogLevel::ERROR, F, __LINE__,
              "RedirectXml->starPrinterXml(): Não é permitido imprimir um xml da NFC-e sem o CSC.");
    return -99;
  }
  if (!conteudosValidos()) {
    registrar(LogLevel::ERROR, F, __LINE__,
              "Nfce_Xml_Generic::writeXml(): CONTEUDO DO QR CODE INVÁLIDO.");
    return -99;
  }
  std::string texto;
  // The mask makes the character '1' (0x31) and the number 1 select the same case; the switch on
  // via below does likewise.
  switch (tipoCupom & 0x0F) {
    case 0:
      registrar(LogLevel::INFO, F, 81, "Nfce_Xml_Generic->writeXml(): CUPOM COMPLETO");
      // C++ doesn't fix the order in which the operands of + are evaluated, so no section may
      // depend on a member that another section sets.
      texto = getHeaderXml() + getBodyXml1() + getBodyXml2() + getBodyXml3() + getBodyXml4() + getBodyXml5();
      break;
    case 1:
      registrar(LogLevel::INFO, F, 90, "Nfce_Xml_Generic->writeXml(): CUPOM RESUMIDO");
      texto = getHeaderXml() + getBodyXml1() + getBodyXml3() + getBodyXml4() + getBodyXml5();
      break;
    default:
      registrar(LogLevel::ERROR, F, 100, "Nfce_Xml_Generic->writeXml(): TIPO DE CUPOM NAO EXISTE");
      return -99;
  }
  // Tested only now because getBodyXml3 decides it while the text is built. A header already
  // handed to the tag by then is withdrawn by the destructor.
  if (!imprimivel) return -99;
  if (valor("ide/tpEmis") == "1") {
    registrar(LogLevel::INFO, F, 146, "Nfce_Xml_Generic_KV410->writeXml(): CUPOM COMUM. ");
    const int r = imprimir(texto);
    // The mask matches the character '0' as well as the number 0. The constructor set the switch
    // to '1', so this line feed goes out only if the switch has changed since.
    if ((cfg().ENTERAUTOMATICO & 0x0F) == 0) PrinterController::getInstance()->sendImage("\n", 1);
    return r;
  }
  registrar(LogLevel::INFO, F, 114, "Nfce_Xml_Generic_KV410->writeXml(): CUPOM EMITIDO EM CONTINGENCIA. ");
  switch (via & 0x0F) {
    case 0:
      registrar(LogLevel::INFO, F, 117, "Nfce_Xml_Generic_KV410->writeXml(): IMPRIMINDO APENAS VIA CONSUMIDOR.");
      return imprimir(texto);
    case 1:
      registrar(LogLevel::INFO, F, 123, "Nfce_Xml_Generic_KV410->writeXml(): IMPRIMINDO APENAS VIA ESTABELECIMENTO.");
      return imprimir(alteraString(texto.c_str(), "Via Consumidor", "Via Estabelecimento"));
    default: {
      registrar(LogLevel::INFO, F, 129,
                "Nfce_Xml_Generic_KV410->writeXml(): IMPRIMINDO VIA CONSUMIDOR E VIA ESTABELECIMENTO.");
      const int r = imprimir(texto);
      // A first copy that doesn't return 1 ends the job, and its result goes back to the caller
      // without a second copy.
      if (r != 1) return r;
      // The first copy's header tag used up the header text.
      if (!cabecalhoLogo.empty()) CabecalhoCupom::preparar(cabecalhoLogo);
      return imprimir(alteraString(texto.c_str(), "Via Consumidor", "Via Estabelecimento"));
    }
  }
}
