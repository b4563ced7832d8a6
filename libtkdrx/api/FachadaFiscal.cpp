// The facade's fiscal documents: recognised by content, the print parameters
// from the configuration, then the receipt layout of their type.
#include <cstring>
#include <exception>
#include <iostream>

#include "api/Fachada.h"
#include "fiscal/DANFE.h"
#include "fiscal/ImpressaoCFe.h"
#include "misc/Misc.h"

namespace TARVIK_DRX {

namespace {
const int SEM_IMPRESSORA = 1;
// A fiscal document is a few hundred kilobytes at most.
const size_t kTamanhoMaximoDocumento = 16 * 1024 * 1024;
}  // namespace

// Looks for tags anywhere in the text, without parsing it. The cancellation tag counts only beside
// "<infCFe"; alone it gives 0.
int TKDRX::identificarDocumento(const char* texto) {
  if (!texto) return 0;
  if (std::strstr(texto, "<infNFe")) return 1;
  if (std::strstr(texto, "<infCFe")) return std::strstr(texto, "<CFeCanc") ? 4 : 3;
  return 0;
}

int TKDRX::carregarDocumento(const char*& texto, std::string& conteudo) {
  if (!texto) return 0;
  // The text itself is tried first, so a file is opened only when the argument holds no known tag.
  // On 0 both texto and conteudo are left as they were.
  const int tipo = identificarDocumento(texto);
  if (tipo != 0) return tipo;
  std::string lido;
  if (!Misc::lerArquivoRegular(texto, lido, kTamanhoMaximoDocumento)) return 0;
  const int doArquivo = identificarDocumento(lido.c_str());
  if (doArquivo != 0) {
    // The swap must come before c_str: lido dies at the return, and texto has to point into the
    // caller's string.
    conteudo.swap(lido);
    texto = conteudo.c_str();
  }
  return doArquivo;
}

// Common road of both document types: reload the configuration, recognise the text, set logo, font
// and paper width, then hand over to the layout of the type. Exceptions from any of these steps
// end here as 10, so callers see only codes.
int TKDRX::imprimirDocumentoFiscal(const char* texto, OpcoesNFCe* bloco, unsigned tamanho, int flags,
                                   int reservado) {
  if (!texto || (!bloco && tamanho != 0)) return 3;
  if (!*texto) return 4;
  try {
    // Reloaded for each print, so edits to the file take effect without a restart. It also renews
    // the consultation texts before a layout uses them.
    recarregarConfiguracao();
    const int tipo = identificarDocumento(texto);
    if (tipo == 0) return 8;

    Tarvik::DocumentoFiscal::ParametrosLogomarca logo;
    logo.arquivo = configuracao.arquivoImagemLogomarca;
    logo.colunas = configuracao.colunasTextoCabecalho < 24 ? 24 : configuracao.colunasTextoCabecalho;
    // Brightness 0 gives 15, 7 gives 127 and 15 gives 255. Anything outside 0 to 15 leaves the
    // byte range, as 16 does with 271, and falls back to 128.
    logo.limiar = configuracao.ajusteBrilhoLogomarca * 16 + 15;
    if (logo.limiar < 0 || logo.limiar > 255) logo.limiar = 128;
    logo.tamanho = configuracao.tamanhoLogomarca > 300 ? 0 : configuracao.tamanhoLogomarca;

    Tarvik::Printer::Driver& d = obterDriver();
    Tarvik::DocumentoFiscal::ParametrosImpressao p;
    p.logomarca = logo;
    p.simboloMoeda = configuracao.simboloMoeda.c_str();
    p.opcoes = 0;
    p.fonte = configuracao.fontePadrao - 8;
    p.fonteTitulo = p.fonte;
    p.centralizarTextoCabecalho = configuracao.centralizarTextoCabecalho ? 1 : 0;
    p.centralizarLogomarca = configuracao.centralizarLogomarca ? 1 : 0;
    p.larguraMinimaDescricao =
        tipo == 1 ? configuracao.nfce.larguraMinimaDescricao : configuracao.sat.larguraMinimaDescricao;
    p.driver = &d;
    d.selecionarFonte(p.fonte);
    const unsigned w = static_cast<unsigned>(d.obterLarguraCaracter());
    // Roll width in millimetres less 8, turned into dots by 25.4 mm to the inch. A roll of 80 at
    // resolution 203 gives 72 * 203 / 25.4 = 575.
    const long long largura = static_cast<long long>((configuracao.larguraBobina - 8) * d.resolucao / 25.4);
    // A roll narrower than the 8 mm gives a negative width, which would become huge as unsigned.
    const unsigned L = largura > 0 ? static_cast<unsigned>(largura) : 0u;
    // At least 32 characters of the font selected above must fit: with 12-dot characters the floor
    // is 384, so 575 stands and 319 is raised.
    d.definirLarguraPapel(L > 32 * w ? L : 32 * w);
    if (configuracao.reconhecerPipeComoNovaLinha) p.opcoes |= Tarvik::DocumentoFiscal::OPCAO_PIPE_NOVA_LINHA;
    if (configuracao.verificarCalculosXML) p.opcoes |= Tarvik::DocumentoFiscal::OPCAO_VERIFICAR_CALCULOS;

    // A CF-e may come without a block, but one that is given must name the document's own type.
    if (bloco && tamanho > 4 && bloco->tipo != tipo) return 5;
    int r = tipo == 1 ? imprimirNFCe(p, texto, bloco, tamanho, flags, reservado)
                      : imprimirCFe(p, texto, bloco, tamanho, flags, reservado);
    coluna = 0;
    return r;
  } catch (const std::exception& e) {
    coluna = 0;
    std::cout << e.what() << std::endl;
    return 10;
  }
}

namespace {
// Bytes below 0x20 of a caller's text become blanks, as in document texts.
std::string textoImprimivel(const char* t) {
  std::string r(t ? t : "");
  // Compared as unsigned, or bytes from 0x80 up, negative where char is signed, would be blanked
  // too.
  for (char& c : r)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return r;
}

// Digits with at most one '.' or ',' and at most two decimals.
bool valorPagoValido(const char* t) {
  // "12,50" and "5." pass. "1.234,50" fails at its second separator, "12,505" at its third
  // decimal, and "," for want of a digit.
  bool separador = false, digito = false;
  int decimais = 0;
  for (; *t; ++t) {
    if (*t >= '0' && *t <= '9') {
      digito = true;
      if (separador && ++decimais > 2) return false;
    } else if ((*t == '.' || *t == ',') && !separador) {
      separador = true;
    } else {
      return false;
    }
  }
  return digito;
}

// The token identifier: 1 to 6 decimal digits. Anything else, the CSC given
// in its place above all, would be printed in every QR code.
bool cIdTokenValido(const char* t) {
  const size_t n = std::strlen(t);
  if (n < 1 || n > 6) return false;
  for (size_t i = 0; i < n; ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}
}  // namespace

static_assert(sizeof(void*) != 4 || sizeof(OpcoesNFCe) == 24, "the option block is 24 bytes on 32-bit x86");

// All arguments are checked before the printer is asked and before anything is printed: 3 is a
// missing pointer, 4 an empty date, 2 a malformed value, 5 a wrong type and 10 a bad amount.
int TKDRX::imprimirNFCe(Tarvik::DocumentoFiscal::ParametrosImpressao& parametros, const char* texto,
                        OpcoesNFCe* bloco, unsigned tamanho, int flags, int reservado) {
  (void)reservado;
  if (!bloco) return 3;
  if (bloco->tipo != 1) return 5;
  // The size of this build's block: a shorter one would be read past its end.
  if (tamanho < sizeof(OpcoesNFCe)) return 2;
  Tarvik::DocumentoFiscal::ProtocoloAutorizacao protocolo;
  // The protocol is optional: null or empty leaves protocolo as constructed, and the date is then
  // not looked at.
  if (bloco->protocolo && *bloco->protocolo) {
    if (!bloco->dataHoraAutorizacao) return 3;
    if (!*bloco->dataHoraAutorizacao) return 4;
    // The cuts below reach up to position 18, so 19 characters are needed.
    if (std::strlen(bloco->dataHoraAutorizacao) < 19) return 2;
    const std::string dh = textoImprimivel(bloco->dataHoraAutorizacao);
    protocolo.nProt = textoImprimivel(bloco->protocolo);
    // Picks the digits by position and drops the separators: AAAA-MM-DDTHH:MM:SS becomes AAAAMMDD
    // and HHMMSS.
    protocolo.dataRecebimento = dh.substr(0, 4) + dh.substr(5, 2) + dh.substr(8, 2);
    protocolo.horaRecebimento = dh.substr(11, 2) + dh.substr(14, 2) + dh.substr(17, 2);
  }
  if (!bloco->csc || !bloco->cIdToken) return 3;
  if (std::strlen(bloco->csc) <= 5 || !*bloco->cIdToken) return 2;
  if (!cIdTokenValido(bloco->cIdToken)) return 2;
  Tarvik::NFCe::ParametrosEmissaoDANFE emissao;
  if (bloco->valorPago) {
    if (!valorPagoValido(bloco->valorPago)) return 10;
    std::string v = bloco->valorPago;
    // Both separators are accepted from the caller; "12,50" goes on to Dinheiro as "12.50".
    Misc::substituirTodos(v, ",", ".");
    emissao.valorPago = Tarvik::DocumentoFiscal::Dinheiro(v);
  }
  if (semImpressora()) return SEM_IMPRESSORA;
  emissao.cIdToken = bloco->cIdToken;
  emissao.csc = bloco->csc;
  emissao.omitirItens = flags & 1;
  // Both copies by default, one bit each. Flag 4 leaves 1, flag 2 leaves 2, and the two together
  // leave 0.
  emissao.vias = 3;
  if (flags & 4) emissao.vias &= ~2;
  if (flags & 2) emissao.vias &= ~1;
  emissao.imprimirConsumidor = (flags & 8) ? 1 : 0;
  if (flags & 16) parametros.opcoes |= Tarvik::DocumentoFiscal::OPCAO_SEM_CORTE;
  if (configuracao.nfce.forcarQuebraLinha) parametros.opcoes |= Tarvik::DocumentoFiscal::OPCAO_DUAS_LINHAS;
  if (configuracao.nfce.truncarDescricao) parametros.opcoes |= Tarvik::DocumentoFiscal::OPCAO_TRUNCAR_DESCRICAO;
  Tarvik::NFCe::DANFE danfe(parametros, emissao, protocolo, std::string());
  danfe.imprimirDocumentoXML(texto);
  return 0;
}

// The block and the flags have no effect on a CF-e, so omitted items, chosen copies and the no-cut
// flag apply to the NFC-e alone.
int TKDRX::imprimirCFe(Tarvik::DocumentoFiscal::ParametrosImpressao& parametros, const char* texto,
                       OpcoesNFCe* bloco, unsigned tamanho, int flags, int reservado) {
  (void)bloco;
  (void)tamanho;
  (void)flags;
  (void)reservado;
  if (semImpressora()) return SEM_IMPRESSORA;
  if (configuracao.sat.forcarQuebraLinha) parametros.opcoes |= Tarvik::DocumentoFiscal::OPCAO_DUAS_LINHAS;
  if (configuracao.sat.truncarDescricao) parametros.opcoes |= Tarvik::DocumentoFiscal::OPCAO_TRUNCAR_DESCRICAO;
  // The same tag by which identificarDocumento answers 4, so the receipt agrees with the type;
  // keep the two in step.
  if (std::strstr(texto, "<CFeCanc")) {
    Tarvik::CFe::ImpressaoCFeCanc recibo(parametros);
    recibo.imprimirDocumentoXML(texto);
  } else {
    Tarvik::CFe::ImpressaoCFeSaida recibo(parametros);
    recibo.imprimirDocumentoXML(texto);
  }
  return 0;
}

int TKDRX::imprimirXML(const char* documento, const char* protocolo, const char* dataHoraAutorizacao,
                       int omitirItens, const char* cIdToken, const char* csc, int vias, int indicador,
                       const char* valorPago) {
  (void)indicador;
  if (!documento || !*documento) return -99;
  std::string conteudo;
  const char* texto = documento;
  // From here on texto is used, not documento, which may be only a file name.
  const int tipo = carregarDocumento(texto, conteudo);
  // Comes before the range checks, so an unrecognised document answers 0 even when vias is out of
  // range.
  if (tipo == 0) return 0;
  if (vias < 0 || vias > 2 || omitirItens < 0 || omitirItens > 1) return -99;
  int flags = 0;
  if (omitirItens == 1) flags |= DRX_NFCE_OMITIR_ITENS;
  // Each choice drops the other copy; vias 2 sets neither flag and both are printed.
  if (vias == 0) flags |= DRX_NFCE_SEM_VIA_2;
  if (vias == 1) flags |= DRX_NFCE_SEM_VIA_1;
  if (tipo != 1) return converterRetornoCompativel(imprimirDocumentoFiscal(texto, nullptr, 0, flags, 0));
  // Filled by position: cIdToken comes before csc, and a swap would still compile since both are
  // plain text pointers.
  OpcoesNFCe bloco{1, cIdToken, csc, protocolo, dataHoraAutorizacao, valorPago};
  // Success 0 becomes 1, a bad amount 10 becomes -27, and a missing printer 1 becomes 0.
  return converterRetornoCompativel(imprimirDocumentoFiscal(texto, &bloco, sizeof bloco, flags, 0));
}

}  // namespace TARVIK_DRX
