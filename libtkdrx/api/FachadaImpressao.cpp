// The facade's print operations over more than one driver call: marked-up
// text with the column it reached, feeds, cut and drawer, the barcode tags,
// the QR code with text at its right, the header and text files.
#include <cstring>
#include <iostream>

#include "api/Fachada.h"
#include "misc/Misc.h"

namespace TARVIK_DRX {

bool TKDRX::semImpressora() {
  Tarvik::Printer::Driver& d = obterDriver();
  // A job being collected needs no printer.
  if (d.saida() == Tarvik::Printer::Driver::Saida::Trabalho) return false;
  // A port that isn't open fails the status read as well. A port opened by
  // its path (a pseudo-terminal) has no port code, yet it is open.
  const bool semPorta = d.obterCodigoPorta() == 0 && (!d.porta || d.porta->isClosed());
  Tarvik::Printer::Status s;
  return semPorta || !consultarStatus(s);
}

void TKDRX::imprimirTexto(const char* texto, unsigned tamanho) {
  // An ESC @ in a caller's earlier text may have turned wrap off.
  obterDriver().ativarQuebraAutomatica();
  interpretarTagsImpressao(texto, tamanho, [this](const char* t, unsigned n) { enviarTexto(t, n); });
}

void TKDRX::imprimirTexto(const std::string& texto) {
  imprimirTexto(texto.data(), static_cast<unsigned>(texto.size()));
}

void TKDRX::enviarTexto(const char* texto, unsigned tamanho) {
  Tarvik::Printer::Driver& d = obterDriver();
  d.imprimirTexto(std::string(texto, tamanho));
  // The width after the text: a size command inside it counts.
  const int w = d.obterLarguraCaracter();
  for (unsigned i = 0; i < tamanho; ++i) {
    if (texto[i] == '\n')
      coluna = 0;
    else
      coluna += w;
  }
}

void TKDRX::enviarTexto(const std::string& texto) { enviarTexto(texto.data(), static_cast<unsigned>(texto.size())); }

void TKDRX::novaLinhaSeNecessario() {
  if (coluna != 0) avancarLinhas(1);
}

void TKDRX::avancarLinhas(int linhas) {
  obterDriver().avancarLinhas(linhas);
  coluna = 0;
}

void TKDRX::cortarPapel() {
  // Feed, then partial cut.
  obterDriver().acionarGuilhotina(9);
  coluna = 0;
}

void TKDRX::abrirGaveta() { obterDriver().abrirGaveta(0, 300, 500); }

void TKDRX::imprimirCodigoBarras(int tipo, std::string dados) {
  Tarvik::Printer::Driver& d = obterDriver();
  switch (tipo) {
    case 9:
      d.imprimirQRCode(Tarvik::Printer::ConfiguracaoQRCode(1, dados, 2, 0));
      break;
    case 10:
      d.imprimirPDF417(Tarvik::Printer::ConfiguracaoPDF417(dados, 0, 0, 2, 3));
      break;
    case 5:
      if (dados.size() % 2 != 0) {
        std::cerr << "Erro tag '<i2of5>': Requer número par de dígitos." << std::endl;
        return;
      }
      d.imprimirCodigoBarrasTexto(tipo, dados);
      break;
    default:
      d.imprimirCodigoBarrasTexto(tipo, dados);
      break;
  }
  coluna = 0;
}

bool TKDRX::imprimirQRCodeTextoDireita(const char* textoQR, const char* texto) {
  Tarvik::Printer::Driver& d = obterDriver();
  // The symbol first: a page opened for nothing would swallow what follows.
  const Tarvik::Printer::Raster qr = Tarvik::Printer::gerarRasterQRCode(Tarvik::Printer::ConfiguracaoQRCode(
      1, textoQR ? textoQR : "", static_cast<unsigned>(tamanhoModuloQRCode), 0));
  if (qr.vazio()) return false;
  const unsigned margem = qr.largura + 8;
  if (static_cast<uint64_t>(margem) + static_cast<unsigned>(d.obterLarguraCaracter()) > d.obterLarguraImpressao())
    return false;
  d.selecionarImpressaoPaginada();
  d.avancarPapel(8);
  d.imprimirRaster(0, qr, 0);
  d.avancarPapel(8);
  d.ajustarPosicao(0, 5);
  d.selecionarMargemEsquerda(margem);
  if (texto) imprimirTexto(texto, static_cast<unsigned>(strlen(texto)));
  d.realizarImpressaoPaginada();
  d.selecionarMargemEsquerda(0);
  coluna = 0;
  return true;
}

void TKDRX::imprimirCabecalho(const char* texto, const char* arquivoLogo) {
  const std::string textoCabecalho = texto ? std::string(texto) : configuracao.cabecalho;
  const std::string logo = arquivoLogo ? std::string(arquivoLogo) : configuracao.arquivoImagemLogomarca;
  Tarvik::Printer::Driver& d = obterDriver();
  d.selecionarAlinhamento(0);
  d.selecionarImpressaoPaginada();
  {
    // The text runs at the logo's right, from the top of the page; a logo
    // that does not load is left out.
    Tarvik::Printer::Bitmap bmp;
    if (!logo.empty() && bmp.carregar(logo.c_str())) {
      const Tarvik::Printer::Raster r = Tarvik::Printer::converterBitmapRaster(d, bmp, 5, 128);
      d.imprimirRaster(0, r, -1);
      // Back to the top first: the absolute position counts from the paper's
      // edge, so set after the margin it would put the first line on the logo.
      d.ajustarPosicao(0, 0);
      d.selecionarMargemEsquerda(r.largura + static_cast<unsigned>(d.obterLarguraCaracter()));
    }
  }
  {
    struct Marca {
      bool& b;
      bool antes;
      explicit Marca(bool& x) : b(x), antes(x) { b = true; }
      ~Marca() { b = antes; }
    } dentro(imprimindoCabecalho);
    imprimirTexto(textoCabecalho);
  }
  d.realizarImpressaoPaginada();
  d.selecionarMargemEsquerda(0);
  coluna = 0;
  d.selecionarAlinhamento(0);
}

int TKDRX::lerArquivoTexto(const char* arquivo, std::string& texto) {
  if (!arquivo) return -99;
  // Regular files only, without blocking: a FIFO would hang the call under
  // the API lock and a device could fill memory.
  if (!Misc::lerArquivoRegular(arquivo, texto)) return -27;
  return 1;
}

}  // namespace TARVIK_DRX
