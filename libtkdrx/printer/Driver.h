#pragma once
// The one interface through which the library drives a printer: an ordered
// table of virtual operations (Resources: 0-71, Driver: 72-117), the state
// every driver carries, the output target with its job buffer, and the
// records and conversions shared with the callers (rasters, QR, PDF417).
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

// Slots 0-71.
class Resources {
 public:
  virtual void cancelarImpressaoPaginada() = 0;                                                    // 0
  virtual void desativarCaracteresUsuario() = 0;                                                   // 1
  virtual void acionarGuilhotina(int flags) = 0;                                                   // 2
  virtual void definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) = 0;  // 3
  virtual void definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) = 0;  // 4
  virtual void desativarStatusAutomatico() = 0;                                                    // 5
  virtual void desabilitarBotoesPainel() = 0;                                                      // 6
  virtual void desativarQuebraAutomatica() = 0;                                                    // 7
  virtual void selecionarNegrito(bool ativo) = 0;                                                  // 8
  virtual void ativarStatusAutomatico() = 0;                                                       // 9
  virtual void habilitarBotoesPainel() = 0;                                                        // 10
  virtual void ativarQuebraAutomatica() = 0;                                                       // 11
  virtual void gravarMacro() = 0;                                                                  // 12
  virtual void executarMacro() = 0;                                                                // 13
  virtual void avancarPapel(unsigned pontos) = 0;                                                  // 14
  virtual void abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) = 0;                 // 15
  virtual void inicializarImpressora() = 0;                                                        // 16
  virtual void realizarImpressaoPaginada() = 0;                                                    // 17
  virtual void imprimirCodigoBarras(int tipo, const char* dados, int tamanho) = 0;                 // 18
  virtual void imprimirImagemNV(int n, int modo) = 0;                                              // 19
  virtual void imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) = 0;  // 20
  virtual bool esperarTerminoImpressao(unsigned timeoutMs) = 0;                                    // 21
  virtual void selecionarReverso(bool ativo) = 0;                                                  // 22
  virtual void selecionarAlinhamento(int alinhamento) = 0;                                         // 23
  virtual void imprimirImagemBits(int tipo, int colunas, const char* dados) = 0;                   // 24
  virtual bool selecionarConjuntoCaracteres(int chave) = 0;                                        // 25
  virtual void selecionarFonte(int fonte) = 0;                                                     // 26
  virtual void selecionarTamanhoCaracter(int largura, int altura) = 0;                             // 27
  virtual void selecionarFonteHRI(int fonte) = 0;                                                  // 28
  virtual void selecionarImpressaoPaginada() = 0;                                                  // 29
  virtual void selecionarPosicaoHRI(int posicao) = 0;                                              // 30
  virtual void selecionarModoPadrao() = 0;                                                         // 31
  virtual void ajustarPosicaoHorizontal(unsigned x) = 0;                                           // 32
  virtual void ajustarPosicaoVertical(unsigned y) = 0;                                             // 33
  virtual void selecionarAlturaCodigoBarras(int altura) = 0;                                       // 34
  virtual void selecionarLarguraCodigoBarras(int largura) = 0;                                     // 35
  virtual void selecionarEspacamentoLinhas(int pontos) = 0;                                        // 36
  virtual void selecionarMargemEsquerda(unsigned pontos) = 0;                                      // 37
  virtual void redefinirUnidadeMovimentacao(unsigned x, unsigned y) = 0;                           // 38
  virtual void selecionarDispositivo(int n) = 0;                                                   // 39
  virtual void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) = 0; // 40
  virtual void definirLarguraAreaImpressao(unsigned largura) = 0;                                  // 41
  virtual void iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) = 0;          // 42
  virtual void deslocarHorizontal(int pontos) = 0;                                                 // 43
  virtual void deslocarVertical(int pontos) = 0;                                                   // 44
  virtual void selecionarEspacamentoCaracteres(int pontos) = 0;                                    // 45
  virtual void ativarCaracteresUsuario() = 0;                                                      // 46
  virtual void selecionarModoInvertido(bool ativo) = 0;                                            // 47
  virtual void definirMacro() = 0;                                                                 // 48
  virtual void selecionarSublinhado(bool ativo) = 0;                                               // 49
  virtual void ajustarPosicao(unsigned x, unsigned y);                                             // 50
  virtual void deslocar(int dx, int dy);                                                           // 51
  virtual bool selecionarEstacaoPapel(int estacao) = 0;                                            // 52
  virtual void reservado53() {}                                                                    // 53
  virtual bool selecionarBobina() { return true; }                                                 // 54
  virtual bool selecionarFolhaSolta() { return false; }                                            // 55
  virtual void ejetarDocumento() {}                                                                // 56
  virtual void prepararBobina() {}                                                                 // 57
  virtual void reservado58() {}                                                                    // 58
  virtual void reservado59() {}                                                                    // 59
  virtual void reservado60() {}                                                                    // 60
  virtual void reservado61() {}                                                                    // 61
  virtual void reservado62() {}                                                                    // 62
  virtual int reservado63() { return 0; }                                                          // 63
  virtual void reservado64() {}                                                                    // 64
  virtual void reservado65() {}                                                                    // 65
  virtual void imprimirQRCode(const ConfiguracaoQRCode& qr) = 0;                                   // 66
  virtual void selecionarModeloQRCode(int modelo) = 0;                                             // 67
  virtual void selecionarTamanhoModuloQRCode(unsigned tamanho) = 0;                                // 68
  virtual void selecionarNivelCorrecaoQRCode(int nivel) = 0;                                       // 69
  virtual void imprimirQRCodeArmazenado() = 0;                                                     // 70
  virtual void armazenarDadosQRCode(const std::string& texto) = 0;                                 // 71

 protected:
  Resources() = default;
  Resources(const Resources&) = default;
  Resources& operator=(const Resources&) = default;
  ~Resources() = default;
};

// Slots 72-117 and the common state.
class Driver : public PrinterID, public Resources, public Specification, public Settings, public Status {
 public:
  enum class Saida { Dispositivo, Trabalho };

  Driver(const Specification& especificacao, const Settings& configuracao);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Defaults of slots 23, 52 and 66-71.
  void selecionarAlinhamento(int alinhamento) override;
  bool selecionarEstacaoPapel(int estacao) override;
  void imprimirQRCode(const ConfiguracaoQRCode& qr) override;
  void selecionarModeloQRCode(int modelo) override;
  void selecionarTamanhoModuloQRCode(unsigned tamanho) override;
  void selecionarNivelCorrecaoQRCode(int nivel) override;
  void imprimirQRCodeArmazenado() override;
  void armazenarDadosQRCode(const std::string& texto) override;

  virtual ~Driver();                                                                     // 72, 73
  virtual void iniciarTrabalhoImpressao();                                               // 74
  virtual void restaurarSaidaDispositivo();                                              // 75
  virtual void limparTrabalhoImpressao();                                                // 76
  virtual std::string obterTrabalhoImpressao();                                          // 77
  virtual bool abrirPorta(const char* nome);                                             // 78
  virtual void imprimirFormatado(const char* formato, ...) __attribute__((format(printf, 2, 3)));  // 79
  virtual void gravarBitmapNV(int n, const Bitmap& bitmap, unsigned flags, unsigned forca);  // 80
  virtual void gravarRasterNV(int n, const Raster& raster);                              // 81
  virtual void imprimirPadraoTeste(unsigned x0, unsigned x1, unsigned linhas);           // 82
  virtual int obterLarguraCaracter();                                                    // 83
  virtual int obterAlturaCaracter();                                                     // 84
  virtual int obterResolucao();                                                          // 85
  virtual int obterAlturaFonte();                                                        // 86
  virtual EspecificacaoFonte obterFonte(int i);                                          // 87
  virtual int obterLarguraFonte();                                                       // 88
  virtual unsigned obterLarguraImpressao();                                              // 89
  virtual bool identificarImpressora(PrinterID& id) = 0;                                 // 90
  virtual bool detectarImpressora();                                                     // 91
  virtual bool atualizarEstado(Status& estado);                                          // 92
  virtual void avancarLinhas(int n);                                                     // 93
  virtual void imprimirBitmap(const Bitmap& bitmap, unsigned flags, int alinhamento, unsigned forca);  // 94
  virtual void imprimirRaster(int modo, const Raster& raster, int alinhamento);          // 95
  virtual void imprimirRasterAlinhado(int modo, unsigned largura, unsigned altura, const char* linhas,
                                      int alinhamento);                                  // 96
  virtual void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao);  // 97
  virtual void ampliarLargura();                                                         // 98
  virtual void reduzirLargura();                                                         // 99
  virtual void ampliarAltura();                                                          // 100
  virtual void reduzirAltura();                                                          // 101
  virtual unsigned definirLarguraPapel(unsigned pontos);                                 // 102
  virtual bool salvarComoImagem(const char* caminho);                                    // 103
  virtual bool iniciarGravacaoImagem(std::ostream* saida);                               // 104
  virtual void finalizarGravacaoImagem();                                                // 105
  virtual bool enviarFluxo(const std::ostringstream& fluxo);                             // 106
  virtual bool enviarDados(const char* dados, unsigned tamanho);                         // 107
  virtual bool enviarComando(const std::string& comando);                                // 108
  virtual bool imprimirTrabalho();                                                       // 109
  virtual void imprimirCodigoBarrasTexto(int tipo, const std::string& dados);            // 110
  virtual void imprimirCodigoBarrasConfigurado(const ConfiguracaoCodigoBarras& cb);      // 111
  virtual Driver& imprimirTexto(const std::string& texto);                               // 112
  virtual Driver& imprimirFluxo(const std::ostringstream& fluxo);                        // 113
  virtual void enviarSaida(const std::string& texto);                                    // 114
  virtual bool lerStatus(Status& estado) = 0;                                            // 115
  virtual UART::PortCode obterCodigoPorta();                                             // 116
  virtual std::string obterNomePorta();                                                  // 117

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
