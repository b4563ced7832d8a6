#pragma once
// The one interface through which the library drives a printer: an ordered
// table of virtual operations (the printer commands of Resources, then the
// Driver's own), the state every driver carries, the output target with its
// job buffer, and the records and conversions shared with the callers
// (rasters, QR, PDF417). The order of the virtual operations is fixed: never
// reorder them or insert one between two others.
#include <cstdarg>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>

#include "printer/Bitmap.h"
#include "uart/UART.h"

namespace Tarvik {
namespace Printer {

class Driver;

struct EspecificacaoFonte {
  const char* nome;
  int largura;
  int altura;
  int reservado;
};

class PrinterID {
 public:
  std::string idModelo;        // GS I 1
  std::string idTipo;          // GS I 2
  std::string idVersao;        // GS I 3
  std::string versaoFirmware;  // GS I A
  std::string nomeFabricante;  // GS I B
  std::string nomeModelo;      // GS I C
};

struct Specification {
  int resolucaoHorizontal;
  int resolucaoVertical;
  int resolucao;
  unsigned larguraImpressao;
  EspecificacaoFonte fontes[16];
};

struct Settings {
  const char* fabricante;
  const char* descricao;
  const char* versao;
  UART::UART* porta;  // owned by the model
  int avancoCorte1;
  int avancoCorte2;
};

// The printer state as one 32-bit word; only the named bits are ever set.
class Status {
 public:
  Status() : sensorGaveta(0), offline(0), tampaAberta(0), avancoPeloBotao(0), livre0(0), erroGuilhotina(0),
             erroIrrecuperavel(0), erroRecuperavel(0), papelPertoDoFim(0), fimDoPapel(0), livre1(0),
             paradaFimPapel(0), erro(0), livre2(0) {}

  uint32_t sensorGaveta : 1;       // DLE EOT 1 bit 2
  uint32_t offline : 1;            // DLE EOT 1 bit 3
  uint32_t tampaAberta : 1;        // DLE EOT 2 bit 2
  uint32_t avancoPeloBotao : 1;    // DLE EOT 2 bit 3
  uint32_t livre0 : 2;
  uint32_t erroGuilhotina : 1;     // DLE EOT 3 bit 3
  uint32_t erroIrrecuperavel : 1;  // DLE EOT 3 bit 5
  uint32_t erroRecuperavel : 1;    // DLE EOT 3 bit 6
  uint32_t papelPertoDoFim : 2;    // DLE EOT 4 bit 2 or 3
  uint32_t fimDoPapel : 2;         // DLE EOT 4 bit 5 or 6
  uint32_t livre1 : 8;
  uint32_t paradaFimPapel : 1;     // DLE EOT 2 bit 5
  uint32_t erro : 1;               // DLE EOT 2 bit 6
  uint32_t livre2 : 9;

  // The replies of DLE EOT 1, 2, 3 and 4, in that order.
  static Status deBytesTempoReal(const unsigned char bytes[4]);
  uint32_t palavra() const;
  bool operator==(const Status& o) const { return palavra() == o.palavra(); }
  bool operator!=(const Status& o) const { return !(*this == o); }
};
static_assert(sizeof(Status) == 4, "Status is one 32-bit word");

// A monochrome image: rows of (largura + 7) / 8 bytes, leftmost dot in the
// most significant bit, a set bit printed black.
struct Raster {
  std::string bytes;
  unsigned largura = 0;
  unsigned altura = 0;

  const char* dados() const { return bytes.data(); }
  unsigned tamanhoBytes() const { return (largura + 7) / 8 * altura; }
  bool vazio() const { return largura == 0 || altura == 0; }
  bool ponto(unsigned x, unsigned y) const;
  void marcar(unsigned x, unsigned y);
  // Nearest-neighbour scaling; height 0 keeps the aspect ratio.
  Raster& redimensionar(unsigned largura, unsigned altura);
};

struct ConfiguracaoQRCode {
  int modelo = 1;  // 0 model 1, 1 model 2
  std::string texto;
  unsigned tamanhoModulo = 2;
  int nivelCorrecao = 0;  // 0 L, 1 M, 2 Q, 3 H
  int avanco = 8;         // dots fed before and after the symbol

  ConfiguracaoQRCode(int modelo_, const std::string& texto_, unsigned tamanhoModulo_, int nivelCorrecao_)
      : modelo(modelo_), texto(texto_), tamanhoModulo(tamanhoModulo_), nivelCorrecao(nivelCorrecao_),
        avanco(static_cast<int>(tamanhoModulo_ * 4)) {}
};

struct ConfiguracaoCodigoBarras {
  int tipo;
  const char* dados;  // not owned
  int tamanho;
  int alinhamento;
  int largura;
  int altura;
  unsigned margemEsquerda;
  int posicaoHRI;
  int fonteHRI;
};

struct ConfiguracaoPDF417 {
  std::string texto;
  int nivelErro;
  int opcoes;
  int escala;
  int alturaLinha;

  ConfiguracaoPDF417(const std::string& texto_, int nivelErro_, int opcoes_, int escala_, int alturaLinha_)
      : texto(texto_), nivelErro(nivelErro_), opcoes(opcoes_), escala(escala_), alturaLinha(alturaLinha_) {}
};

// The printer commands, in their fixed order.
class Resources {
 public:
  virtual void cancelarImpressaoPaginada() = 0;  // drops the page being built (CAN)
  virtual void desativarCaracteresUsuario() = 0;
  virtual void acionarGuilhotina(int flags) = 0;  // flags 4 full cut, 8 partial; 1 and 2 feed a cut distance first
  virtual void definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) = 0;  // stores image n (FS q)
  virtual void definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) = 0;
  virtual void desativarStatusAutomatico() = 0;
  virtual void desabilitarBotoesPainel() = 0;
  virtual void desativarQuebraAutomatica() = 0;
  virtual void selecionarNegrito(bool ativo) = 0;
  virtual void ativarStatusAutomatico() = 0;
  virtual void habilitarBotoesPainel() = 0;
  virtual void ativarQuebraAutomatica() = 0;
  virtual void gravarMacro() = 0;  // closes the macro being defined
  virtual void executarMacro() = 0;  // runs the macro (GS ^)
  virtual void avancarPapel(unsigned pontos) = 0;
  virtual void abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) = 0;
  virtual void inicializarImpressora() = 0;
  virtual void realizarImpressaoPaginada() = 0;  // prints the page built so far (ESC FF)
  virtual void imprimirCodigoBarras(int tipo, const char* dados, int tamanho) = 0;
  virtual void imprimirImagemNV(int n, int modo) = 0;  // prints stored image n (FS p)
  virtual void imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) = 0;  // a raster image (GS v 0)
  virtual bool esperarTerminoImpressao(unsigned timeoutMs) = 0;  // bounded: until what was sent has gone out
  virtual void selecionarReverso(bool ativo) = 0;  // white on black
  virtual void selecionarAlinhamento(int alinhamento) = 0;
  virtual void imprimirImagemBits(int tipo, int colunas, const char* dados) = 0;  // a bit image (ESC *), tipo 4-7
  virtual bool selecionarConjuntoCaracteres(int chave) = 0;  // the code page; false when there is none
  virtual void selecionarFonte(int fonte) = 0;
  virtual void selecionarTamanhoCaracter(int largura, int altura) = 0;
  virtual void selecionarFonteHRI(int fonte) = 0;  // font of the text under a barcode
  virtual void selecionarImpressaoPaginada() = 0;  // enters page mode (ESC L)
  virtual void selecionarPosicaoHRI(int posicao) = 0;  // where the text of a barcode goes
  virtual void selecionarModoPadrao() = 0;  // leaves page mode (ESC S)
  virtual void ajustarPosicaoHorizontal(unsigned x) = 0;  // from the line start (ESC $)
  virtual void ajustarPosicaoVertical(unsigned y) = 0;  // from the page top, page mode (GS $)
  virtual void selecionarAlturaCodigoBarras(int altura) = 0;
  virtual void selecionarLarguraCodigoBarras(int largura) = 0;
  virtual void selecionarEspacamentoLinhas(int pontos) = 0;
  virtual void selecionarMargemEsquerda(unsigned pontos) = 0;
  virtual void redefinirUnidadeMovimentacao(unsigned x, unsigned y) = 0;  // units of positions and spacings (GS P)
  virtual void selecionarDispositivo(int n) = 0;  // ESC =
  virtual void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) = 0;  // page mode area (ESC W)
  virtual void definirLarguraAreaImpressao(unsigned largura) = 0;  // GS W
  virtual void iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) = 0;  // GS v 0 header; the rows follow
  virtual void deslocarHorizontal(int pontos) = 0;  // relative (ESC \)
  virtual void deslocarVertical(int pontos) = 0;  // relative (GS \)
  virtual void selecionarEspacamentoCaracteres(int pontos) = 0;
  virtual void ativarCaracteresUsuario() = 0;
  virtual void selecionarModoInvertido(bool ativo) = 0;  // upside down (ESC {)
  virtual void definirMacro() = 0;  // opens a macro definition, or closes an open one (GS :)
  virtual void selecionarSublinhado(bool ativo) = 0;
  virtual void ajustarPosicao(unsigned x, unsigned y);  // both axes
  virtual void deslocar(int dx, int dy);  // both axes
  virtual bool selecionarEstacaoPapel(int estacao) = 0;
  virtual void reservado53() {}  // unused, keeps the order
  virtual bool selecionarBobina() { return true; }
  virtual bool selecionarFolhaSolta() { return false; }
  virtual void ejetarDocumento() {}
  virtual void prepararBobina() {}
  virtual void reservado58() {}  // unused, keeps the order
  virtual void reservado59() {}  // unused, keeps the order
  virtual void reservado60() {}  // unused, keeps the order
  virtual void reservado61() {}  // unused, keeps the order
  virtual void reservado62() {}  // unused, keeps the order
  virtual int reservado63() { return 0; }  // unused, keeps the order
  virtual void reservado64() {}  // unused, keeps the order
  virtual void reservado65() {}  // unused, keeps the order
  virtual void imprimirQRCode(const ConfiguracaoQRCode& qr) = 0;
  virtual void selecionarModeloQRCode(int modelo) = 0;
  virtual void selecionarTamanhoModuloQRCode(unsigned tamanho) = 0;
  virtual void selecionarNivelCorrecaoQRCode(int nivel) = 0;
  virtual void imprimirQRCodeArmazenado() = 0;  // the symbol of the stored data
  virtual void armazenarDadosQRCode(const std::string& texto) = 0;

 protected:
  Resources() = default;
  Resources(const Resources&) = default;
  Resources& operator=(const Resources&) = default;
  ~Resources() = default;
};

// The driver's own operations (after the printer commands, in their fixed
// order) and the common state.
class Driver : public PrinterID, public Resources, public Specification, public Settings, public Status {
 public:
  enum class Saida { Dispositivo, Trabalho };

  Driver(const Specification& especificacao, const Settings& configuracao);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Defaults of the alignment, the paper station and the QR operations.
  void selecionarAlinhamento(int alinhamento) override;
  bool selecionarEstacaoPapel(int estacao) override;
  void imprimirQRCode(const ConfiguracaoQRCode& qr) override;
  void selecionarModeloQRCode(int modelo) override;
  void selecionarTamanhoModuloQRCode(unsigned tamanho) override;
  void selecionarNivelCorrecaoQRCode(int nivel) override;
  void imprimirQRCodeArmazenado() override;
  void armazenarDadosQRCode(const std::string& texto) override;

  virtual ~Driver();
  virtual void iniciarTrabalhoImpressao();  // output into the job buffer from here on
  virtual void restaurarSaidaDispositivo();  // output to the device again
  virtual void limparTrabalhoImpressao();
  virtual std::string obterTrabalhoImpressao();
  virtual bool abrirPorta(const char* nome);
  virtual void imprimirFormatado(const char* formato, ...) __attribute__((format(printf, 2, 3)));  // printf-style text
  virtual void gravarBitmapNV(int n, const Bitmap& bitmap, unsigned flags, unsigned forca);  // stores a bitmap as image n (flags: converterBitmapRaster)
  virtual void gravarRasterNV(int n, const Raster& raster);
  virtual void imprimirPadraoTeste(unsigned x0, unsigned x1, unsigned linhas);  // a checkerboard from dot x0 to x1
  virtual int obterLarguraCaracter();
  virtual int obterAlturaCaracter();
  virtual int obterResolucao();
  virtual int obterAlturaFonte();
  virtual EspecificacaoFonte obterFonte(int i);
  virtual int obterLarguraFonte();
  virtual unsigned obterLarguraImpressao();
  virtual bool identificarImpressora(PrinterID& id) = 0;  // the GS I answers into id
  virtual bool detectarImpressora();  // identifies the printer into this driver
  virtual bool atualizarEstado(Status& estado);  // reads the status and keeps it here
  virtual void avancarLinhas(int n);
  virtual void imprimirBitmap(const Bitmap& bitmap, unsigned flags, int alinhamento, unsigned forca);  // flags: converterBitmapRaster
  virtual void imprimirRaster(int modo, const Raster& raster, int alinhamento);
  virtual void imprimirRasterAlinhado(int modo, unsigned largura, unsigned altura, const char* linhas,
                                      int alinhamento);
  virtual void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao);  // a rectangle in a 24-row pattern
  virtual void ampliarLargura();  // doubles the character width
  virtual void reduzirLargura();  // halves it
  virtual void ampliarAltura();  // doubles the character height
  virtual void reduzirAltura();  // halves it
  virtual unsigned definirLarguraPapel(unsigned pontos);  // 1 when set, 0 when refused
  virtual bool salvarComoImagem(const char* caminho);  // from here on the raster goes into a 1-bit BMP file, not the printer
  virtual bool iniciarGravacaoImagem(std::ostream* saida);  // the same into a stream
  virtual void finalizarGravacaoImagem();  // ends the image, output to the printer again
  virtual bool enviarFluxo(const std::ostringstream& fluxo);  // raw bytes to the device
  virtual bool enviarDados(const char* dados, unsigned tamanho);  // raw bytes to the device
  virtual bool enviarComando(const std::string& comando);  // raw bytes to the device
  virtual bool imprimirTrabalho();  // sends the job buffer
  virtual void imprimirCodigoBarrasTexto(int tipo, const std::string& dados);
  virtual void imprimirCodigoBarrasConfigurado(const ConfiguracaoCodigoBarras& cb);
  virtual Driver& imprimirTexto(const std::string& texto);
  virtual Driver& imprimirFluxo(const std::ostringstream& fluxo);
  virtual void enviarSaida(const std::string& texto);  // to the device or the job buffer, whichever is selected
  virtual bool lerStatus(Status& estado) = 0;  // DLE EOT 1-4
  virtual UART::PortCode obterCodigoPorta();
  virtual std::string obterNomePorta();

  unsigned obterNumeroColunas();
  void preencherAreaComPadrao(int x1, int y1, int x2, int y2, int indice);
  bool imprimirPDF417(const ConfiguracaoPDF417& pdf);

  Driver& operator<<(const char* texto);
  Driver& operator<<(const std::string& texto);
  Driver& operator<<(char c);
  // Any formatted datum (a value with formatar()) prints in its formatted form.
  template <class T>
  auto operator<<(const T& dado) -> decltype(const_cast<T&>(dado).formatar(), std::declval<Driver&>()) {
    std::ostringstream s(std::ios::out);
    s << const_cast<T&>(dado).formatar();
    return imprimirFluxo(s);
  }

  Saida saida() const { return saida_; }

  // Common state.
  int estacaoPapel = 0;
  int fonte = 4;
  int multiplicadorLargura = 0;
  int multiplicadorAltura = 0;
  unsigned margemEsquerda = 0;
  int alinhamento = 0;
  std::string trabalho;
  ConfiguracaoQRCode qrcode{1, std::string(), 2, 0};

 protected:
  const EspecificacaoFonte& fonteAtual() const;

 private:
  bool procurarEmSerie(UART::PortCode primeira, int quantidade);
  Saida saida_ = Saida::Dispositivo;
};

// The fill patterns of preencherAreaComPadrao: 24 rows of 3 bytes each.
extern const unsigned char kPadroesPreenchimento[5][72];

// Bitmap to raster, on a copy of the bitmap. Flags: 1 threshold only when the
// image is already black and white (with 4), 2 scaled to the printable width,
// 4 threshold at 128 (else dithering with the strength, clamped to 15-256),
// 8 inverted, 0x10 column order (a stored image's layout: W8 columns of H8 / 8
// bytes, top dot in the most significant bit). Wider than the printable
// width: cut there.
Raster converterBitmapRaster(Driver& driver, Bitmap bitmap, unsigned flags, unsigned forca);
// The QR symbol of qr.texto, each module tamanhoModulo dots; empty on failure.
Raster gerarRasterQRCode(const ConfiguracaoQRCode& qr);
// The PDF417 symbol of pdf.texto (every byte, zeros included): each encoder
// row repeated alturaLinha times, then scaled by escala both ways; false when
// it can't be encoded.
bool gerarRasterPDF417(Driver& driver, const ConfiguracaoPDF417& pdf, Raster& saida);

}  // namespace Printer
}  // namespace Tarvik
