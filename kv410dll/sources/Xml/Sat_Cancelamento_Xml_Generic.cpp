#include "Xml/Sat_Cancelamento_Xml_Generic.h"

#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "Xml/FormatoCupom.h"
#include "Xml/Sat_Xml_Generic.h"

namespace {
const char* const SRC = "sources/Xml/Cupom_XML/Sat_Cancelamento_Xml_Generic";

std::string sep() { return FormatoCupom::linhaSeparadora(); }
std::string cespl(const std::string& v) { return "<cespl>" + v + "</cespl>"; }

void entrada(const char* funcao, const char* texto) { logTag(LogLevel::INFO, SRC, funcao, __LINE__, texto); }

// The SAT serial with a point after every third character, none at the end.
std::string serieAgrupada(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (i % 3 == 2 && i + 1 < s.size()) out.push_back('.');
  }
  return out;
}

}  // namespace

Sat_Cancelamento_Xml_Generic::Sat_Cancelamento_Xml_Generic() {}

Sat_Cancelamento_Xml_Generic::~Sat_Cancelamento_Xml_Generic() {}

int Sat_Cancelamento_Xml_Generic::readXml(pugi::xml_node document) {
  GetAtrib_Cabecalho(document);
  getBodyXml1(document);
  getBodyXml3(document);
  getBodyXml4(document);
  return 1;
}

void Sat_Cancelamento_Xml_Generic::GetAtrib_Cabecalho(pugi::xml_node document) {
  emitente.ler(document.child("CFeCanc").child("infCFe").child("emit"));
}

void Sat_Cancelamento_Xml_Generic::getBodyXml1(pugi::xml_node document) {
  entrada("getBodyXml1", "SAT_Xml->writeXml.getBodyXml1(): enter.");
  pugi::xml_node inf = document.child("CFeCanc").child("infCFe");
  id = inf.attribute("Id").as_string("");
  cpfConsumidor = CabecalhoCupom::texto(inf, "dest/CPF");
  cnpjConsumidor = CabecalhoCupom::texto(inf, "dest/CNPJ");
}

void Sat_Cancelamento_Xml_Generic::getBodyXml3(pugi::xml_node document) {
  entrada("getBodyXml3", "SAT_Xml->writeXml.getBodyXml3(): enter.");
  pugi::xml_node inf = document.child("CFeCanc").child("infCFe");
  total = CabecalhoCupom::texto(inf, "total/vCFe");
  dEmi = inf.child_value("dEmi");
  hEmi = inf.child_value("hEmi");
  serie = CabecalhoCupom::texto(inf, "ide/nserieSAT");
  chCanc = inf.attribute("chCanc").as_string("");
  assinatura = CabecalhoCupom::texto(inf, "ide/assinaturaQRCODE");
}

void Sat_Cancelamento_Xml_Generic::getBodyXml4(pugi::xml_node document) {
  entrada("getBodyXml4", "SAT_Xml->writeXml.getBodyXml4(): enter.");
  pugi::xml_node inf = document.child("CFeCanc").child("infCFe");
  dEmiIde = CabecalhoCupom::texto(inf, "ide/dEmi");
  hEmiIde = CabecalhoCupom::texto(inf, "ide/hEmi");
}

int Sat_Cancelamento_Xml_Generic::writeXml(const char*, char*, int, char*, char*, int, bool, char*, char*) {
  if (!Type_Printer::GetInstance()) {
    logTag(LogLevel::ERROR, SRC, "writeXml", __LINE__, "ImprimeTexto: A Impressora não está definida.");
    return 0;
  }
  // Both keys are printed, cut into groups and encoded: a short one is no
  // SAT document.
  if (id.size() < Sat_Xml_Generic::MIN_ID || chCanc.size() < Sat_Xml_Generic::MIN_ID) {
    logTag(LogLevel::ERROR, SRC, "getBodyXml1", __LINE__, "Sat_Xml::getBodyXml1(): CHAVE ID DO XML INV?LIDA.");
    return -99;
  }
  if (!conteudosValidos()) {
    logTag(LogLevel::ERROR, SRC, "writeXml", __LINE__,
           "Sat_Xml::writeXml(): CONTEUDO DO CODIGO DE BARRAS OU DO QR CODE INVÁLIDO.");
    return -99;
  }
  const std::string texto = montarTexto();
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  return impressao.tratarTexto(t.data(), static_cast<int>(texto.size()));
}

bool Sat_Cancelamento_Xml_Generic::conteudosValidos() const {
  return FormatoCupom::semMenor(
      {&id, &chCanc, &dEmi, &hEmi, &dEmiIde, &hEmiIde, &total, &cpfConsumidor, &cnpjConsumidor, &assinatura});
}

std::string Sat_Cancelamento_Xml_Generic::montarTexto() {
  if (!conteudosValidos()) return "";
  return getHeaderXml() + getBodyXml1() + getBodyXml2() + getBodyXml3() + getBodyXml4();
}

std::string Sat_Cancelamento_Xml_Generic::getHeaderXml() {
  using FormatoCupom::plano;
  const std::string logo = CabecalhoCupom::caminhoLogo();
  if (FormatoCupom::tipoModelo() != 1 && CabecalhoCupom::logoImprimivel(logo)) {
    logTag(LogLevel::INFO, SRC, "getHeaderXml", __LINE__,
           "SAT_Xml->writeXml.getHeader(): BITMAP ENCONTRADO. IMPRIMIR XML COM IMAGEM NO CABECALHO");
    CabecalhoCupom::preparar("<logo>" + logo + "</logo><c><c>" + plano(emitente.nome) + "\n" +
                             plano(emitente.fantasia) + "\n" + plano(emitente.logradouro) + ", " +
                             plano(emitente.numero) + " - " + plano(emitente.bairro) + ", " +
                             plano(emitente.municipio) + " - SP</c>\n");
    const std::string e = cespl(getEspacamento1());
    return e + "<cabecalho></cabecalho>" + e + "<c><b><ce>CNPJ: " + plano(emitente.cnpj) +
           " IE: " + plano(emitente.ie) + " IM: " + plano(emitente.im) + "</ce></b></c>" + sep();
  }
  logTag(LogLevel::INFO, SRC, "getHeaderXml", __LINE__,
         "SAT_Xml->writeXml.getHeader(): BITMAP NAO ENCONTRADO OU ESTA CORROMPIDO.");
  std::string s = "<cespl>10</cespl><c><ce>" + plano(emitente.nome) + "\n\nRua " + plano(emitente.logradouro) + ", " +
                  plano(emitente.numero) + " - " + plano(emitente.bairro) + ", " + plano(emitente.municipio) +
                  " - SP\n\nCNPJ: " + plano(emitente.cnpj) + "  IE: " + plano(emitente.ie) + "</c>\n" + sep();
  logTag(LogLevel::INFO, SRC, "getHeaderXml", __LINE__, "SAT_Xml->writeXml.getHeader(): return.");
  return s;
}

std::string Sat_Cancelamento_Xml_Generic::getBodyXml1() {
  using FormatoCupom::plano;
  entrada("getBodyXml1", "SAT_Xml->writeXml.getBodyXml1(): enter.");
  std::string s = "<b><ce>Extrato No." +
                  plano(id.size() >= Sat_Xml_Generic::MIN_ID ? FormatoCupom::parte(id, 34, 6) : std::string("000000")) +
                  "\nCUPOM FISCAL ELETRONICO - SAT\nCANCELAMENTO</b><cespl>15</cespl>\n" + sep() +
                  "</ce><b><cespl>30</cespl>DADOS DO CUPOM FISCAL ELETRONICO CANCELADO\n</b>";
  if (cpfConsumidor.size() >= 2)
    s += "CPF/CNPJ do Consumidor:   " + plano(cpfConsumidor) + "\n";
  else if (cnpjConsumidor.size() >= 2)
    s += "CPF/CNPJ do Consumidor:   " + plano(cnpjConsumidor) + "\n";
  return s;
}

std::string Sat_Cancelamento_Xml_Generic::getBodyXml2() {
  entrada("getBodyXml2", "SAT_Xml->writeXml.getBodyXml2(): enter.");
  return "<b>TOTAL R$ " + FormatoCupom::plano(formatValue(total)) + "\n</b>";
}

std::string Sat_Cancelamento_Xml_Generic::secaoChave(const std::string& chave, const std::string& d,
                                                     const std::string& h, bool cancelada) {
  using FormatoCupom::plano;
  std::string s;
  const std::string data = plano(formatData("DATA", d) + " - " + formatData("HORA", h));
  if (cancelada) {
    s +=
        "<ce><b>SAT No. " + plano(serieAgrupada(serie)) + "</b>\n" + data + "<cespl>15</cespl>\n\n<c><cespl>30</cespl>";
  } else {
    s += "<b><ce><c><cespl>30</cespl>DADOS DO CUPOM FISCAL ELETRONICO DE CANCELAMENTO</c></ce>\n<ce>SAT No. <b>" +
         plano(serieAgrupada(serie)) + "</b>\n" + data + "\n\n<c>";
  }
  s += plano(FormatoCupom::chaveAgrupada(chave)) + "</c>\n";
  s += FormatoCupom::tipoModelo() == 4 ? "<altbarras>80</altbarras><largbarras>2</largbarras>\n"
                                       : "<altbarras>50</altbarras><largbarras>1</largbarras>\n";
  s += "<code128>" + FormatoCupom::parte(chave, 3, 44) + "</code128>\n";
  if (cancelada) s += "<cespl>15</cespl>";
  const std::string consumidor = cpfConsumidor.empty() ? cnpjConsumidor : cpfConsumidor;
  s += "<qrcode>" + FormatoCupom::parte(chave, 3) + "|" + d + h + "|" + total + "|" + consumidor + "|" + assinatura +
       "</qrcode>";
  s += cancelada ? sep() + "</ce>" : "</ce>";
  return s;
}

std::string Sat_Cancelamento_Xml_Generic::getBodyXml3() {
  entrada("getBodyXml3", "SAT_Xml->writeXml.getBodyXml3(): enter.");
  // The cancelled sale's own time, as its signature covers it.
  return secaoChave(chCanc, dEmi, hEmi, true);
}

std::string Sat_Cancelamento_Xml_Generic::getBodyXml4() {
  entrada("getBodyXml4", "SAT_Xml->writeXml.getBodyXml4(): enter.");
  std::string s = secaoChave(id, dEmiIde, hEmiIde, false);
  if (chaveLigada(MasterController::getInstance()->cfg.GUILHOTINA_CUPOM[0])) s += "<gui></gui>";
  entrada("getBodyXml4", "SAT_Xml->writeXml.getBodyXml4(): exit.");
  return s;
}

std::string Sat_Cancelamento_Xml_Generic::getBodyXml5() { return ""; }
std::string Sat_Cancelamento_Xml_Generic::getFooterXml() { return ""; }

std::string Sat_Cancelamento_Xml_Generic::getEspacamento1() { return FormatoCupom::espacamento(); }
std::string Sat_Cancelamento_Xml_Generic::formatValue(std::string value) {
  return FormatoCupom::valorCancelamento(value);
}
std::string Sat_Cancelamento_Xml_Generic::formatData(const char* tipo, std::string text) {
  return FormatoCupom::data(tipo, text);
}
std::string Sat_Cancelamento_Xml_Generic::writeRight(const char* label, std::string value) {
  return FormatoCupom::direita(label ? label : "", value, false, FormatoCupom::largura());
}
std::string Sat_Cancelamento_Xml_Generic::getTipoTributo(std::string code) { return FormatoCupom::letraTributo(code); }
std::string Sat_Cancelamento_Xml_Generic::getValTributo(std::string value) { return FormatoCupom::valorTributo(value); }
