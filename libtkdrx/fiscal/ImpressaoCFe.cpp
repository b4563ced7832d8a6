/*
 * Prints the receipt of a CF-e sale or of a cancellation on the printer reached through d(). A
 * document is loaded from a file or a text into the class's own cupom, an unreadable one throwing
 * std::runtime_error, and ImprimirDocumento then sends the blocks from top to bottom. The base
 * class holds the blocks common to both and reads their data through `dados`, which the derived
 * constructors point at cupom. Alignment, bold and font are printer state that lasts from one
 * block to the next, so the order of the blocks matters.
 */
#include "fiscal/ImpressaoCFe.h"

#include <stdexcept>

#include "fiscal/DadoFormatado.h"
#include "misc/Misc.h"
#include "xml/XML.h"

namespace Tarvik {
namespace CFe {

using DocumentoFiscal::Dinheiro;

namespace {
// Exists before the facade, whose constructor writes the configured name.
std::string& nomeAplicativo() {
  static std::string nome("De olho na nota");
  return nome;
}

// The literal is split because a hex escape takes all the hex digits after it: unsplit, "\xF4de"
// would be read as one number.
const char* const kDocumentoIlegivel = "O documento XML n\xE3o p\xF4" "de ser lido.\n";
}  // namespace

void definirAplicativoConsulta(const std::string& nome) {
  if (!nome.empty()) nomeAplicativo() = nome;
}

const std::string& aplicativoConsulta() { return nomeAplicativo(); }

// ---- shared blocks ----

void ImpressaoCFe::imprimirChaveAcesso(const std::string& chave) {
  // A full key is a 3-character prefix and 44 digits; any other length prints nothing. The base
  // class is named in the call below because an unqualified one would come back here with 44
  // characters and print nothing.
  if (chave.size() != 47) return;
  const std::string digitos = chave.substr(3);
  ImpressaoDocumento::imprimirChaveAcesso(digitos);
  imprimirCodigoBarras(digitos);
}

// Joins key, date and time, total, consumer document and signature with '|'. Key and date are
// parameters because a cancellation prints one code for the cancelled sale and one for itself. A
// consumer without a document leaves nothing between its two bars.
std::string ImpressaoCFe::montarQRCode(const std::string& chave, const std::string& data, const std::string& hora) {
  std::string r = chave.size() > 3 ? chave.substr(3) : std::string();
  r += '|';
  r += data + hora;
  r += '|';
  r += valorTotal().texto();
  r += '|';
  r += documentoConsumidor();
  r += '|';
  r += dados->assinaturaQRCODE;
  return r;
}

std::string ImpressaoCFe::textoQRCode() { return montarQRCode(dados->Id, dados->dEmi, dados->hEmi); }

// CNPJ wins when both are filled; with neither the result is empty.
std::string ImpressaoCFe::documentoConsumidor() {
  return !dados->dest.CNPJ.empty() ? dados->dest.CNPJ : dados->dest.CPF;
}

bool ImpressaoCFe::emHomologacao() { return dados->tpAmb == 2; }

std::string ImpressaoCFe::numeroExtrato() { return emHomologacao() ? std::string("000000") : dados->numeroDocumento; }

void ImpressaoCFe::imprimirQRCode(const std::string& texto) {
  Printer::Raster r = Printer::gerarRasterQRCode(Printer::ConfiguracaoQRCode(1, texto, 1, 0));
  // Aims at a 40 mm square, or the print width on narrower paper; the same length both ways keeps
  // the code square.
  const unsigned lado = std::min(pontosMilimetros(40), d().obterLarguraImpressao());
  r.redimensionar(lado, lado);
  const unsigned a = pontosMilimetros(5);
  d().avancarPapel(a);
  d().imprimirRaster(0, r, 1);
  d().avancarPapel(a);
}

void ImpressaoCFe::imprimirTituloExtrato() {
  d().selecionarFonte(fonteTitulo);
  d().selecionarAlinhamento(1);
  // Bold is used only when the title font is the same as the text's and so wouldn't stand out by
  // itself.
  d().selecionarNegrito(fonteTitulo == fonte);
  d() << "Extrato N\xBA: " << numeroExtrato() << "\n";
  imprimirRotuloValor(titulo, 0x02);
  imprimirRotuloValor(subtitulo, 0x01, " - ", "");
  d().selecionarNegrito(false);
  d().selecionarAlinhamento(0);
  d().selecionarFonte(fonte);
}

void ImpressaoCFe::imprimirTeste() {
  if (!emHomologacao()) return;
  avancarMeiaLinha();
  d().selecionarAlinhamento(1);
  d().ampliarLargura();
  d().selecionarNegrito(true);
  d() << "= TESTE =\n";
  d().selecionarNegrito(false);
  d().reduzirLargura();
  // The columns are counted after the width is reduced again, since the line is printed in that
  // width.
  const std::string linha = std::string(d().obterNumeroColunas(), '>') + "\n";
  for (int i = 0; i < 3; ++i) d() << linha;
}

void ImpressaoCFe::imprimirConsumidorCFe(const DocumentoFiscal::Destinatario& dest) {
  if (dest.CPF.empty() && dest.CNPJ.empty() && dest.xNome.empty()) return;
  d().selecionarAlinhamento(0);
  if (!dest.CPF.empty())
    imprimirRotuloValor(DocumentoFiscal::CPF(dest.CPF), 0x03, "", "CPF/CNPJ: ");
  else
    imprimirRotuloValor(DocumentoFiscal::CNPJ(dest.CNPJ), 0x03, "", "CPF/CNPJ: ");
  imprimirRotuloValor(dest.xNome, 0x03, "", "Raz\xE3o Social/Nome: ");
  desenharSeparador();
}

void ImpressaoCFe::imprimirObservacoesFisco() {
  bool primeira = true;
  for (const DocumentoFiscal::ObservacaoFisco& o : dados->obsFisco) {
    // Skips the literal values xCampo1 and xTexto1 and blank texts; the half-line gap is fed only
    // before the first entry that is printed.
    if (o.xCampo == "xCampo1" || o.xTexto == "xTexto1" || Misc::aparar(o.xTexto).empty()) continue;
    if (primeira) avancarMeiaLinha();
    primeira = false;
    imprimirRotuloValor(o.xCampo, 0x02);
    imprimirRotuloValor(o.xTexto, 0x03, " ", "");
  }
}

void ImpressaoCFe::imprimirNumeroSAT() {
  if (dados->nserieSAT.empty()) return;
  d().selecionarAlinhamento(1);
  d() << "SAT N\xBA: ";
  d().selecionarNegrito(true);
  d() << SAT::NumeroSerie(dados->nserieSAT).formatar() << "\n";
  d().selecionarNegrito(false);
}

void ImpressaoCFe::imprimirDataHora(const std::string& data, const std::string& hora) {
  if (data.empty() || hora.empty()) return;
  d() << DocumentoFiscal::Data(data).formatar() << " " << DocumentoFiscal::Horario(hora).formatar() << "\n";
}

void ImpressaoCFe::imprimirRodape() {
  imprimirBlocoTexto("Consulte o QR Code pelo aplicativo ");
  imprimirRotuloValor("\"" + aplicativoConsulta() + "\",", 0x08, " ", "");
  imprimirBlocoTexto(" dispon\xEDvel na AppStore (Apple) e PlayStore (Android)\n");
}

// ---- sale ----

ImpressaoCFeSaida::ImpressaoCFeSaida(const DocumentoFiscal::ParametrosImpressao& p)
    : ImpressaoCFe(DocumentoFiscal::modeloCFeVenda, p) {
  // `dados` is a base class member, so it can't be set in the initialiser list. The file
  // constructor delegates to this one, so the pointer is in place before loading starts.
  dados = &cupom;
}

ImpressaoCFeSaida::ImpressaoCFeSaida(const std::string& arquivo, const DocumentoFiscal::ParametrosImpressao& p)
    : ImpressaoCFeSaida(p) {
  if (!cupom.carregarArquivo(arquivo)) throw std::runtime_error(kDocumentoIlegivel);
}

void ImpressaoCFeSaida::imprimirDocumentoXML(const char* texto) {
  // The tree is kept beside the record so that the optional check can go through it; the check
  // runs before printing, so an exception from it leaves no partial receipt.
  XML::Document documento;
  if (!cupom.carregarTexto(texto, &documento)) throw std::runtime_error(kDocumentoIlegivel);
  if (opcoes & DocumentoFiscal::OPCAO_VERIFICAR_CALCULOS)
    DocumentoFiscal::verificarCalculosXML(&documento, cupom, cupom);
  ImprimirDocumento();
}

Dinheiro ImpressaoCFeSaida::valorItem(int i) {
  if (i < 0 || static_cast<size_t>(i) >= cupom.valoresProduto.size()) throw std::invalid_argument("invalid position");
  return cupom.valoresProduto[static_cast<size_t>(i)];
}

Dinheiro ImpressaoCFeSaida::valorTotal() { return cupom.valorDocumento; }

Dinheiro ImpressaoCFeSaida::valorSubtotal() {
  using DocumentoFiscal::somarSeguro;
  using DocumentoFiscal::subtrairSeguro;
  // Undoes the adjustments on the subtotal: a total of 95.00 with a discount of 10.00 and a
  // surcharge of 5.00 gives 95 + 10 - 5 = 100.00.
  return Dinheiro(subtrairSeguro(somarSeguro(cupom.valorDocumento.valor(), cupom.vDescSubtot.valor()),
                                 cupom.vAcresSubtot.valor()));
}

void ImpressaoCFeSaida::imprimirTotaisCFe() {
  const Dinheiro s = cupom.totalAcrescimosItens();
  const Dinheiro dsc = cupom.totalDescontosItens();
  if (s.valor() == 0 && dsc.valor() == 0 && cupom.vDescSubtot.valor() == 0 && cupom.vAcresSubtot.valor() == 0) return;
  desenharSeparadorTotal();
  imprimirLinhaRotuloValor("Total bruto de itens ", textoMonetario(cupom.totalBrutoItens(), 2));
  // Each sum is tested by itself, so surcharges of 2.00 and discounts of 2.00 still print the
  // line, with a net of 0.00; 3.00 and 5.00 give a net of -2.00.
  if (s.valor() != 0 || dsc.valor() != 0) {
    imprimirRotuloValor("Total acr\xE9scimos/descontos sobre item ", 0x02);
    imprimirRotuloValor(textoMonetario(Dinheiro(DocumentoFiscal::subtrairSeguro(s.valor(), dsc.valor())), 2), 0x19,
                        " ", "");
  }
  if (cupom.vDescSubtot.valor() != 0)
    imprimirLinhaRotuloValor("Desconto sobre subtotal", "-" + textoMonetario(cupom.vDescSubtot, 2));
  if (cupom.vAcresSubtot.valor() != 0)
    imprimirLinhaRotuloValor("Acr\xE9scimo sobre subtotal ", "+" + textoMonetario(cupom.vAcresSubtot, 2));
}

void ImpressaoCFeSaida::imprimirItensCFe() {
  const std::string moeda(simboloMoeda);
  imprimirBlocoTexto("#|COD|DESC|QTD|UN|VL UN " + moeda);
  // The heading of the tax column follows the layout flag that ImprimirDocumento settles
  // beforehand.
  imprimirValorDireita(((opcoesLeiaute & DocumentoFiscal::LEIAUTE_TRIBUTOS) ? "(VL TR " + moeda + ")*|" : std::string()) +
                       "VL ITEM " + moeda);
  desenharSeparador();
  imprimirTabelaItens(cupom);
  imprimirTotaisCFe();
  desenharSeparadorTotal();
  imprimirTotal();
  const int n = cupom.quantidadePagamentos();
  for (int i = 0; i < n; ++i) imprimirPagamento(cupom.pagamentos[static_cast<size_t>(i)]);
  if (n > 0) imprimirTroco(cupom.vTroco);
}

bool ImpressaoCFeSaida::imprimirObservacoesContribuinte() {
  // Tested on the trimmed text, so notes made of blanks print no heading, and the false lets the
  // tax text take their place.
  if (Misc::aparar(cupom.infCpl).empty()) return false;
  d().selecionarAlinhamento(1);
  imprimirBlocoTexto("OBSERVA\xC7\xD5" "ES DO CONTRIBUINTE");
  finalizarLinha();
  d().selecionarAlinhamento(0);
  imprimirBlocoTexto(normalizarQuebrasLinha(cupom.infCpl));
  finalizarLinha();
  avancarMeiaLinha();
  return true;
}

bool ImpressaoCFeSaida::imprimirLei12741() {
  if (!(opcoesLeiaute & DocumentoFiscal::LEIAUTE_TRIBUTOS)) return false;
  d().selecionarAlinhamento(0);
  imprimirBlocoTexto("*Valor aproximado dos tributos do item.\n");
  avancarMeiaLinha();
  imprimirRotuloValor("Valor aproximado dos tributos deste cupom", 0x02);
  imprimirRotuloValor("(conforme Lei Fed. 12.741/2012) " + std::string(simboloMoeda) + " " +
                          textoMonetario(cupom.vCFeLei12741, 2),
                      0x21, " ", "");
  return true;
}

bool ImpressaoCFeSaida::imprimirEntrega() {
  if (cupom.entrega.xLgr.empty()) return false;
  d().selecionarAlinhamento(1);
  imprimirEndereco(cupom.entrega);
  desenharSeparador();
  return true;
}

void ImpressaoCFeSaida::ImprimirDocumento() {
  // The flag is recomputed on every print, so a receipt without taxes after one with them loses
  // the column. It has to be settled before imprimirItensCFe reads it.
  if (cupom.totalLei12741().valor() != 0 || cupom.vCFeLei12741.valor() != 0)
    opcoesLeiaute |= DocumentoFiscal::LEIAUTE_TRIBUTOS;
  else
    opcoesLeiaute &= ~DocumentoFiscal::LEIAUTE_TRIBUTOS;
  imprimirCabecalho(cupom.emit, logomarca);
  desenharSeparador();
  imprimirTituloExtrato();
  imprimirTeste();
  desenharSeparador();
  imprimirConsumidorCFe(cupom.dest);
  imprimirItensCFe();
  imprimirObservacoesFisco();
  desenharSeparador();
  imprimirEntrega();
  bool observacoes = imprimirObservacoesContribuinte();
  // The tax text is printed only when there are no taxpayer's notes; the combined result tells
  // whether a separator is needed after either of them.
  if (!observacoes) observacoes = imprimirLei12741();
  if (observacoes) desenharSeparador();
  imprimirNumeroSAT();
  imprimirDataHora(cupom.dEmi, cupom.hEmi);
  avancarMeiaLinha();
  imprimirChaveAcesso(cupom.Id);
  imprimirQRCode(textoQRCode());
  imprimirRodape();
  d().selecionarAlinhamento(0);
  if (!(opcoes & DocumentoFiscal::OPCAO_SEM_CORTE)) d().acionarGuilhotina(9);
}

// ---- cancellation ----

ImpressaoCFeCanc::ImpressaoCFeCanc(const DocumentoFiscal::ParametrosImpressao& p)
    : ImpressaoCFe(DocumentoFiscal::modeloCFeCancelamento, p) {
  dados = &cupom;
}

ImpressaoCFeCanc::ImpressaoCFeCanc(const std::string& arquivo, const DocumentoFiscal::ParametrosImpressao& p)
    : ImpressaoCFeCanc(p) {
  if (!cupom.carregarArquivo(arquivo)) throw std::runtime_error(kDocumentoIlegivel);
}

void ImpressaoCFeCanc::imprimirDocumentoXML(const char* texto) {
  if (!cupom.carregarTexto(texto)) throw std::runtime_error(kDocumentoIlegivel);
  ImprimirDocumento();
}

Dinheiro ImpressaoCFeCanc::valorTotal() { return cupom.valorDocumento; }

void ImpressaoCFeCanc::ImprimirDocumento() {
  // Through this type dEmi and hEmi are those of the cancelled sale; the base type used further
  // down gives the cancellation's own.
  const DadosCupomFiscalCancelamento& cancelado = cupom;
  imprimirCabecalho(cupom.emit, logomarca);
  desenharSeparador();
  imprimirTituloExtrato();
  imprimirTeste();
  desenharSeparador();
  d().selecionarAlinhamento(1);
  d().selecionarNegrito(true);
  imprimirBlocoTexto("DADOS DO CUPOM FISCAL ELETR\xD4NICO CANCELADO\n");
  d().selecionarNegrito(false);
  avancarMeiaLinha();
  imprimirConsumidorCFe(cupom.dest);
  d().selecionarNegrito(true);
  imprimirLinhaRotuloValor("TOTAL", std::string(simboloMoeda) + " " + textoMonetario(cupom.valorDocumento, 2));
  d().selecionarNegrito(false);
  avancarMeiaLinha();
  imprimirNumeroSAT();
  imprimirDataHora(cancelado.dEmi, cancelado.hEmi);
  avancarMeiaLinha();
  imprimirChaveAcesso(cancelado.chCanc);
  // The key and time of the cancelled sale are passed in, as textoQRCode would use the key of the
  // cancellation itself.
  imprimirQRCode(montarQRCode(cancelado.chCanc, cancelado.dEmi, cancelado.hEmi));
  desenharSeparador();
  // The key's barcode leaves the printer centred; the cancellation's own
  // block starts at the left like the cancelled sale's.
  d().selecionarAlinhamento(0);
  d().selecionarNegrito(true);
  imprimirBlocoTexto("DADOS DO CUPOM FISCAL ELETR\xD4NICO DE CANCELAMENTO\n");
  d().selecionarNegrito(false);
  avancarMeiaLinha();
  imprimirNumeroSAT();
  // The same object under its base type. Both types have dEmi and hEmi, and C++ picks the field by
  // the static type, so these are the moment of the cancellation itself; reading them from
  // `cancelado` would print the sale's again.
  const DocumentoFiscal::DadosDocumentoFiscal& proprio = cupom;
  imprimirDataHora(proprio.dEmi, proprio.hEmi);
  avancarMeiaLinha();
  imprimirChaveAcesso(cupom.Id);
  imprimirQRCode(textoQRCode());
  imprimirRodape();
  d().selecionarAlinhamento(0);
  if (!(opcoes & DocumentoFiscal::OPCAO_SEM_CORTE)) d().acionarGuilhotina(9);
}

}  // namespace CFe
}  // namespace Tarvik
