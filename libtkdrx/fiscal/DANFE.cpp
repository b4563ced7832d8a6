/*
 * Prints the consumer receipt of an NFC-e and composes the text and raster of its consultation QR
 * code. Loading fills nota from a file or a text, lets the caller's protocol stand in when the
 * document has none, and checks the calculations if the option asks for it. Printing then works
 * from nota alone: header, title, items, totals and access key go out in sequence, followed by a
 * paged block that combines the QR code with the consumer and identification texts. An empty
 * protocol number is what puts the receipt in contingency, so the protocol has to be applied
 * before printing.
 */
#include "fiscal/DANFE.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include "fiscal/DadoFormatado.h"
#include "misc/Misc.h"
#include "misc/SHA1.h"
#include "xml/XML.h"

namespace Tarvik {
namespace NFCe {

using DocumentoFiscal::Dinheiro;

namespace {
// Latin-1 bytes. The literal is split after \xF4 because the letters d and e are also hexadecimal
// digits and would be absorbed into the escape.
const char* const kDocumentoIlegivel = "O documento XML n\xE3o p\xF4" "de ser lido.\n";
}

// A successful load already applies the protocol; the call at the end covers an object built
// without a path, and changes nothing once a protocol number is present.
DANFE::DANFE(const DocumentoFiscal::ParametrosImpressao& parametros, const ParametrosEmissaoDANFE& emissao,
             const DocumentoFiscal::ProtocoloAutorizacao& protocolo, const std::string& caminho)
    : ImpressaoDocumento(DocumentoFiscal::modeloNFCe, parametros), ParametrosEmissaoDANFE(emissao),
      protocolo_(protocolo) {
  if (!caminho.empty()) carregarArquivoXML(caminho);
  aplicarProtocolo();
}

// Replaces the whole infProt, not just the number. If the caller's protocol is empty too, the
// document remains in contingency.
void DANFE::aplicarProtocolo() {
  // Applied after each reading: the reader resets the record.
  if (nota.infProt.nProt.empty()) nota.infProt = protocolo_;
}

bool DANFE::carregarArquivoXML(const std::string& caminho) {
  XML::Document documento;
  if (!nota.carregarArquivo(caminho, &documento)) return false;
  aplicarProtocolo();
  // The parsed tree is kept until here because the check needs the XML beside the record read from
  // it.
  verificarCalculos(&documento);
  return true;
}

void DANFE::imprimirDocumentoXML(const char* texto) {
  XML::Document documento;
  if (!nota.carregarTexto(texto, &documento)) throw std::runtime_error(kDocumentoIlegivel);
  aplicarProtocolo();
  verificarCalculos(&documento);
  ImprimirDocumento();
}

void DANFE::verificarCalculos(XML::_Node* arvore) {
  if (opcoes & DocumentoFiscal::OPCAO_VERIFICAR_CALCULOS) DocumentoFiscal::verificarCalculosXML(arvore, nota, nota);
}

// The hash covers the parameters exactly as written, followed by the csc, so changing their order
// or format changes cHashQRCode. The csc enters the hash but not the returned text.
std::string DANFE::textoQRCode() {
  // Drops the three-character prefix of Id: 47 characters leave a key of 44. A shorter Id gives an
  // empty key instead of making substr throw.
  const std::string chave = nota.Id.size() > 3 ? nota.Id.substr(3) : std::string();
  // CNPJ wins over CPF; with neither, cDest stays in the text with an empty value.
  const std::string cDest = !nota.dest.CNPJ.empty() ? nota.dest.CNPJ : nota.dest.CPF;
  // A bare NFe has no protocol: its signature's digest is the same value.
  const std::string& digVal = !nota.infProt.digVal.empty() ? nota.infProt.digVal : nota.Signature.DigestValue;
  std::string p = "chNFe=" + chave;
  p += "&nVersao=100";
  p += "&tpAmb=" + std::to_string(nota.tpAmb);
  p += "&cDest=" + cDest;
  // Sent as hexadecimal, so characters of the date such as ':' or '+' do not reach the query
  // string.
  p += "&dhEmi=" + Misc::paraHexadecimal(nota.dhEmi);
  p += "&vNF=" + nota.valorDocumento.texto();
  p += "&vICMS=" + nota.ICMSTot.vICMS.texto();
  p += "&digVal=" + Misc::paraHexadecimal(digVal);
  p += "&cIdToken=" + cIdToken;
  Misc::SHA1 sha;
  sha.update(p.data(), static_cast<unsigned>(p.size()));
  sha.update(csc.data(), static_cast<unsigned>(csc.size()));
  std::string base = urlsConsultaNFCe().urlQRCode;
  // Adds '?' only to a nonempty address that lacks it; with no address configured the result is
  // the parameters alone.
  if (!base.empty() && base.back() != '?') base += '?';
  return base + p + "&cHashQRCode=" + sha.hexDigest();
}

Printer::ConfiguracaoQRCode DANFE::gerarQRCode(Printer::Raster& saida) {
  const std::string t = textoQRCode();
  if (t.empty()) {
    saida = Printer::Raster();
    return Printer::ConfiguracaoQRCode(1, "", 2, 0);
  }
  Printer::ConfiguracaoQRCode q(1, t, 1, 1);
  saida = Printer::gerarRasterQRCode(q);
  const unsigned modulos = saida.largura;
  // An empty raster would otherwise cause a division by zero below.
  if (modulos != 0) {
    const unsigned lado = pontosMilimetros(22);
    // Rounds up to whole dots per module, so all modules keep the same size and the code is at
    // least 22 mm wide. With 176 dots for 22 mm and 57 modules, (176 + 56) / 57 gives 4, and the
    // side becomes 228 dots.
    const unsigned m = (lado + modulos - 1) / modulos;
    saida.redimensionar(m * modulos, m * modulos);
  }
  q.avanco = static_cast<int>(pontosMilimetros(3));
  return q;
}

void DANFE::imprimirEmitente(const DocumentoFiscal::Emitente& emit) {
  d().selecionarFonte(fonte);
  finalizarLinha();
  imprimirRotuloValor(DocumentoFiscal::CNPJ(emit.CNPJ), 0x02, " ", "CNPJ: ");
  imprimirRotuloValor(emit.xNome, 0x03, " ", "");
  imprimirEndereco(emit.enderEmit);
}

void DANFE::imprimirTotal() {
  d().selecionarNegrito(true);
  imprimirLinhaRotuloValor("Valor a Pagar " + std::string(simboloMoeda), textoMonetario(nota.valorDocumento, 2));
  d().selecionarNegrito(false);
}

Dinheiro DANFE::valorItem(int i) {
  // The limit is the number of stored product values, not the document's item count. Negatives are
  // rejected before the cast, which would turn them into huge indexes.
  if (i < 0 || static_cast<size_t>(i) >= nota.valoresProduto.size()) throw std::invalid_argument("invalid position");
  return nota.valoresProduto[static_cast<size_t>(i)];
}

Dinheiro DANFE::valorTotal() { return nota.valorDocumento; }

// Undoes the subtotal adjustments: a total of 95.00 with a discount of 10.00 and a surcharge of
// 5.00 gives 95 + 10 - 5 = 100.00.
Dinheiro DANFE::valorSubtotal() {
  return Dinheiro(DocumentoFiscal::subtrairSeguro(
      DocumentoFiscal::somarSeguro(nota.valorDocumento.valor(), nota.vDescSubtot.valor()), nota.vAcresSubtot.valor()));
}

// Printed twice in a contingency receipt, by the title and by the identification. Wide and bold
// modes are switched off and the font returned to fonte, since both callers go on printing.
void DANFE::imprimirContingencia() {
  suspenderArea();
  d().selecionarFonte(1);
  d().ampliarLargura();
  imprimirBlocoTexto("EMITIDA EM CONTING\xCANCIA\n");
  d().reduzirLargura();
  d().selecionarFonte(fonte);
  d().selecionarNegrito(true);
  imprimirBlocoTexto("Pendente de autoriza\xE7\xE3o\n");
  d().selecionarNegrito(false);
  retomarArea();
}

void DANFE::imprimirTitulo() {
  desenharSeparador();
  d().selecionarAlinhamento(1);
  if (emContingencia()) {
    imprimirContingencia();
  } else {
    d().selecionarNegrito(false);
    d().selecionarFonte(fonte);
    imprimirRotuloValor("DANFE NFC-e", 0x02);
    imprimirRotuloValor("Documento Auxiliar da Nota", 0x20, " - ", "");
    imprimirRotuloValor("Fiscal de Consumidor Eletr\xF4nica", 0x01, " ", "");
    d().selecionarNegrito(true);
    imprimirRotuloValor("N\xE3o permite aproveitamento", 0x02);
    imprimirRotuloValor("de cr\xE9" "dito de ICMS", 0x01, " ", "");
    d().selecionarNegrito(false);
  }
  d().selecionarAlinhamento(0);
}

void DANFE::imprimirIdentificacao() {
  if (nota.tpAmb == 2) {
    suspenderArea();
    d().selecionarNegrito(true);
    imprimirRotuloValor("EMITIDA EM AMBIENTE DE HOMOLOGA\xC7\xC3O", 0x02);
    imprimirRotuloValor("SEM VALOR FISCAL", 0x21, " - ", "");
    d().selecionarNegrito(false);
    avancarMeiaLinha();
    retomarArea();
  }
  suspenderArea();
  imprimirRotuloValor(nota.numeroDocumento, 0x02, "", "NFC-e n\xBA: ");
  imprimirRotuloValor(nota.serie, 0x03, " ", "S\xE9rie: ");
  imprimirRotuloValor(DocumentoFiscal::Data(nota.dEmi), 0x02, "", "");
  imprimirRotuloValor(DocumentoFiscal::Horario(nota.hEmi), 0x03, " ", "");
  avancarMeiaLinha();
  retomarArea();
  // Without a protocol there is no number or authorization date to show, so the notice takes their
  // place.
  if (emContingencia()) {
    avancarMeiaLinha();
    imprimirContingencia();
    avancarMeiaLinha();
  } else {
    imprimirRotuloValor(nota.infProt.nProt, 0x0B, "", "Protocolo de autoriza\xE7\xE3o: ");
    avancarMeiaLinha();
    imprimirRotuloValor(DocumentoFiscal::Data(nota.infProt.dataRecebimento).formatar() + " " +
                            DocumentoFiscal::Horario(nota.infProt.horaRecebimento).formatar(),
                        0x21, "", "Data de autoriza\xE7\xE3o: ");
  }
}

DANFE::Totais DANFE::calcularTotais() {
  Totais t;
  for (int i = 0; i < nota.quantidadeItens; ++i) {
    const DocumentoFiscal::DadosItem& it = static_cast<const DocumentoFiscal::DadosVenda&>(nota).itens.at(i);
    std::string unidade = it.uCom;
    // The cast to unsigned char is required: toupper is undefined for negative values, which
    // accented Latin-1 letters can be where char is signed.
    for (char& c : unidade) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Quantities have four decimal places. Whole units add their quantity and everything else
    // counts as one item: 3 UN (30000) adds 3, while 2.5 UN or 0.5 KG adds 1.
    if (unidade == "UN" && it.qCom.parteDecimal() == 0)
      t.itens = DocumentoFiscal::somarSeguro(t.itens, it.qCom.valor() / 10000);
    else
      t.itens = DocumentoFiscal::somarSeguro(t.itens, 1LL);
  }
  // The result is dropped on purpose: the call makes an out-of-range subtotal throw now, under the
  // same condition in which imprimirItensTotais prints it.
  if (nota.vDescSubtot.valor() != 0 || nota.vAcresSubtot.valor() != 0) valorSubtotal();
  const int pagamentos = nota.quantidadePagamentos();
  if (pagamentos > 0) {
    const Dinheiro total = nota.totalVenda();
    if (total.valor() < valorPago.valor())
      t.troco = Dinheiro(DocumentoFiscal::subtrairSeguro(valorPago.valor(), total.valor()));
    // The last payment carries the change unless one has cMP 1, in which case the first such
    // payment does.
    t.comTroco = pagamentos - 1;
    for (int i = 0; i < pagamentos; ++i)
      if (nota.pagamentos[static_cast<size_t>(i)].cMP == 1) {
        t.comTroco = i;
        break;
      }
    // Shows the amount handed over instead of the amount due: for a sale of 80.00 with 100.00
    // paid, the change is 20.00 and a payment of 80.00 prints as 100.00.
    t.valorComTroco = Dinheiro(DocumentoFiscal::somarSeguro(
        nota.pagamentos[static_cast<size_t>(t.comTroco)].vMP.valor(), t.troco.valor()));
  }
  return t;
}

void DANFE::imprimirItensTotais() {
  const Totais t = calcularTotais();
  // omitirItens removes only the table; the item count and the totals still print.
  if (!omitirItens) imprimirTabelaItens(nota);
  avancarMeiaLinha();
  imprimirLinhaRotuloValor("Qtde. total de itens", t.itens);
  avancarMeiaLinha();
  const std::string moeda(simboloMoeda);
  if (nota.vDescSubtot.valor() != 0 || nota.vAcresSubtot.valor() != 0) {
    imprimirLinhaRotuloValor("Valor total " + moeda, textoMonetario(valorSubtotal(), 2));
    if (nota.vDescSubtot.valor() != 0)
      imprimirLinhaRotuloValor("Desconto " + moeda, "-" + textoMonetario(nota.vDescSubtot, 2));
    if (nota.vAcresSubtot.valor() != 0)
      imprimirLinhaRotuloValor("Acr\xE9scimo " + moeda, "+" + textoMonetario(nota.vAcresSubtot, 2));
  }
  desenharSeparadorTotal();
  imprimirTotal();
  const int pagamentos = nota.quantidadePagamentos();
  if (pagamentos > 0) {
    imprimirLinhaRotuloValor("FORMA PAGAMENTO", "VALOR PAGO " + moeda);
    for (int i = 0; i < pagamentos; ++i) {
      // A copy, so adding the change alters the printed line and not nota, which can be printed
      // again with the same result.
      DocumentoFiscal::MeioPagamento m = nota.pagamentos[static_cast<size_t>(i)];
      if (i == t.comTroco) m.vMP = t.valorComTroco;
      imprimirPagamento(m);
    }
    imprimirTroco(t.troco);
  }
  desenharSeparador();
}

void DANFE::ImprimirDocumento() {
  // Run only for its exceptions, before anything is printed; imprimirItensTotais calls it again
  // for the values.
  calcularTotais();
  imprimirCabecalho(nota.emit, logomarca);
  imprimirTitulo();
  desenharSeparador();
  imprimirItensTotais();
  if (!nota.infCpl.empty()) {
    d().selecionarAlinhamento(0);
    imprimirRotuloValor(normalizarQuebrasLinha(nota.infCpl), 0x03);
    avancarMeiaLinha();
  }
  const std::string& consulta = urlsConsultaNFCe().urlConsulta;
  if (!consulta.empty()) {
    d().selecionarAlinhamento(1);
    imprimirBlocoTexto("Consulte pela Chave de Acesso em:");
    imprimirRotuloValor(consulta, 0x23, " ", "");
    avancarMeiaLinha();
    d().selecionarAlinhamento(0);
  }
  // Any other length is not the prefix plus a 44-character key, and no key is printed.
  if (nota.Id.size() == 47) ImpressaoDocumento::imprimirChaveAcesso(nota.Id.substr(3));

  Printer::Raster r;
  const Printer::ConfiguracaoQRCode q = gerarQRCode(r);
  // At least 1, because it divides below. The signed 64-bit type lets a code wider than the paper
  // give a negative column count instead of wrapping around.
  const long long cw = std::max(1, d().obterLarguraCaracter());
  const int h = std::max(0, d().obterAlturaCaracter());
  const unsigned avanco = q.avanco > 0 ? static_cast<unsigned>(q.avanco) : 0u;
  // Text columns left beside the code. With 576 usable dots, a 228-dot code, a 24-dot margin and
  // 12-dot characters, (576 - 228 - 24) / 12 = 27, so the text goes alongside; with 384 dots it is
  // 11, and the code follows the text.
  const long long colunasTexto =
      (static_cast<long long>(larguraUtil().first) - r.largura - static_cast<long long>(avanco)) / cw;
  const bool aoLado = colunasTexto > 23;
  d().selecionarImpressaoPaginada();
  if (aoLado) {
    d().avancarPapel(avanco);
    d().imprimirRaster(0, r, 0);
    d().avancarPapel(avanco);
    d().selecionarAlinhamento(0);
    d().ajustarPosicao(0, static_cast<unsigned>(h / 2));
    // Copied to a local so that the callback captures the driver pointer itself rather than this.
    Printer::Driver* drv = driver;
    definirArea(r.largura + avanco, static_cast<unsigned>(h / 2), static_cast<unsigned>(colunasTexto * cw),
                r.largura + 2 * avanco, [drv]() { drv->selecionarAlinhamento(1); });
  } else {
    d().selecionarAlinhamento(1);
    avancarMeiaLinha();
  }
  // Both bases have a member with this name, a flag in one and a method in the other, so each use
  // must be qualified.
  if (ParametrosEmissaoDANFE::imprimirConsumidor) {
    ImpressaoDocumento::imprimirConsumidor(nota.dest, nota.entrega);
    avancarMeiaLinha();
  }
  imprimirIdentificacao();
  if (!aoLado) {
    d().avancarPapel(avanco);
    d().imprimirRaster(0, r, 1);
    d().avancarPapel(avanco);
  }
  d().realizarImpressaoPaginada();
  // Undoes the area set for the side-by-side layout, and only after the paged block has been
  // printed.
  restaurarArea();
  if (!(opcoes & DocumentoFiscal::OPCAO_SEM_CORTE)) d().acionarGuilhotina(9);
}

}  // namespace NFCe
}  // namespace Tarvik
