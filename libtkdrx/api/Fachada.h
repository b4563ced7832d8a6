#pragma once
// The one facade object of the library: the configuration, the API lock and
// the state the exported entries share.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "TKDRX.h"
#include "api/Spooler.h"
#include "config/Parametros.h"
#include "fiscal/ImpressaoDocumento.h"
#include "printer/Driver.h"

namespace TARVIK_DRX {

class TKDRX {
 public:
  // The application's event callback; stored, never called.
  typedef void (*CallbackEventos)(void);

  TKDRX();
  explicit TKDRX(const std::string& nomeArquivoConfiguracao);
  ~TKDRX();
  TKDRX(const TKDRX&) = delete;
  TKDRX& operator=(const TKDRX&) = delete;

  // Copies configuration values into the facade and the fiscal texts.
  void aplicarConfiguracao();
  // Load pass on "CONVERSOR.ini" again, then aplicarConfiguracao.
  void recarregarConfiguracao();

  // DRX_ code to the compatibility KV410_ code.
  static int converterRetornoCompativel(int codigo);

  // Bodies of the configuration entries; the caller holds mutexAPI.
  int lerParametroConfiguracao(const char* secao, const char* chave, char* saida, unsigned int tamanho);
  int alterarParametroConfiguracao(const char* secao, const char* chave, const char* valor);

  // Port write-back: the driver settled on another port than PORTA. Only
  // PORTA is saved (added when the file lacks it); every other key stays as
  // the file has it. False when the file could not be written.
  bool escreverPortaDeVolta(const std::string& nomePorta);

  // The driver, created on first use on PORTA (FachadaDriver.cpp).
  Tarvik::Printer::Driver& obterDriver();
  void selecionarFontePadrao();
  // Status through the library's status cache (100 ms).
  bool consultarStatus(Tarvik::Printer::Status& saida);
  // Bodies of the status and detection entries; the caller holds mutexAPI.
  int atualizarEstadoOperacao(uint8_t* estado, unsigned tamanho);
  int detectarImpressora(InformacoesImpressora* info, unsigned tamanho);

  // ---- Printing (FachadaImpressao.cpp); the caller holds mutexAPI ----

  // True when nothing should be sent: the driver has no port or its status
  // can't be read, and it isn't collecting a print job. An entry that prints
  // and answers a code then answers its "printer not detected".
  bool semImpressora();

  // Marked-up text: plain runs go to enviarTexto, tags act on the driver.
  void imprimirTexto(const char* texto, unsigned tamanho);
  void imprimirTexto(const std::string& texto);
  // Plain text to the driver, advancing coluna by the character width.
  void enviarTexto(const char* texto, unsigned tamanho);
  void enviarTexto(const std::string& texto);
  void novaLinhaSeNecessario();
  void avancarLinhas(int linhas);
  void cortarPapel();
  void abrirGaveta();
  // Type 9 prints a QR code, 10 a PDF417, the rest through the barcode command.
  void imprimirCodigoBarras(int tipo, std::string dados);
  // A QR code with marked-up text at its right, in page mode. False, with
  // nothing sent, when the symbol can't be made or leaves no room for text.
  bool imprimirQRCodeTextoDireita(const char* textoQR, const char* texto);
  // The header text in page mode; null takes the configured one.
  void imprimirCabecalho(const char* texto, const char* arquivoLogo);
  // 1 with the file's content; -99 for no name, -27 when it isn't a readable
  // regular file.
  int lerArquivoTexto(const char* arquivo, std::string& texto);

  // ---- Images and PDF (FachadaImagens.cpp); the caller holds mutexAPI ----

  // A BMP file as a raster: 3 null, 4 empty, 8 not loadable, 10 a scale
  // divisor of 0 or an image too tall for the raster command, 0 printed.
  int imprimirImagemArquivo(const char* arquivo, int opcoes, unsigned escala, int limiar);
  // Each page of a PDF through Ghostscript: 3 null, 4 empty, 8 not a
  // readable regular file, 13 the conversion failed or gave no page, 0.
  int imprimirPDF(const char* arquivo);
  static void recortarLinhasEmBranco(Tarvik::Printer::Raster& raster);
  // Bounds of a Ghostscript run (tests lower them).
  unsigned limitePDFms = 30000;
  size_t limitePDFbytes = 64u * 1024u * 1024u;

  // ---- Fiscal documents (FachadaFiscal.cpp); the caller holds mutexAPI ----

  // 1 NFC-e, 3 CF-e sale, 4 CF-e cancellation, 0 none (null included).
  static int identificarDocumento(const char* texto);
  // The type of the text or, when it is none, of the regular file it names
  // (at most 16 MiB); texto then points into conteudo.
  int carregarDocumento(const char*& texto, std::string& conteudo);
  int imprimirDocumentoFiscal(const char* texto, OpcoesNFCe* bloco, unsigned tamanho, int flags, int reservado);
  int imprimirNFCe(Tarvik::DocumentoFiscal::ParametrosImpressao& parametros, const char* texto, OpcoesNFCe* bloco,
                   unsigned tamanho, int flags, int reservado);
  int imprimirCFe(Tarvik::DocumentoFiscal::ParametrosImpressao& parametros, const char* texto, OpcoesNFCe* bloco,
                  unsigned tamanho, int flags, int reservado);
  // The compatibility road: a document (text or file name) with the first
  // library's arguments, answering a KV410_ code. vias 0 consumer, 1
  // establishment, 2 both; indicador is not read; valorPago may be null.
  int imprimirXML(const char* documento, const char* protocolo, const char* dataHoraAutorizacao, int omitirItens,
                  const char* cIdToken, const char* csc, int vias, int indicador, const char* valorPago);

  // The markup scan (Marcacao.cpp).
  void interpretarTagsImpressao(const char* texto, unsigned int tamanho,
                                std::function<void(const char*, unsigned int)> saida);

  // Fields in the facade's order, so destruction runs spooler, driver,
  // configuration, image. The driver is created by obterDriver() on first
  // use, which calls escreverPortaDeVolta when the port differs.
  // The image KV410_iCarregarBMPMemoria loads and KV410_iImprimirBMPMemoria prints.
  Tarvik::Printer::Raster imagemMemoria;
  ArquivoConfiguracao configuracao;
  std::mutex mutexAPI;  // non-recursive: no entry calls another entry
  int tamanhoModuloQRCode = 0;
  int coluna = 0;
  // Declared after the configuration, so it is destroyed before it.
  std::unique_ptr<Tarvik::Printer::Driver> driver;
  int fonteCondensada = 1;
  int fonteAposCondensada = 4;
  int fonteNormal = 1;
  CallbackEventos callbackEventos = nullptr;
  char firmware[32] = {};
  char nomePorta[256] = {};
  char modelo[32] = {};
  Spooler spooler;
  int modoImpressao = 0;
  int modoImpressaoPadrao = 0;
  int fontePadrao = 1;
  // Set while the header prints, so a header tag inside it can't recurse.
  bool imprimindoCabecalho = false;

 private:
  // Hook for the fiscal layouts: APLICATIVO_CONSULTA into the CF-e footer
  // (definirAplicativoConsulta) and URL_CONSULTA / WS_CONSULTA_QRCODE into the
  // NFC-e texts (definirURLsConsulta), each only when not empty.
  void aplicarTextosFiscais();
};

// The facade built when the library loads; null only when it could not be
// built (then every entry answers its failure code).
TKDRX* fachada();

// The frame of an entry: its body runs on the facade under the API lock and
// no exception gets out. semFachada is the answer when the facade could not
// be built, emFalha when the body throws (out of memory and the like).
template <class Corpo>
int chamarEntrada(int semFachada, int emFalha, Corpo&& corpo) noexcept {
  try {
    TKDRX* f = fachada();
    if (!f) return semFachada;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return corpo(*f);
  } catch (...) {
    return emFalha;
  }
}

}  // namespace TARVIK_DRX
