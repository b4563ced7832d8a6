// The DRX_ entries that drive the printer directly: paper and drawer, text
// format and print modes, page mode, graphic images, barcodes and QR codes,
// macros, and those accepted without support. No exception leaves an entry.
#include <cstring>

#include "TKDRX.h"
#include "api/Fachada.h"

using TARVIK_DRX::TKDRX;
using Tarvik::Printer::Driver;

namespace {

const int FALHA_INTERNA = 1;
const int SEM_IMPRESSORA = 1;

// An entry without a result: its work on the facade under the API lock.
template <class Corpo>
void semResultado(Corpo&& corpo) noexcept {
  TARVIK_DRX::chamarEntrada(0, 0, [&](TKDRX& f) {
    corpo(f);
    return 0;
  });
}

// An entry whose work is one driver operation.
template <class Corpo>
void noDriver(Corpo&& corpo) noexcept {
  semResultado([&](TKDRX& f) { corpo(f.obterDriver()); });
}

// Print-mode bits: 1 underline, 2 bold, 4 double height, 8 double width.
// The sizes are relative on the driver, so they change only when their bit
// does; underline and bold are set at every call.
void alterarModoImpressao(TKDRX& f, int bits, int operacao) {
  const int novo = operacao == 0 ? (f.modoImpressao | bits) : operacao == 1 ? (f.modoImpressao & ~bits) : bits;
  Driver& d = f.obterDriver();
  d.selecionarSublinhado(novo & 1);
  d.selecionarNegrito((novo >> 1) & 1);
  const int mudou = novo ^ f.modoImpressao;
  if (mudou & 8) {
    if (novo & 8)
      d.ampliarLargura();
    else
      d.reduzirLargura();
  }
  if (mudou & 4) {
    if (novo & 4)
      d.ampliarAltura();
    else
      d.reduzirAltura();
  }
  f.modoImpressao = novo;
}

}  // namespace

// ---- Paper and drawer ----

void DRX_AbrirGavetaDinheiro(void) {
  semResultado([](TKDRX& f) { f.abrirGaveta(); });
}

void DRX_AcionarCortadorPapel(void) {
  semResultado([](TKDRX& f) { f.cortarPapel(); });
}

void DRX_AvancarPapelBobina(unsigned int pontos) {
  semResultado([&](TKDRX& f) {
    f.obterDriver().avancarPapel(pontos);
    f.coluna = 0;
  });
}

// ---- Text format ----

void DRX_DefinirModoImpressaoPadrao(int fonte, int modo) {
  semResultado([&](TKDRX& f) {
    f.fontePadrao = fonte;
    f.modoImpressaoPadrao = modo;
  });
}

void DRX_SelecionarModoImpressaoPadrao(void) {
  semResultado([](TKDRX& f) {
    f.obterDriver().selecionarFonte(f.fontePadrao);
    alterarModoImpressao(f, f.modoImpressaoPadrao, 2);
  });
}

void DRX_AlterarModoImpressao(int bits, int operacao) {
  semResultado([&](TKDRX& f) { alterarModoImpressao(f, bits, operacao); });
}

void DRX_SelecionarFonteCaracteres(int fonte) {
  noDriver([&](Driver& d) { d.selecionarFonte(fonte); });
}

void DRX_SelecionarTamanhoCaracter(int largura, int altura) {
  noDriver([&](Driver& d) { d.selecionarTamanhoCaracter(largura, altura); });
}

void DRX_SelecionarConjuntoDeCaracteres(int codigo) {
  noDriver([&](Driver& d) { d.selecionarConjuntoCaracteres(codigo); });
}

void DRX_SelecionarMargemEsquerda(int pontos) {
  noDriver([&](Driver& d) { d.selecionarMargemEsquerda(static_cast<unsigned>(pontos)); });
}

void DRX_SelecionarLarguraAreaImpressao(int pontos) {
  noDriver([&](Driver& d) { d.definirLarguraPapel(static_cast<unsigned>(pontos)); });
}

void DRX_SelecionarEspacamentoEntreCaracteres(int pontos) {
  noDriver([&](Driver& d) { d.selecionarEspacamentoCaracteres(pontos); });
}

void DRX_SelecionarEspacamentoEntreLinhas(int pontos) {
  noDriver([&](Driver& d) { d.selecionarEspacamentoLinhas(pontos); });
}

void DRX_SelecionarAlinhamento(unsigned int alinhamento) {
  noDriver([&](Driver& d) { d.selecionarAlinhamento(static_cast<int>(alinhamento)); });
}

// Accepted and not printed: the text is not read.
void DRX_ImprimirTexto(const char*) {
  semResultado([](TKDRX&) {});
}

// ---- Page mode ----

void DRX_SelecionarImpressaoPaginada(void) {
  noDriver([](Driver& d) { d.selecionarImpressaoPaginada(); });
}

void DRX_RealizarImpressaoPaginada(void) {
  semResultado([](TKDRX& f) {
    f.obterDriver().realizarImpressaoPaginada();
    f.coluna = 0;
  });
}

void DRX_CancelarImpressaoPaginada(void) {
  noDriver([](Driver& d) { d.cancelarImpressaoPaginada(); });
}

void DRX_DefinirAreaImpressaoModoPaginado(int x, int y, int largura, int altura) {
  noDriver([&](Driver& d) {
    d.definirAreaImpressaoPaginada(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(largura),
                                   static_cast<unsigned>(altura));
  });
}

// Lines are not drawn: accepted, nothing sent.
void DRX_DesenharLinha(int, int, int, int) {
  semResultado([](TKDRX&) {});
}

void DRX_PreencherArea(int x1, int y1, int x2, int y2, int padrao) {
  noDriver([&](Driver& d) { d.preencherAreaComPadrao(x1, y1, x2, y2, padrao); });
}

void DRX_RedefinirUnidadeMovimentacao(int unidade) {
  noDriver([&](Driver& d) { d.redefinirUnidadeMovimentacao(static_cast<unsigned>(unidade), static_cast<unsigned>(unidade)); });
}

void DRX_AjustarPosicaoHorizontalAbsoluta(unsigned int x) {
  noDriver([&](Driver& d) { d.ajustarPosicaoHorizontal(x); });
}

void DRX_AjustarPosicaoVerticalAbsoluta(int y) {
  noDriver([&](Driver& d) { d.ajustarPosicaoVertical(static_cast<unsigned>(y)); });
}

void DRX_DeslocamentoHorizontal(int pontos) {
  noDriver([&](Driver& d) { d.deslocarHorizontal(pontos); });
}

void DRX_DeslocamentoVertical(int pontos) {
  noDriver([&](Driver& d) { d.deslocarVertical(pontos); });
}

// ---- Images ----

int DRX_ImprimirImagemGrafica(int modo, unsigned int largura, int altura, const char* dados) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) {
    if (!dados) return 3;
    // Only what a GS v 0 header can announce: anything else would not print.
    if (modo < 0 || modo > 3 || altura < 0 || altura > 0xFFFF || (static_cast<uint64_t>(largura) + 7) / 8 > 0xFFFF)
      return 10;
    if (f.semImpressora()) return SEM_IMPRESSORA;
    f.obterDriver().imprimirImagemGrafica(modo, largura, static_cast<unsigned>(altura), dados);
    f.coluna = 0;
    return 0;
  });
}

// ---- Barcodes and QR codes ----

void DRX_QRCodeSelecionarModelo(int modelo) {
  noDriver([&](Driver& d) { d.selecionarModeloQRCode(modelo); });
}

void DRX_QRCodeSelecionarNivelCorrecaoErro(int nivel) {
  noDriver([&](Driver& d) { d.selecionarNivelCorrecaoQRCode(nivel); });
}

void DRX_QRCodeSelecionarTamanhoModulo(int tamanho) {
  noDriver([&](Driver& d) { d.selecionarTamanhoModuloQRCode(static_cast<unsigned>(tamanho)); });
}

void DRX_SelecionarAlturaCodigoBarras(int altura) {
  noDriver([&](Driver& d) { d.selecionarAlturaCodigoBarras(altura); });
}

void DRX_SelecionarLarguraCodigoBarras(int largura) {
  noDriver([&](Driver& d) { d.selecionarLarguraCodigoBarras(largura); });
}

int DRX_ImprimirCodigoBarras(unsigned int tipo, const char* dados, int tamanho) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) {
    if (tipo >= 11) return 5;
    if (!dados) return 3;
    if (!*dados) return 4;
    // The barcode command draws neither QR codes nor PDF417.
    if (tipo == 9 || tipo == 10) return 12;
    const size_t n = tamanho == 0 ? strlen(dados) : static_cast<size_t>(tamanho);
    // The command's length is one byte.
    if (tamanho < 0 || n > 255) return 10;
    if (f.semImpressora()) return SEM_IMPRESSORA;
    f.obterDriver().imprimirCodigoBarras(static_cast<int>(tipo), dados, static_cast<int>(n));
    f.coluna = 0;
    return 0;
  });
}

// ---- Macros ----

void DRX_DefinirMacro(void) {
  noDriver([](Driver& d) { d.definirMacro(); });
}

void DRX_GravarMacro(void) {
  noDriver([](Driver& d) { d.gravarMacro(); });
}

void DRX_ExecutarMacro(void) {
  noDriver([](Driver& d) { d.executarMacro(); });
}

// ---- Accepted without support: nothing is sent ----

int DRX_LerMICR(char* buffer, unsigned int tamanho) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA,
                                   [&](TKDRX&) { return buffer && tamanho != 0 ? 12 : 3; });
}

int DRX_CancelarEsperaDeDocumento(void) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [](TKDRX&) { return 0; });
}

int DRX_PreencherCheque(const char* a, const char* b, const char*, const char* d) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX&) { return a && b && d ? 12 : 3; });
}

int DRX_AutenticarDocumento(const char* texto) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX&) { return texto ? 12 : 3; });
}

// These three do nothing and take no lock.
void DRX_ImprimirCabecalhoDocumento(void) {}

void DRX_ImprimirLogomarca(void) {}

void DRX_ImprimirCampo(int, int, const char*) {}
