// The CF-e sale and cancellation receipts and the DANFE NFC-e on a recording
// driver at 56 and 80 mm in font 1: each whole trace is the receipt's blocks
// in their order, every block written by hand from the layout rules; and
// the facade's FONTE_PADRAO 8-12 laying a receipt out in the cell of the
// engine's font 0-4.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Documentos.h"
#include "GravadorLeiaute.h"
#include "api/Fachada.h"
#include "fiscal/DANFE.h"
#include "fiscal/ImpressaoCFe.h"
#include "fiscal/NFCe.h"
#include "support/BmpFixture.h"
#include "support/Bytes.h"

using kvtest::GravadorLeiaute;
using kvtest::PAPEL_56MM;
using kvtest::PAPEL_80MM;
using namespace kvtest::traco;
using namespace Tarvik::DocumentoFiscal;

namespace {

ParametrosImpressao parametros(GravadorLeiaute& d, int opcoes = 0) {
  d.selecionarFonte(1);
  ParametrosImpressao p;
  p.simboloMoeda = "R$";
  p.fonte = 1;
  p.fonteTitulo = 1;
  p.opcoes = opcoes;
  p.driver = &d;
  return p;
}

// Text as the recorder writes it.
const std::string NL = "\\x0A";
const std::string SEP = FF(2) + FF(2);  // half of a separator, around its rule

std::string separador(const Geo& g) { return SEP + "regua(0," + n(g.U) + ",2)\n" + SEP; }
std::string separadorTotal(const Geo& g) { return SEP + "regua(" + n(g.U - 135) + "," + n(g.U) + ",2)\n" + SEP; }
const std::string MEIA = FF(10);  // half of the 21-dot cell

// A small sale: homologation, one item with its approximate taxes, one
// payment in money with change, issuer in SP (cUF 35).
const char* const kVenda =
    "<?xml version=\"1.0\"?><CFe><infCFe Id=\"CFe35261111222333000181599001234560001236543213\" "
    "versaoDadosEnt=\"0.07\"><ide><cUF>35</cUF><nserieSAT>900123456</nserieSAT><nCFe>000123</nCFe>"
    "<dEmi>20261130</dEmi><hEmi>143205</hEmi><tpAmb>2</tpAmb><assinaturaQRCODE>QRSIG</assinaturaQRCODE></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>Mercearia Sao Bento</xNome><xFant>MERCEARIA</xFant>"
    "<enderEmit><xLgr>Rua A</xLgr><nro>12</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun>"
    "<CEP>01234000</CEP></enderEmit><IE>111222333444</IE><IM>98765</IM></emit>"
    "<dest><CPF>12345678909</CPF><xNome>Joao</xNome></dest>"
    "<det nItem=\"1\"><prod><cProd>7891</cProd><xProd>CAFE 500G</xProd><CFOP>5102</CFOP><uCom>UN</uCom>"
    "<qCom>2.0000</qCom><vUnCom>12.50</vUnCom><vProd>25.00</vProd><indRegra>A</indRegra><vItem>25.00</vItem>"
    "</prod><imposto><vItem12741>3.50</vItem12741><ICMS><ICMS40><Orig>0</Orig><CST>40</CST></ICMS40></ICMS>"
    "</imposto></det>"
    "<total><vCFe>25.00</vCFe><vCFeLei12741>3.50</vCFeLei12741></total>"
    "<pgto><MP><cMP>01</cMP><vMP>50.00</vMP></MP><vTroco>25.00</vTroco></pgto>"
    "</infCFe></CFe>\n";

// The issuer in page mode, no logo, text left-aligned. Names 0x01; a trade
// name that differs from the name prints, an absent one (empty) as an empty
// text on no line of its own.
// Centred, the registrations are never right-aligned (0x02).
std::string cabecalhoCFe(const Geo& g, bool fantasia, bool centrado = false) {
  const bool largo = g.K == 56;
  std::string s = "paginada\n" + M(0) + (centrado ? "alinhamento(1)\n" : "alinhamento(0)\n") + "fonte(1)\n";
  s += T("Mercearia Sao Bento") + LF + (fantasia ? T("MERCEARIA") + LF : T(""));
  // Address: one paragraph, parts joined by their separators; the CEP
  // (16 cells from column 32) fits at 56 columns only.
  s += T("Rua A") + T(", 12") + T(" - Centro") + T(", Sao Paulo-SP");
  s += largo ? T(", CEP: 01234-000") + LF : LF + T("CEP:") + T("01234-000") + LF;
  s += MEIA;
  // CNPJ 0x02; I.E. and I.M. 0x06 (right-aligned when the line holds text);
  // the state registration punctuated every three digits.
  s += T("CNPJ: 11.222.333/0001-81");
  if (largo)
    s += (centrado ? "" : H(504 - 198)) + T(" I.E.: 111.222.333.444") + LF + T("I.M.:") + T("98.765");
  else
    s += LF + T("I.E.:") + T("111.222.333.444") + (centrado ? "" : H(342 - 117)) + T(" I.M.: 98.765");
  return s + "realizarPagina\n" + M(0) + "alinhamento(0)\n";
}

// Title font = body font: bold; the title and " - " subtitle centred, the
// subtitle on a line of its own when the two do not fit together.
std::string tituloExtrato(const Geo& g, const std::string& numero, const std::string& subtitulo) {
  const bool juntos = 23 + 3 + subtitulo.size() <= g.K;
  return "fonte(1)\nalinhamento(1)\nnegrito(1)\n" + T("Extrato N\\xBA: ") + T(numero) + T(NL) +
         T("CUPOM FISCAL ELETR\\xD4NICO") + (juntos ? T(" - " + subtitulo) : LF + T(subtitulo)) + LF +
         "negrito(0)\nalinhamento(0)\nfonte(1)\n";
}

std::string bannerTeste(const Geo& g) {
  const std::string linha = T(std::string(g.K, '>') + NL);
  return MEIA + "alinhamento(1)\nampliarLargura\nnegrito(1)\n" + T("= TESTE =" + NL) +
         "negrito(0)\nreduzirLargura\n" + linha + linha + linha;
}

std::string consumidorVenda(const Geo& g) {
  return "alinhamento(0)\n" + T("CPF/CNPJ: 123.456.789-09") + LF + T("Raz\\xE3o Social/Nome: Joao") + LF +
         separador(g);
}

// duasLinhas: the two-line layout forced (option 0x02), which at 56 columns
// gives a description column of 56 - 4 - 2 - 1 = 49 after the code.
std::string itensVenda(const Geo& g, bool duasLinhas = false) {
  const bool largo = g.K == 56;
  std::string s = T("#|COD|DESC|QTD|UN|VL UN R$");
  // The titles' right part (22 cells) beside the left one (25) at 56 columns only.
  s += largo ? H(504 - 207) + T(" (VL TR R$)*|VL ITEM R$") + LF : LF + H(342 - 198) + T("(VL TR R$)*|VL ITEM R$") + LF;
  s += separador(g);
  // Items table: widths N 2, C 4, Q 1, U 2, V 5, T 4 + 3, I 5, sum 32; 18 + 32
  // below 56 columns: one line (description 24 wide), two lines at 38
  // (description 31, continuing after the code: model bit 0x08).
  const std::string numeros = "2 UN 12,50 (3,50)  25,00";
  s += "alinhamento(0)\npaginada\n" + std::string("formatado(\"1 \")\n") + M(18) + T("7891 ");
  if (largo && duasLinhas)
    s += T("CAFE 500G") + M(0) + H(504 - 225) + T(" " + numeros) + LF;
  else if (largo)
    s += M(63) + T("CAFE 500G") + M(0) + H(504 - 216) + T(numeros) + LF;
  else
    s += T("CAFE 500G") + M(0) + LF + H(342 - 216) + T(numeros) + LF;
  s += M(0) + "realizarPagina\nnegrito(0)\n";
  // No discounts or surcharges: no totals lines. Total, payment, change.
  s += separadorTotal(g) + "ampliarLargura\n" + T("Total ") + T("R$") + "reduzirLargura\nnegrito(1)\n" + H(g.U - 45) +
       T("25,00") + LF + "negrito(0)\n";
  s += T("Dinheiro") + H(g.U - 54) + T(" 50,00") + LF;
  s += T("Troco R$") + H(g.U - 54) + T(" 25,00") + LF;
  return s;
}

// No contributor observations: the approximate taxes block, then its separator.
std::string tributosVenda(const Geo& g) {
  if (g.K == 56)
    return "alinhamento(0)\n" + T("*Valor aproximado dos tributos do item.") + LF + MEIA +
           T("Valor aproximado dos tributos deste cupom") + LF + T("(conforme Lei Fed. 12.741/2012) R$ 3,50") + LF +
           separador(g);
  return "alinhamento(0)\n" + T("*Valor aproximado dos tributos do") + LF + T("item.") + LF + MEIA +
         T("Valor aproximado dos tributos deste") + LF + T("cupom") + LF + T("(conforme Lei Fed. 12.741/2012) R$") +
         LF + T("3,50") + LF + separador(g);
}

std::string satDataHora(const std::string& hora, const std::string& data = "30/11/2026") {
  return "alinhamento(1)\n" + T("SAT N\\xBA: ") + "negrito(1)\n" + T("900.123.456") + T(NL) + "negrito(0)\n" +
         T(data) + T(" ") + T(hora) + T(NL) + MEIA;
}

// 40 mm at 180 dpi is 283 dots, 5 mm 35, fed straight to the driver.
const std::string QR = F(35) + "raster(0,283,283,1)\n" + F(35);

std::string rodape(const Geo& g) {
  std::string s = T("Consulte o QR Code pelo aplicativo");
  // The name's 19 cells fit after the 34 at 56 columns; the rest wraps.
  if (g.K == 56)
    return s + T(" \\x22De olho na nota\\x22,") + LF + T("dispon\\xEDvel na AppStore (Apple) e PlayStore (Android)") + LF;
  return s + LF + T("\\x22De olho na nota\\x22,") + T(" dispon\\xEDvel na") + LF +
         T("AppStore (Apple) e PlayStore (Android)") + LF;
}

const std::string FIM = "alinhamento(0)\nguilhotina(9)\n";

}  // namespace

std::string vendaInteira(const Geo& g, bool duasLinhas = false) {
  const bool largo = g.K == 56;
  return cabecalhoCFe(g, true) + separador(g) + tituloExtrato(g, "000000", "SAT") + bannerTeste(g) + separador(g) +
         consumidorVenda(g) + itensVenda(g, duasLinhas) + separador(g) + tributosVenda(g) + satDataHora("14:32:05") +
         chaveEmGrupos(largo) + barrasChave(largo) + QR + rodape(g) + FIM;
}

TEST(RecibosGravados, CFeSaleBlocksInOrderAtBothWidths) {
  for (const Geo& g : kPapeis) {
    GravadorLeiaute d(g.P);
    Tarvik::CFe::ImpressaoCFeSaida recibo(parametros(d));
    d.limpar();
    recibo.imprimirDocumentoXML(kVenda);
    EXPECT_EQ(d.trace(), vendaInteira(g)) << kvtest::nomePapel(g.P);
  }
}

TEST(RecibosGravados, CFeSaleThroughTheFacadeWithItsDefaults) {
  // The defaults: FONTE_PADRAO 9 (font 1), symbol R$, the SAT's forced
  // two-line items, no logo file, texts left-aligned; the paper width from
  // LARGURA_BOBINA before the receipt.
  const struct {
    int mm;
    unsigned L;
    Geo g;
  } papeis[] = {{56, 340, kPapeis[0]}, {80, 510, kPapeis[1]}};
  for (const auto& p : papeis) {
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nLARGURA_BOBINA=" + std::to_string(p.mm) + "\n");
    TARVIK_DRX::TKDRX f("CONVERSOR.ini");
    GravadorLeiaute* d = new GravadorLeiaute(PAPEL_80MM);
    d->comImpressora = true;
    f.driver.reset(d);
    ASSERT_EQ(f.imprimirDocumentoFiscal(kVenda, nullptr, 0, 0, 0), 0) << p.mm;
    EXPECT_EQ(d->trace(), "fonte(1)\nlarguraPapel(" + n(p.L) + ")\n" + M(0) + vendaInteira(p.g, true)) << p.mm << " mm";
  }
}

namespace {

// The cancellation of that sale, in production: no banner, no consumer.
const char* const kCancelamento =
    "<?xml version=\"1.0\"?><CFeCanc><infCFe Id=\"CFe35261111222333000181599001234560001247654321\" "
    "chCanc=\"CFe35261111222333000181599001234560001236543213\"><dEmi>20261130</dEmi><hEmi>143205</hEmi>"
    "<ide><cUF>35</cUF><nserieSAT>900123456</nserieSAT><nCFe>000124</nCFe><dEmi>20261130</dEmi>"
    "<hEmi>144010</hEmi><tpAmb>1</tpAmb><assinaturaQRCODE>QRCANC</assinaturaQRCODE></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>Mercearia Sao Bento</xNome>"
    "<enderEmit><xLgr>Rua A</xLgr><nro>12</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun>"
    "<CEP>01234000</CEP></enderEmit><IE>111222333444</IE><IM>98765</IM></emit><dest/>"
    "<total><vCFe>25.00</vCFe></total></infCFe></CFeCanc>\n";

const kvtest::traco::Chave kChaveCancelamento = {
    "35261111222333000181599001234560001247654321", "3526 1111 2223 3300 0181", "5990 0123 4560 0012 4765 4321",
    "35 26 11 11 22 23 33 0 1 81 59", "90 1 23 45 60 0 12 47 65 43 21"};

// A bold block text ending in a line feed, centred or not by the caller: at
// 38 columns it wraps after its last word that fits.
std::string dadosCupom(const Geo& g, const std::string& inteiro, const std::string& primeira,
                       const std::string& resto) {
  return "negrito(1)\n" + (inteiro.size() <= g.K ? T(inteiro) : T(primeira) + LF + T(resto)) + LF + "negrito(0)\n" +
         MEIA;
}

}  // namespace

TEST(RecibosGravados, CFeCancellationBlocksInOrderAtBothWidths) {
  for (const Geo& g : kPapeis) {
    GravadorLeiaute d(g.P);
    Tarvik::CFe::ImpressaoCFeCanc recibo(parametros(d));
    d.limpar();
    recibo.imprimirDocumentoXML(kCancelamento);
    const bool largo = g.K == 56;
    const std::string esperado =
        cabecalhoCFe(g, false) + separador(g) + tituloExtrato(g, "000124", "SAT CANCELAMENTO") + separador(g) +
        "alinhamento(1)\n" +
        dadosCupom(g, "DADOS DO CUPOM FISCAL ELETR\\xD4NICO CANCELADO", "DADOS DO CUPOM FISCAL ELETR\\xD4NICO",
                   "CANCELADO") +
        // The total, bold, as a label line: "TOTAL", then symbol and amount at the right edge.
        "negrito(1)\n" + T("TOTAL") + H(g.U - 81) + T(" R$ 25,00") + LF + "negrito(0)\n" + MEIA +
        // The cancelled sale: its date and time, key, barcode and QR code.
        satDataHora("14:32:05") + chaveEmGrupos(largo) + barrasChave(largo) + QR + separador(g) +
        // Its own block at the left, though the key's barcode left the printer centred.
        "alinhamento(0)\n" + dadosCupom(g, "DADOS DO CUPOM FISCAL ELETR\\xD4NICO DE CANCELAMENTO", "DADOS DO CUPOM FISCAL ELETR\\xD4NICO DE",
                   "CANCELAMENTO") +
        // The cancellation itself.
        satDataHora("14:40:10") + chaveEmGrupos(largo, kChaveCancelamento) + barrasChave(largo, kChaveCancelamento) +
        QR + rodape(g) + FIM;
    EXPECT_EQ(d.trace(), esperado) << kvtest::nomePapel(g.P);
  }
}

namespace {

// An authorised NFC-e in homologation: one item, one payment in money, no
// consumer; its QR address is 260 bytes (base 20, parameters 187, hash 53).
const char* const kNFCe =
    "<?xml version=\"1.0\"?><nfeProc><NFe><infNFe Id=\"NFe35261111222333000181650010000045671123456784\">"
    "<ide><cUF>35</cUF><serie>1</serie><nNF>4567</nNF><dhEmi>2026-11-30T14:32:05-03:00</dhEmi><tpAmb>2</tpAmb>"
    "</ide><emit><CNPJ>11222333000181</CNPJ><xNome>Padaria Pao de Mel</xNome><enderEmit><xLgr>Av B</xLgr>"
    "<nro>45</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01010000</CEP></enderEmit>"
    "</emit><det nItem=\"1\"><prod><cProd>0001</cProd><xProd>PAO DE MEL</xProd><CFOP>5102</CFOP><uCom>UN</uCom>"
    "<qCom>2.0000</qCom><vUnCom>12.50</vUnCom><vProd>25.00</vProd></prod><imposto><ICMS><ICMS40><orig>0</orig>"
    "<CST>40</CST></ICMS40></ICMS></imposto></det><total><ICMSTot><vICMS>0.00</vICMS><vProd>25.00</vProd>"
    "<vNF>25.00</vNF></ICMSTot></total><pag><tPag>01</tPag><vPag>50.00</vPag></pag></infNFe><Signature>"
    "<SignedInfo><Reference><DigestValue>QUJD</DigestValue></Reference></SignedInfo></Signature></NFe>"
    "<protNFe><infProt><dhRecbto>2026-11-30T14:32:09-03:00</dhRecbto><nProt>135260000123456</nProt>"
    "<digVal>QUJD</digVal></infProt></protNFe></nfeProc>\n";

const kvtest::traco::Chave kChaveNFCe = {"35261111222333000181650010000045671123456784", "3526 1111 2223 3300 0181",
                                         "6500 1000 0045 6711 2345 6784", "", ""};

void urlsDeTeste() {
  Tarvik::NFCe::URLsConsultaNFCe u;
  u.urlConsulta = "http://c.example/nfce";
  u.urlQRCode = "http://q.example/qr";
  Tarvik::NFCe::definirURLsConsulta(u);
}

Tarvik::NFCe::ParametrosEmissaoDANFE emissaoDeTeste() {
  Tarvik::NFCe::ParametrosEmissaoDANFE e;
  e.cIdToken = "000001";
  e.csc = "CSC-DE-TESTE";
  return e;
}

// The QR code: 260 bytes at level M take version 12 (251 < 260 <= 287
// bytes), 65 modules; 22 mm at 180 dpi is 155 dots, so 3 dots a module,
// 195 dots a side; the margin of 3 mm is 21 dots.
const unsigned kLadoQR = 195, kMargemQR = 21;

std::string emitenteDANFE(const Geo& g) {
  const bool largo = g.K == 56;
  std::string s = "paginada\n" + M(0) + "alinhamento(0)\n" + "fonte(1)\n";
  // CNPJ 0x02, the name 0x03 beside it (24 + 19 cells), then the address.
  s += T("CNPJ: 11.222.333/0001-81") + (largo ? T(" Padaria Pao de Mel") : LF + T("Padaria Pao de Mel")) + LF;
  s += T("Av B") + T(", 45") + T(" - Centro") + T(", Sao Paulo-SP");
  s += largo ? T(", CEP: 01010-000") + LF : LF + T("CEP:") + T("01010-000") + LF;
  return s + "realizarPagina\n" + M(0) + "alinhamento(0)\n";
}

std::string tituloDANFE(const Geo& g) {
  const bool largo = g.K == 56;
  std::string s = separador(g) + "alinhamento(1)\nnegrito(0)\nfonte(1)\n" + T("DANFE NFC-e");
  s += largo ? T(" - Documento Auxiliar da Nota") : LF + T("Documento Auxiliar da Nota");
  s += LF + T("Fiscal de Consumidor Eletr\\xF4nica") + LF;
  s += "negrito(1)\n" + T("N\\xE3o permite aproveitamento");
  s += (largo ? T(" de cr\\xE9" "dito de ICMS") : LF + T("de cr\\xE9" "dito de ICMS")) + LF;
  return s + "negrito(0)\nalinhamento(0)\n";
}

// The NFC-e model's titles make a bold header row. Widths: N 0, C 6
// ("Código"), Q 1, U 2, V 5, T 0, I 5, sum 25; 18 + 25 is under 56
// columns: one line (description 31), two at 38, where the header takes the
// number titles and V 7 ("Vl Item"), I 8 ("Vl Total"), description 31 in a
// column of its own (no 0x08).
std::string itensDANFE(const Geo& g) {
  std::string s = "alinhamento(0)\nnegrito(1)\n";
  auto linha = [&](const std::string& codigo, const std::string& descricao) {
    s += "paginada\n" + M(0) + T(codigo) + M(63) + T(descricao) + M(0);
  };
  const std::string fimLinha = M(0) + "realizarPagina\nnegrito(0)\n";
  if (g.K == 56) {
    linha("C\\xF3" "digo ", "Descri\\xE7\\xE3o");
    s += H(504 - 144) + T(std::string(16, ' ')) + LF + fimLinha;
    linha("0001   ", "PAO DE MEL");
    s += H(504 - 153) + T("2 UN 12,50  25,00") + LF + fimLinha;
  } else {
    linha("C\\xF3" "digo ", "Descri\\xE7\\xE3o");
    s += LF + H(342 - 225) + T("Qtde UN Vl Item  Vl Total") + LF + fimLinha;
    linha("0001   ", "PAO DE MEL");
    s += LF + H(342 - 198) + T("2 UN   12,50     25,00") + LF + fimLinha;
  }
  // Item count (2 units of UN), total, payments, no change.
  s += MEIA + T("Qtde. total de itens") + H(g.U - 18) + T(" 2") + LF + MEIA;
  s += separadorTotal(g) + "negrito(1)\n" + T("Valor a Pagar R$") + H(g.U - 54) + T(" 25,00") + LF + "negrito(0)\n";
  s += T("FORMA PAGAMENTO") + H(g.U - 126) + T(" VALOR PAGO R$") + LF;
  s += T("Dinheiro") + H(g.U - 54) + T(" 50,00") + LF + separador(g);
  return s;
}

std::string consultaDANFE(const Geo& g) {
  return "alinhamento(1)\n" + T("Consulte pela Chave de Acesso em:") +
         (g.K == 56 ? T(" http://c.example/nfce") : LF + T("http://c.example/nfce")) + LF + MEIA +
         "alinhamento(0)\n";
}

// Beside the code (80 mm: (504 - 195 - 21) / 9 = 32 columns): an area from
// x 216, 32 cells wide, its height counted from half a cell, no longer than
// the code and its margins; the text never passes it here, so no restore.
// Below it (56 mm: 14 columns): centred at full width, every feed restoring it.
std::string identificacaoDANFE(const Geo& g) {
  if (g.K == 56) {
    return F(kMargemQR) + "raster(0,195,195,0)\n" + F(kMargemQR) + "alinhamento(0)\nposicao(0,10)\n" + M(216) +
           "negrito(1)\n" + T("EMITIDA EM AMBIENTE DE") + LF + T("HOMOLOGA\\xC7\\xC3O") + T(" - SEM VALOR FISCAL") +
           LF + "negrito(0)\n" + F(10) + T("NFC-e n\\xBA: 4567") + T(" S\\xE9rie: 1") + LF + T("30/11/2026") +
           T(" 14:32:05") + LF + F(10) + T("Protocolo de autoriza\\xE7\\xE3o:") + LF + T("135260000123456") + LF +
           F(10) + T("Data de autoriza\\xE7\\xE3o:") + LF + T("30/11/2026 14:32:09") + LF;
  }
  return "alinhamento(1)\n" + MEIA + "negrito(1)\n" + T("EMITIDA EM AMBIENTE DE HOMOLOGA\\xC7\\xC3O") + LF +
         T("SEM VALOR FISCAL") + LF + "negrito(0)\n" + FF(10) + T("NFC-e n\\xBA: 4567") + T(" S\\xE9rie: 1") + LF +
         T("30/11/2026") + T(" 14:32:05") + LF + FF(10) + T("Protocolo de autoriza\\xE7\\xE3o:") + LF +
         T("135260000123456") + LF + MEIA + T("Data de autoriza\\xE7\\xE3o:") + LF + T("30/11/2026 14:32:09") + LF +
         F(kMargemQR) + "raster(0,195,195,1)\n" + F(kMargemQR);
}

}  // namespace

TEST(RecibosGravados, DANFEBlocksInOrderAtBothWidths) {
  urlsDeTeste();
  for (const Geo& g : kPapeis) {
    GravadorLeiaute d(g.P);
    Tarvik::NFCe::DANFE danfe(parametros(d), emissaoDeTeste(), ProtocoloAutorizacao(), std::string());
    d.limpar();
    danfe.imprimirDocumentoXML(kNFCe);
    EXPECT_EQ(danfe.textoQRCode().size(), 260u);
    const std::string esperado = emitenteDANFE(g) + tituloDANFE(g) + separador(g) + itensDANFE(g) +
                                 consultaDANFE(g) + chaveEmGrupos(g.K == 56, kChaveNFCe) + "paginada\n" +
                                 identificacaoDANFE(g) + "realizarPagina\n" + M(0) + "guilhotina(9)\n";
    EXPECT_EQ(d.trace(), esperado) << kvtest::nomePapel(g.P);
  }
}

TEST(RecibosGravados, DANFEIdentificationBesideTheQRCodeFrom24Columns) {
  urlsDeTeste();
  const struct {
    int no;
    unsigned papel;
    bool aoLado;
    const char* regra;
  } casos[] = {
      {1, 440, true, "440 dots: usable 432, (432 - 195 - 21) / 9 = 24 columns beside the code"},
      {2, 439, true, "439 dots: usable 432 as well"},
      {3, 431, false, "431 dots: usable 423, 23 columns: the code goes centred below"},
  };
  for (const auto& c : casos) {
    GravadorLeiaute d(c.papel);
    Tarvik::NFCe::DANFE danfe(parametros(d), emissaoDeTeste(), ProtocoloAutorizacao(), std::string());
    d.limpar();
    danfe.imprimirDocumentoXML(kNFCe);
    const std::string t = d.trace();
    const std::string lado = F(kMargemQR) + "raster(0,195,195,0)\n" + F(kMargemQR) + "alinhamento(0)\nposicao(0,10)\n" +
                             M(kLadoQR + kMargemQR);
    const std::string abaixo = F(kMargemQR) + "raster(0,195,195,1)\n" + F(kMargemQR) + "realizarPagina\n";
    EXPECT_EQ(t.find(lado) != std::string::npos, c.aoLado) << "row " << c.no << ": " << c.regra;
    EXPECT_EQ(t.find(abaixo) != std::string::npos, !c.aoLado) << "row " << c.no << ": " << c.regra;
  }
}

TEST(RecibosGravados, ItemsTableWidthsLayoutsAndDescriptionCut) {
  const std::string longa = "CAFE TORRADO E MOIDO EXTRA FORTE 500G";  // 37 bytes
  const std::string numeros = "2 UN 12,50 (3,50)  25,00";             // 24 cells
  const std::string inicio = "alinhamento(0)\npaginada\nformatado(\"1 \")\n" + M(18) + T("7891 ");
  const std::string fim = M(0) + "realizarPagina\nnegrito(0)\n";
  // The sale's widths: N 2, C 4, Q 1, U 2, V 5, T 7, I 5, sum 32.
  const struct {
    int no;
    unsigned papel;
    int opcoes;
    int minima;
    bool descricaoLonga;
    const char* regra;
    std::string esperado;
  } casos[] = {
      {1, PAPEL_56MM, 0, 0, false, "a minimum description width of 0 counts as 18: 18 + 32 >= 38, two lines",
       inicio + T("CAFE 500G") + M(0) + LF + H(342 - 216) + T(numeros) + LF + fim},
      {2, PAPEL_80MM, 0, 30, false, "30 + 32 >= 56: two lines at 80 mm; the numbers fit after the description",
       inicio + T("CAFE 500G") + M(0) + H(504 - 225) + T(" " + numeros) + LF + fim},
      {3, PAPEL_80MM, 0x02, 18, false, "option 0x02 forces the two-line layout", inicio + T("CAFE 500G") + M(0) +
                                                                                     H(504 - 225) + T(" " + numeros) +
                                                                                     LF + fim},
      {4, PAPEL_80MM, 0x10, 18, true, "one line, 0x10: the description cut to its column of 56 - 32 = 24",
       inicio + M(63) + T("CAFE TORRADO E MOIDO EXT") + M(0) + H(504 - 216) + T(numeros) + LF + fim},
      {5, PAPEL_80MM, 0, 18, true, "one line, no 0x10: the description wraps in its column, the numbers on its last line",
       inicio + M(63) + T("CAFE TORRADO E MOIDO") + LF + T("EXTRA FORTE 500G") + M(0) + H(504 - 216) + T(numeros) +
           LF + fim},
      {6, PAPEL_56MM, 0x10, 18, true, "two lines, 0x10: cut to 38 - 4 - 2 - 1 = 31 bytes after the code",
       inicio + T("CAFE TORRADO E MOIDO EXTRA FORT") + M(0) + LF + H(342 - 216) + T(numeros) + LF + fim},
      {7, PAPEL_56MM, 0x10, 32, true, "two lines, a description column (31) under the minimum (32) clears 0x10: it wraps",
       inicio + T("CAFE TORRADO E MOIDO EXTRA") + LF + T("FORTE 500G") + M(0) + H(342 - 225) + T(" " + numeros) + LF +
           fim},
      {8, PAPEL_80MM, 0, 18, false, "an empty product code (C 0, sum 28, description 28): the description starts "
                                     "one cell in, on the number's line",
       "alinhamento(0)\npaginada\nformatado(\"1 \")\n" + M(18) + M(27) + T("CAFE 500G") + M(0) + H(504 - 216) +
           T(numeros) + LF + fim},
  };
  for (const auto& c : casos) {
    GravadorLeiaute d(c.papel);
    ParametrosImpressao p = parametros(d, c.opcoes);
    p.larguraMinimaDescricao = c.minima;
    Tarvik::CFe::ImpressaoCFeSaida recibo(p);
    std::string xml = c.descricaoLonga ? docs::trocar(kVenda, "CAFE 500G", longa) : kVenda;
    if (c.no == 8) xml = docs::trocar(xml, "<cProd>7891</cProd>", "<cProd></cProd>");
    ASSERT_TRUE(recibo.cupom.carregarTexto(xml.c_str()));
    d.limpar();
    recibo.imprimirTabelaItens(recibo.cupom);
    EXPECT_EQ(d.trace(), c.esperado) << "row " << c.no << ": " << c.regra;
  }
}

namespace {
// The engine's fonts 0-4: 0 and 1 share a 9 x 21 cell, 2 and 3 10 x 23, 4 is
// 12 x 23.
struct Celula {
  unsigned largura, altura;
};
const Celula kCelulas[] = {{9, 21}, {9, 21}, {10, 23}, {10, 23}, {12, 23}};
}  // namespace

TEST(RecibosGravados, FontePadraoSelectsItsFontsCellOnTheFacade) {
  // Per paper: LARGURA_BOBINA, its section, the largest FONTE_PADRAO it takes,
  // and L = (mm - 8) x 180 / 25.4 truncated, which is at least 32 cells of
  // every font it takes; the engine rounds the width up to 8 dots.
  const struct {
    int mm;
    const char* secao;
    int maxima;
    unsigned L, P;
  } papeis[] = {{56, "BOBINA_56MM", 11, 340, 344}, {80, "BOBINA_80MM", 12, 510, 512}};
  for (const auto& papel : papeis)
    for (int fp = 8; fp <= papel.maxima; ++fp) {
      const std::string onde = std::to_string(papel.mm) + " mm, FONTE_PADRAO " + std::to_string(fp);
      kvtest::writeFile("CONVERSOR.ini", "[KV410]\nLARGURA_BOBINA=" + std::to_string(papel.mm) + "\n[" +
                                             papel.secao + "]\nFONTE_PADRAO=" + std::to_string(fp) + "\n");
      TARVIK_DRX::TKDRX f("CONVERSOR.ini");
      GravadorLeiaute* d = new GravadorLeiaute(PAPEL_80MM);
      d->comImpressora = true;
      f.driver.reset(d);
      ASSERT_EQ(f.imprimirDocumentoFiscal(kVenda, nullptr, 0, 0, 0), 0) << onde;
      const int fonte = fp - 8;
      const Celula c = kCelulas[fonte];
      EXPECT_EQ(d->obterLarguraCaracter(), static_cast<int>(c.largura)) << onde;
      EXPECT_EQ(d->obterAlturaCaracter(), static_cast<int>(c.altura)) << onde;
      EXPECT_EQ(d->obterLarguraImpressao(), papel.P) << onde;
      const std::string t = d->trace();
      // The font chosen before the width is set from the paper; then the
      // receipt's construction sets its area.
      EXPECT_EQ(t.rfind("fonte(" + n(fonte) + ")\nlarguraPapel(" + n(papel.L) + ")\n" + M(0) + "paginada\n", 0), 0u)
          << onde;
      // The rule spans the usable width (whole cells), half a line is half a
      // cell high, the test banner's lines are as many '>' as the paper holds cells.
      const unsigned U = papel.P - papel.P % c.largura;
      EXPECT_NE(t.find("regua(0," + n(U) + ",2)\n"), std::string::npos) << onde;
      EXPECT_NE(t.find("alinhamento(1)\n" + T("SAT N\\xBA: ") + "negrito(1)\n" + T("900.123.456") + T(NL) +
                       "negrito(0)\n" + T("30/11/2026") + T(" ") + T("14:32:05") + T(NL) +
                       FF(c.altura / 2)),
                std::string::npos)
          << onde;
      EXPECT_NE(t.find(T(std::string(papel.P / c.largura, '>') + NL)), std::string::npos) << onde;
      // Its amounts end at the right edge of the usable width.
      EXPECT_NE(t.find(H(U - 5 * c.largura) + T("25,00") + LF + "negrito(0)\n"), std::string::npos) << onde;
    }
}

namespace {

// A fragment the trace must hold, or must not.
struct Fragmento {
  std::string texto;
  bool presente;
};

void conferirFragmentos(const std::string& trace, const std::vector<Fragmento>& fragmentos, const std::string& onde) {
  for (const Fragmento& f : fragmentos)
    EXPECT_EQ(trace.find(f.texto) != std::string::npos, f.presente)
        << onde << (f.presente ? ": missing\n" : ": present\n") << f.texto;
}

}  // namespace

TEST(RecibosGravados, CFeSaleOptionalBlocks) {
  using docs::trocar;
  const std::string sat = "alinhamento(1)\n" + T("SAT N\\xBA: ");
  const struct {
    int no;
    const char* regra;
    std::string xml;
    int opcoes;
    std::function<std::vector<Fragmento>(const Geo&)> fragmentos;
  } casos[] = {
      {1, "fiscal observations: the placeholder field xCampo1 is skipped even with a text; the next one "
          "prints after half a line, field 0x02, text 0x03",
       trocar(kVenda, "</pgto>",
              "</pgto><infAdic><obsFisco xCampo=\"xCampo1\"><xTexto>nao</xTexto></obsFisco>"
              "<obsFisco xCampo=\"Lei\"><xTexto>123</xTexto></obsFisco></infAdic>"),
       0,
       [](const Geo& g) {
         return std::vector<Fragmento>{{T(" 25,00") + LF + MEIA + T("Lei") + T(" 123") + LF + separador(g), true},
                                       {"nao", false}};
       }},
      {2, "contributor observations (line breaks normalised) take the place of the tax block; one separator after them",
       trocar(kVenda, "</pgto>", "</pgto><infAdic><infCpl>Obs um&lt;br /&gt;dois</infCpl></infAdic>"), 0,
       [sat](const Geo& g) {
         return std::vector<Fragmento>{{"alinhamento(1)\n" + T("OBSERVA\\xC7\\xD5" "ES DO CONTRIBUINTE") + LF +
                                            "alinhamento(0)\n" + T("Obs um") + LF + T("dois") + LF + MEIA +
                                            separador(g) + sat,
                                        true},
                                       {"Valor aproximado", false}};
       }},
      {3, "no approximate taxes: no tax column, no tax block, no separator after the observations' place",
       trocar(trocar(kVenda, "<vItem12741>3.50</vItem12741>", ""), "<vCFeLei12741>3.50</vCFeLei12741>", ""), 0,
       [sat](const Geo& g) {
         const std::string titulos = g.K == 56 ? H(504 - 99) + T(" VL ITEM R$") + LF
                                               : H(342 - 99) + T(" VL ITEM R$") + LF;
         return std::vector<Fragmento>{{T("#|COD|DESC|QTD|UN|VL UN R$") + titulos, true},
                                       {T(" 25,00") + LF + separador(g) + sat, true},
                                       {"(3,50)", false},
                                       {"Valor aproximado", false}};
       }},
      {8, "a delivery address: centred, as one paragraph, then a separator, before the tax block",
       trocar(kVenda, "<det ", "<entrega><xLgr>Rua C</xLgr><nro>7</nro><xBairro>Vila</xBairro><xMun>Santos</xMun>"
                                "</entrega><det "),
       0,
       [](const Geo& g) {
         return std::vector<Fragmento>{{separador(g) + "alinhamento(1)\n" + T("Rua C") + T(", 7") + T(" - Vila") +
                                            T("-Santos") + LF + separador(g) + "alinhamento(0)\n" +
                                            "fluxo(\"*Valor aproximado dos tributos do",
                                        true}};
       }},
      {4, "a sale without payments prints no payment and no change line",
       trocar(kVenda, "<MP><cMP>01</cMP><vMP>50.00</vMP></MP>", ""), 0,
       [](const Geo&) {
         return std::vector<Fragmento>{{"Dinheiro", false}, {"Troco", false}};
       }},
      {5, "in production the extract carries its number and no test banner",
       trocar(kVenda, "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>"), 0,
       [](const Geo&) {
         return std::vector<Fragmento>{{T("Extrato N\\xBA: ") + T("000123") + T(NL), true}, {"TESTE", false}};
       }},
      {7, "an item discount: its detail row under the item, then the totals lines (gross total of the product "
          "values, surcharges less discounts)",
       trocar(trocar(kVenda, "<vItem>25.00</vItem>", "<vDesc>1.00</vDesc><vItem>24.00</vItem>"),
              "<vCFe>25.00</vCFe>", "<vCFe>24.00</vCFe>"),
       0,
       [](const Geo& g) {
         const std::string liquido = g.K == 56 ? H(504 - 54) + T(" -1,00") + LF : LF + H(342 - 45) + T("-1,00") + LF;
         return std::vector<Fragmento>{
             {T("Desconto sobre item") + H(g.U - 54) + T(" -1,00") + LF, true},
             {separadorTotal(g) + T("Total bruto de itens ") + H(g.U - 54) + T(" 25,00") + LF +
                  T("Total acr\\xE9scimos/descontos sobre item ") + liquido + separadorTotal(g) + "ampliarLargura\n",
              true},
             {H(g.U - 45) + T("24,00") + LF, true}};
       }},
      {6, "option 0x100: the receipt ends after the footer, without a cut", kVenda, 0x100,
       [](const Geo& g) {
         return std::vector<Fragmento>{{rodape(g) + "alinhamento(0)\n", true}, {"guilhotina", false}};
       }},
  };
  for (const Geo& g : kPapeis)
    for (const auto& c : casos) {
      GravadorLeiaute d(g.P);
      Tarvik::CFe::ImpressaoCFeSaida recibo(parametros(d, c.opcoes));
      d.limpar();
      recibo.imprimirDocumentoXML(c.xml.c_str());
      const std::string t = d.trace();
      conferirFragmentos(t, c.fragmentos(g), "row " + std::to_string(c.no) + " at " + kvtest::nomePapel(g.P) + ": " + c.regra);
      if (c.opcoes & 0x100) {
        EXPECT_EQ(t.substr(t.size() - rodape(g).size() - 15), rodape(g) + "alinhamento(0)\n");
      }
    }
}

namespace {
// The identification's contingency block, between half lines: beside the
// code (80 mm) in its area, 288 / 18 = 16 double-width cells, the feeds
// leaving the area as it is; at full width (56 mm) each feed restores it.
std::string identificacaoContingencia(const Geo& g) {
  const bool lado = g.K == 56;
  const std::string meia = lado ? F(10) : FF(10);
  return T(" 14:32:05") + LF + meia + meia + "fonte(1)\nampliarLargura\n" + T("EMITIDA EM") + LF +
         T("CONTING\\xCANCIA") + LF + "reduzirLargura\nfonte(1)\nnegrito(1)\n" + T("Pendente de autoriza\\xE7\\xE3o") +
         LF + "negrito(0)\n" + meia + (lado ? "realizarPagina\n" : F(kMargemQR) + "raster(0,195,195,1)\n");
}
}  // namespace

TEST(RecibosGravados, DANFEOptionalBlocks) {
  using docs::trocar;
  urlsDeTeste();
  const std::string comDestinatario = trocar(kNFCe, "<det ", "<dest><CPF>12345678909</CPF><xNome>Joao</xNome></dest><det ");
  const std::string pendente = T("Pendente de autoriza\\xE7\\xE3o");
  const struct {
    int no;
    const char* regra;
    std::string xml;
    int omitirItens, imprimirConsumidor;
    std::function<std::vector<Fragmento>(const Geo&)> fragmentos;
    const char* valorPago;
  } casos[] = {
      {1, "no protocol: the contingency block in the title (font 1 doubled), no protocol lines",
       trocar(kNFCe, "<nProt>135260000123456</nProt>", ""), 0, 0,
       [pendente](const Geo& g) {
         // Double width: 504 / 18 = 28 cells hold the 23 bytes; 342 / 18 = 19 do not.
         const std::string emitida = g.K == 56 ? T("EMITIDA EM CONTING\\xCANCIA") + LF
                                                : T("EMITIDA EM") + LF + T("CONTING\\xCANCIA") + LF;
         return std::vector<Fragmento>{{separador(g) + "alinhamento(1)\nfonte(1)\nampliarLargura\n" + emitida +
                                            "reduzirLargura\nfonte(1)\nnegrito(1)\n" + pendente + LF +
                                            "negrito(0)\nalinhamento(0)\n",
                                        true},
                                       {"DANFE NFC-e", false},
                                       {"Protocolo", false},
                                       {"Data de autoriza", false},
                                       {identificacaoContingencia(g), true}};
       },
       nullptr},
      {2, "a consumer in the XML is not printed without the option", comDestinatario, 0, 0,
       [](const Geo&) {
         return std::vector<Fragmento>{{"CONSUMIDOR", false}};
       },
       nullptr},
      {3, "with the option, the consumer's CPF (0x08) and name (0x02, \" - \") before the identification", comDestinatario, 0, 1,
       [](const Geo& g) {
         // 30 + 7 cells: beside the code (32 columns) the name takes the next line, at 38 it fits.
         std::vector<Fragmento> f{
             {T("CONSUMIDOR-CPF: 123.456.789-09") + (g.K == 56 ? LF + T("Joao") : T(" - Joao")), true}};
         // Beside the code, the lines the consumer adds take the text past the
         // code and its margins (237 dots from the top, the text starting at
         // 10) with the last line's label: full width again, centred.
         if (g.K == 56)
           f.push_back({T("Data de autoriza\\xE7\\xE3o:") + LF + M(0) + "alinhamento(1)\n" +
                            T("30/11/2026 14:32:09") + LF + "realizarPagina\n",
                        true});
         return f;
       },
       nullptr},
      {4, "items left out: no table, but the item count, the total and the payments", kNFCe, 1, 0,
       [](const Geo& g) {
         return std::vector<Fragmento>{{"PAO DE MEL", false},
                                       {"Descri", false},
                                       {separador(g) + MEIA + T("Qtde. total de itens") + H(g.U - 18) + T(" 2"), true},
                                       {T("Valor a Pagar R$") + H(g.U - 54) + T(" 25,00"), true},
                                       {T("Dinheiro") + H(g.U - 54) + T(" 50,00"), true}};
       },
       nullptr},
      {5, "handed 60 for a sale of 25 paid 20 by card and 5 in money: the money payment carries the change of 35",
       trocar(kNFCe, "<pag><tPag>01</tPag><vPag>50.00</vPag></pag>",
              "<pag><tPag>03</tPag><vPag>20.00</vPag></pag><pag><tPag>01</tPag><vPag>5.00</vPag></pag>"),
       0, 0,
       [](const Geo& g) {
         return std::vector<Fragmento>{
             {T("FORMA PAGAMENTO") + H(g.U - 126) + T(" VALOR PAGO R$") + LF + T("Cart\\xE3o Cr\\xE9" "dito") +
                  H(g.U - 54) + T(" 20,00") + LF + T("Dinheiro") + H(g.U - 54) + T(" 40,00") + LF + T("Troco R$") +
                  H(g.U - 54) + T(" 35,00") + LF + separador(g),
              true}};
       },
       "60"},
      {6, "no money payment: the last one carries the change",
       trocar(kNFCe, "<pag><tPag>01</tPag><vPag>50.00</vPag></pag>",
              "<pag><tPag>03</tPag><vPag>20.00</vPag></pag><pag><tPag>04</tPag><vPag>5.00</vPag></pag>"),
       0, 0,
       [](const Geo& g) {
         return std::vector<Fragmento>{
             {T("Cart\\xE3o Cr\\xE9" "dito") + H(g.U - 54) + T(" 20,00") + LF + T("Cart\\xE3o D\\xE9" "bito") +
                  H(g.U - 54) + T(" 40,00") + LF + T("Troco R$") + H(g.U - 54) + T(" 35,00") + LF,
              true}};
       },
       "60"},
      {7, "handed less than the sale's total: no change", kNFCe, 0, 0,
       [](const Geo& g) {
         return std::vector<Fragmento>{{T("Dinheiro") + H(g.U - 54) + T(" 50,00") + LF + separador(g), true},
                                       {"Troco", false}};
       },
       "10"},
  };
  for (const Geo& g : kPapeis)
    for (const auto& c : casos) {
      GravadorLeiaute d(g.P);
      Tarvik::NFCe::ParametrosEmissaoDANFE e = emissaoDeTeste();
      if (c.valorPago) e.valorPago = Dinheiro(std::string(c.valorPago));
      e.omitirItens = c.omitirItens;
      e.imprimirConsumidor = c.imprimirConsumidor;
      Tarvik::NFCe::DANFE danfe(parametros(d), e, ProtocoloAutorizacao(), std::string());
      d.limpar();
      danfe.imprimirDocumentoXML(c.xml.c_str());
      const std::string t = d.trace();
      conferirFragmentos(t, c.fragmentos(g), "row " + std::to_string(c.no) + " at " + kvtest::nomePapel(g.P) + ": " + c.regra);
      if (c.no == 1) {
        // Printed again in the identification.
        size_t vezes = 0;
        for (size_t p = t.find(pendente); p != std::string::npos; p = t.find(pendente, p + 1)) ++vezes;
        EXPECT_EQ(vezes, 2u) << kvtest::nomePapel(g.P);
      }
    }
}

TEST(RecibosGravados, HeaderLogoBesideAboveOrLeftOut) {
  // Black BMPs written from the file format; 2 mm at 180 dpi is 14 dots.
  auto bmp = [](const char* nome, int largura, int altura) {
    kvtest::BmpFixture b;
    b.width = largura;
    b.height = altura;
    b.write(nome);
  };
  bmp("logo.bmp", 40, 24);
  bmp("estreito.bmp", 13, 24);
  const std::string nomes = T("Mercearia Sao Bento") + LF + T("MERCEARIA") + LF;
  const std::string inicioSemLogo = "paginada\n" + M(0) + "alinhamento(0)\nfonte(1)\n";
  const struct {
    int no;
    const char* regra;
    const char* arquivo;
    int centralizar;  // 1 the logo, 2 the text
    std::function<std::string(const Geo&)> inicio;  // replaces the header's start up to its names
  } casos[] = {
      {1, "beside: back to the page's top, the names in a column of 24 cells at the right until 1 mm "
          "(7 dots) under the 24 rows of the logo, then full width again",
       "logo.bmp", 0,
       [&](const Geo& g) {
         return "paginada\n" + M(0) + "raster(0,40,24,0)\nposicao(0,0)\n" + M(g.U - 216) + "alinhamento(0)\nfonte(1)\n" +
                nomes + M(0);
       }},
      {2, "centred above the text, half a line under it", "logo.bmp", 1,
       [&](const Geo&) { return "paginada\n" + M(0) + "raster(0,40,24,1)\n" + FF(10) + "alinhamento(0)\nfonte(1)\n" + nomes; }},
      {3, "a logo narrower than 2 mm is left out", "estreito.bmp", 0, [&](const Geo&) { return inicioSemLogo + nomes; }},
      {4, "a logo that does not load is left out", "nenhum.bmp", 0, [&](const Geo&) { return inicioSemLogo + nomes; }},
      {5, "text centred: the header's alignment, no right-aligned registrations", "nenhum.bmp", 2,
       [&](const Geo&) { return "paginada\n" + M(0) + "alinhamento(1)\nfonte(1)\n" + nomes; }},
  };
  for (const Geo& g : kPapeis)
    for (const auto& c : casos) {
      GravadorLeiaute d(g.P);
      ParametrosImpressao p = parametros(d);
      p.logomarca.arquivo = c.arquivo;
      p.logomarca.colunas = 24;
      p.centralizarLogomarca = c.centralizar == 1;
      p.centralizarTextoCabecalho = c.centralizar == 2;
      Tarvik::CFe::ImpressaoCFeSaida recibo(p);
      ASSERT_TRUE(recibo.cupom.carregarTexto(kVenda));
      d.limpar();
      recibo.imprimirCabecalho(recibo.cupom.emit, recibo.logomarca);
      const bool textoCentrado = c.centralizar == 2;
      const std::string semLogo = cabecalhoCFe(g, true, textoCentrado);
      const std::string inicio =
          "paginada\n" + M(0) + (textoCentrado ? "alinhamento(1)\n" : "alinhamento(0)\n") + "fonte(1)\n" + nomes;
      ASSERT_EQ(semLogo.rfind(inicio, 0), 0u);
      EXPECT_EQ(d.trace(), c.inicio(g) + semLogo.substr(inicio.size()))
          << "row " << c.no << " at " << kvtest::nomePapel(g.P) << ": " << c.regra;
    }
}

TEST(RecibosGravados, ItemsTableDetailRowsInTheirOrder) {
  // The sale model has the apportionment (0x04) and ISSQN (0x40) rows.
  const std::string xml = docs::trocar(
      docs::trocar(kVenda, "<vItem>25.00</vItem>",
                   "<vDesc>0.50</vDesc><vOutro>1.00</vOutro><vRatAcr>0.20</vRatAcr><vRatDesc>0.30</vRatDesc>"
                   "<vItem>25.00</vItem>"),
      "<ICMS><ICMS40>", "<ISSQN><vDeducISSQN>2.00</vDeducISSQN><vBC>23.00</vBC></ISSQN><ICMS><ICMS40>");
  for (const Geo& g : kPapeis) {
    GravadorLeiaute d(g.P);
    Tarvik::CFe::ImpressaoCFeSaida recibo(parametros(d));
    ASSERT_TRUE(recibo.cupom.carregarTexto(xml.c_str()));
    d.limpar();
    recibo.imprimirTabelaItens(recibo.cupom);
    // Label 0x02, amount 0x19 at the right edge; beside the label when the
    // two fit, else on the next line.
    auto linha = [&g](const std::string& rotulo, unsigned celulas, const std::string& valor) {
      const bool cabe = celulas + 1 + valor.size() <= g.K;
      return T(rotulo) + (cabe ? H(g.U - 9 * (1 + valor.size())) + T(" " + valor)
                               : LF + H(g.U - 9 * valor.size()) + T(valor)) +
             LF;
    };
    const std::string detalhes = linha("Acr\\xE9scimo sobre item", 20, "+1,00") + linha("Desconto sobre item", 19, "-0,50") +
                                 linha("Rateio de acr\\xE9scimo sobre subtotal", 34, "+0,20") +
                                 linha("Rateio de desconto sobre subtotal", 33, "-0,30") +
                                 linha("Dedu\\xE7\\xE3o para ISSQN", 18, "-2,00") +
                                 linha("Base de c\\xE1lculo ISSQN", 21, "23,00");
    const std::string t = d.trace();
    const std::string fimItem = "realizarPagina\nnegrito(0)\n";
    ASSERT_NE(t.find(fimItem), std::string::npos);
    EXPECT_EQ(t.substr(t.find(fimItem) + fimItem.size()), detalhes) << kvtest::nomePapel(g.P);
  }
}

TEST(RecibosGravados, MillimetresAtTheDriversResolution) {
  urlsDeTeste();
  const struct {
    int no;
    int dpi;
    unsigned papel;
    const char* regra;
    std::function<void(GravadorLeiaute&)> fazer;
    std::string esperado;
  } casos[] = {
      {1, 180, 512, "CF-e QR: 40 mm = 283 dots, 5 mm = 35 before and after, centred",
       [](GravadorLeiaute& d) { Tarvik::CFe::ImpressaoCFeSaida(parametros(d)).imprimirQRCode("abc"); },
       F(35) + "raster(0,283,283,1)\n" + F(35)},
      {2, 203, 512, "at 203 dpi: 319 and 39 dots",
       [](GravadorLeiaute& d) { Tarvik::CFe::ImpressaoCFeSaida(parametros(d)).imprimirQRCode("abc"); },
       F(39) + "raster(0,319,319,1)\n" + F(39)},
      {3, 180, 256, "never wider than the printable width",
       [](GravadorLeiaute& d) { Tarvik::CFe::ImpressaoCFeSaida(parametros(d)).imprimirQRCode("abc"); },
       F(35) + "raster(0,256,256,1)\n" + F(35)},
      {4, 203, 512, "Code 128 at 203 dpi: 6 mm = 47 dots high, 1.5 mm = 11 before; line space 0.4 mm = 3",
       [](GravadorLeiaute& d) {
         Tarvik::CFe::ImpressaoCFeSaida r(parametros(d));
         r.imprimirCodigoBarras("1234");
         r.avancarEspacoLinha();
       },
       FF(11) + "codigoBarras(8,[105 12 34],3,1,2,47,0,0,0)\n" + FF(3)},
  };
  for (const auto& c : casos) {
    GravadorLeiaute d(c.papel);
    d.resolucao = d.resolucaoHorizontal = d.resolucaoVertical = c.dpi;
    c.fazer(d);
    // The parameters select the body font, constructing a receipt sets its area.
    EXPECT_EQ(d.trace(), "fonte(1)\n" + M(0) + c.esperado) << "row " << c.no << ": " << c.regra;
  }
  // The DANFE's code at 203 dpi: 22 mm = 175 dots, 3 dots a module (65
  // modules: 195), margin 3 mm = 23 dots.
  GravadorLeiaute d(PAPEL_80MM);
  d.resolucao = d.resolucaoHorizontal = d.resolucaoVertical = 203;
  Tarvik::NFCe::DANFE danfe(parametros(d), emissaoDeTeste(), ProtocoloAutorizacao(), std::string());
  danfe.imprimirDocumentoXML(kNFCe);
  EXPECT_NE(d.trace().find(F(23) + "raster(0,195,195,0)\n" + F(23)), std::string::npos);
}

TEST(RecibosGravados, CFeKeyOnlyAsCFeAnd44Digits) {
  const std::string chave = "CFe" + kvtest::traco::kChave.digitos;
  const struct {
    int no;
    std::string texto;
    bool imprime;
  } casos[] = {
      {1, chave, true},
      {2, chave.substr(0, 46), false},
      {3, chave + "1", false},
      {4, "", false},
  };
  for (const Geo& g : kPapeis)
    for (const auto& c : casos) {
      GravadorLeiaute d(g.P);
      Tarvik::CFe::ImpressaoCFeSaida recibo(parametros(d));
      d.limpar();
      recibo.imprimirChaveAcesso(c.texto);
      const bool largo = g.K == 56;
      EXPECT_EQ(d.trace(), c.imprime ? chaveEmGrupos(largo) + barrasChave(largo) : "")
          << "row " << c.no << " at " << kvtest::nomePapel(g.P);
    }
}

// An amount of the totals block out of the money range (the change of an
// amount handed that passes its format) refuses the document before its
// first line: never a receipt stopped half printed.
TEST(RecibosGravados, TotalsOutOfRangeRefuseBeforeTheFirstLine) {
  const struct {
    int no;
    const char* valorPago;
    std::string xml;
  } casos[] = {
      {1, "99999999999999999", kNFCe},
  };
  for (const auto& c : casos) {
    GravadorLeiaute d(PAPEL_80MM);
    Tarvik::NFCe::ParametrosEmissaoDANFE e = emissaoDeTeste();
    if (c.valorPago) e.valorPago = Dinheiro(std::string(c.valorPago));
    Tarvik::NFCe::DANFE danfe(parametros(d), e, ProtocoloAutorizacao(), std::string());
    d.limpar();
    EXPECT_ANY_THROW(danfe.imprimirDocumentoXML(c.xml.c_str())) << "row " << c.no;
    EXPECT_EQ(d.trace(), "") << "row " << c.no;
  }
}
