#pragma once
// The software printer: it reads ESC/POS back, draws it into a 1-bit raster
// ring, and a worker thread streams the finished lines to the real printer as
// GS v 0 bands. The callers' thread is the only writer of the ring and the
// worker its only reader.
#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "printer/Driver.h"
#include "printer/EngineFontes.h"

namespace Tarvik {
namespace Printer {

// A value shared with the worker: stores release, loads acquire, and it still
// copies like a plain value (the settings are copied as a whole).
template <class T>
class Compartilhado {
 public:
  Compartilhado(T v = T()) : v_(v) {}
  Compartilhado(const Compartilhado& o) : v_(o.load()) {}
  Compartilhado& operator=(const Compartilhado& o) {
    store(o.load());
    return *this;
  }
  Compartilhado& operator=(T v) {
    store(v);
    return *this;
  }
  operator T() const { return load(); }
  T load() const { return v_.load(std::memory_order_acquire); }
  void store(T v) { v_.store(v, std::memory_order_release); }

 private:
  std::atomic<T> v_;
};

struct OpcoesCodigoBarras {
  uint8_t largura = 2;
  uint8_t livre0 = 0;
  uint16_t altura = 80;
  uint8_t opcao = 1;
  uint8_t posicaoHRI = 2;
  uint8_t indicador = 0;
  uint8_t livre1 = 0;
};
static_assert(sizeof(OpcoesCodigoBarras) == 8, "barcode options are 8 bytes");

// The live print settings, in their fixed order.
struct PrintSettings {
  unsigned espacamentoLinhas = 0;
  unsigned espacamentoCaracteres = 0;
  unsigned margemEsquerda = 0;
  unsigned limiteDireito = 0;
  unsigned unidadeHorizontal = 0;
  unsigned unidadeVertical = 0;
  unsigned reservadoConfiguracao = 0;
  Compartilhado<int> modoPagina{0};  // read by the worker
  unsigned reservadoPagina = 10;
  uint8_t caracteresUsuario = 0;
  uint8_t quebraAutomatica = 0;
  int alinhamento = 0;
  unsigned modoTexto = 0;
  OpcoesCodigoBarras opcoesCodigoBarras;
  unsigned atributosHRI = 1;
  const PaginaCodigo* paginaCodigo = nullptr;
};

// The power-on defaults.
struct NonVolatilData {
  unsigned mascaraStatusPadrao = 0x00FFFFFF;
  PrintSettings configuracaoPadrao;
};

// Slot 127's block: rows of (largura + 7) / 8 bytes, LSB = leftmost dot.
struct Bloco {
  unsigned largura = 0;
  unsigned linhas = 0;
  uint8_t ampliacao = 0;  // low nibble width x - 1, high nibble height x - 1
  const uint8_t* dados = nullptr;
  unsigned posicao = 0;   // ring bit position of the top-left dot
};

// Entry b is b with its bit order reversed.
const uint8_t* tabelaInversaoBits();

// The text line algorithms (printer/LinhaTexto.h), written over the engine's
// line state and ring.
namespace Texto {
template <class E>
void adicionarCaractere(E& e, int c);
template <class E>
void inverterFaixa(E& e, unsigned p, unsigned pontos);
template <class E, class BlocoT>
bool renderizarLinha(E& e);
template <class E>
void reiniciarLinha(E& e);
}  // namespace Texto

class Engine : public Driver, public NonVolatilData, public PrintSettings {
 public:
  static constexpr unsigned kLinhasBanda = 512;
  static constexpr unsigned kPolegadasAnel = 40;
  static constexpr unsigned kOciosoMs = 2;
  static constexpr unsigned kPausaOciosaMs = 10;
  static constexpr unsigned kEsperaDrenagemMs = 5;
  static constexpr unsigned kEsperaPadraoMs = 10000;

  // Builds the ring for the device's width. The worker is not started here:
  // the most-derived class starts it once it is whole (startEngine).
  explicit Engine(Driver& dispositivo);
  ~Engine() override;

  // ---- Ring, worker and output ----
  void startEngine();
  void stopEngine();
  virtual void runEngine();  // 130
  bool filaVazia() const;
  // Room for n more lines; with esperar, waits while the worker makes
  // progress (false when it can't fit, the worker stopped or stalled).
  bool aguardarEspacoLivre(unsigned linhas, bool esperar);
  // Drain (bounded), stop the worker, free the ring.
  void liberarRaster();
  // Under mutexLargura: drain, stop and join the worker, free the ring. The
  // most-derived class calls it first thing in its destructor.
  void encerrar();
  // The device output routine (one band per call) and the image-file one.
  void enviarRasterDispositivo(unsigned linhas);
  void gravarRasterArquivo(unsigned linhas);
  bool trabalhadorAtivo() const { return trabalhadorRodando_.load(std::memory_order_acquire); }
  // Bands that could not be written since construction.
  unsigned bandasPerdidas() const { return bandasPerdidas_.load(std::memory_order_acquire); }

  // ---- Engine slots 118-131 ----
  virtual void definirStatusAutomatico(unsigned mascara);                      // 118
  virtual void imprimirLinha();                                                // 119
  virtual void imprimirCodigoBarrasSimples(int tipo, const char* texto);      // 120
  virtual void definirModoTexto(unsigned palavra);                             // 121
  virtual void definirOpcaoCodigoBarras(unsigned opcao);                       // 122
  virtual void definirAtributosHRI(unsigned palavra);                          // 123
  virtual void definirIndicadorCodigoBarras(unsigned indicador);               // 124
  virtual void aplicarConfiguracao(const PrintSettings& valores);              // 125
  virtual void interpretarComandos(const unsigned char* dados, unsigned tamanho);  // 126
  virtual void desenharBloco(const Bloco& bloco);                              // 127
  virtual bool renderizarLinha();                                              // 128
  virtual void reiniciarLinha();                                               // 129
  virtual void iniciarImagemBits(unsigned tipo, unsigned largura, unsigned altura);  // 131

  void inicializarConfiguracao();

  // ---- Driver slots ----
  void cancelarImpressaoPaginada() override;                                                   // 0
  void desativarCaracteresUsuario() override;                                                  // 1
  void acionarGuilhotina(int flags) override;                                                  // 2
  void definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) override;  // 3
  void definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) override;  // 4
  void desativarStatusAutomatico() override;                                                   // 5
  void desabilitarBotoesPainel() override;                                                     // 6
  void desativarQuebraAutomatica() override;                                                   // 7
  void selecionarNegrito(bool ativo) override;                                                 // 8
  void ativarStatusAutomatico() override;                                                      // 9
  void habilitarBotoesPainel() override;                                                       // 10
  void ativarQuebraAutomatica() override;                                                      // 11
  void gravarMacro() override;                                                                 // 12
  void executarMacro() override;                                                               // 13
  void avancarPapel(unsigned pontos) override;                                                 // 14
  void abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) override;                // 15
  void inicializarImpressora() override;                                                       // 16
  void realizarImpressaoPaginada() override;                                                   // 17
  void imprimirCodigoBarras(int tipo, const char* dados, int tamanho) override;                // 18
  void imprimirImagemNV(int n, int modo) override;                                             // 19
  void imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) override;  // 20
  bool esperarTerminoImpressao(unsigned timeoutMs) override;                                   // 21
  void selecionarReverso(bool ativo) override;                                                 // 22
  void selecionarAlinhamento(int alinhamento) override;                                        // 23
  void imprimirImagemBits(int tipo, int colunas, const char* dados) override;                  // 24
  bool selecionarConjuntoCaracteres(int numero) override;                                      // 25
  void selecionarFonte(int fonte) override;                                                    // 26
  void selecionarTamanhoCaracter(int largura, int altura) override;                            // 27
  void selecionarFonteHRI(int fonte) override;                                                 // 28
  void selecionarImpressaoPaginada() override;                                                 // 29
  void selecionarPosicaoHRI(int posicao) override;                                             // 30
  void selecionarModoPadrao() override;                                                        // 31
  void ajustarPosicaoHorizontal(unsigned x) override;                                          // 32
  void ajustarPosicaoVertical(unsigned y) override;                                            // 33
  void selecionarAlturaCodigoBarras(int altura) override;                                      // 34
  void selecionarLarguraCodigoBarras(int largura) override;                                    // 35
  void selecionarEspacamentoLinhas(int unidades) override;                                     // 36
  void selecionarMargemEsquerda(unsigned unidades) override;                                   // 37
  void redefinirUnidadeMovimentacao(unsigned x, unsigned y) override;                          // 38
  void selecionarDispositivo(int n) override;                                                  // 39
  void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) override;  // 40
  void definirLarguraAreaImpressao(unsigned unidades) override;                                // 41
  void iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) override;         // 42
  void deslocarHorizontal(int unidades) override;                                              // 43
  void deslocarVertical(int unidades) override;                                                // 44
  void selecionarEspacamentoCaracteres(int unidades) override;                                 // 45
  void ativarCaracteresUsuario() override;                                                     // 46
  void selecionarModoInvertido(bool ativo) override;                                           // 47
  void definirMacro() override;                                                                // 48
  void selecionarSublinhado(bool ativo) override;                                              // 49
  bool identificarImpressora(PrinterID& id) override;                                          // 90
  void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao) override;    // 97
  unsigned definirLarguraPapel(unsigned pontos) override;                                      // 102
  bool salvarComoImagem(const char* caminho) override;                                         // 103
  bool iniciarGravacaoImagem(std::ostream* saida) override;                                    // 104
  void finalizarGravacaoImagem() override;                                                     // 105
  Driver& imprimirTexto(const std::string& texto) override;                                    // 112
  bool lerStatus(Status& estado) override;                                                     // 115
  UART::PortCode obterCodigoPorta() override;                                                  // 116
  std::string obterNomePorta() override;                                                       // 117

  Driver& operator<<(int valor);
  using Driver::operator<<;

  // A printable byte (bit 15: a raw glyph index) into the current line.
  virtual void imprimirCaractere(int c);

 protected:
  unsigned larguraLinha() const { return larguraImpressao; }
  unsigned linhasAnel() const { return capacidade / larguraImpressao; }
  unsigned inicioLinhaAtual() const;
  unsigned pontosHorizontais(unsigned unidades) const;
  unsigned pontosVerticais(unsigned unidades) const;
  DescritorFonte& fonteTexto() const { return fonteEmbutida(modoTexto & 7); }
  // Allocates a zeroed ring for width w; the worker must be stopped.
  void alocarRaster(unsigned w);
  // OR of an LSB-first row of `pontos` dots into ring line `linhaAnel` from `coluna`, clipped at the line's end.
  void orLinha(unsigned linhaAnel, unsigned coluna, const uint8_t* linhaBits, unsigned pontos);
  void limparLinhas(unsigned primeira, unsigned quantidade);
  void executarEntrada(unsigned indice);

 private:
  // The barcode drawer and the text line algorithms work on the line and the
  // ring; tests read the state through their one accessor
  // (tests/support/EngineTestAccess.h).
  friend class RasterizadorCodigoBarras;
  template <class E>
  friend void Texto::adicionarCaractere(E& e, int c);
  template <class E>
  friend void Texto::inverterFaixa(E& e, unsigned p, unsigned pontos);
  template <class E, class BlocoT>
  friend bool Texto::renderizarLinha(E& e);
  template <class E>
  friend void Texto::reiniciarLinha(E& e);
  friend struct EngineTestAccess;

  // ---- Parser states (one handler per byte) ----
  void processarCaractere(int c);
  void processarComando(int c);
  void definirEstadoParser(void (Engine::*manipulador)(int), unsigned contagem);
  void gravarByteMacro(int c);
  void coletarDadosCodigoBarras(int c);
  void iniciarComandoQRCode(unsigned tamanho);
  void coletarComandoQRCode(int c);
  void coletarImagemNV(int c);
  void coletarImagemBits(int c);
  void iniciarCaracteresUsuario(unsigned bytesPorColuna, unsigned primeiro, unsigned ultimo);
  void coletarCaracteresUsuario(int c);
  void descartarByte(int c);

  // ---- State ----
  std::vector<uint8_t> raster;         // the ring, capacidade / 8 bytes
  Compartilhado<unsigned> capacidade;  // ring size in bit positions
  Compartilhado<unsigned> posEscrita;
  Compartilhado<unsigned> posLeitura;
  Compartilhado<unsigned> inicioPagina;
  Compartilhado<unsigned> fimPagina;
  unsigned mascaraStatus = 0;
  Status estadoImpressora;
  Driver* dispositivo;  // not owned
  const char* versao = "01.00.00";
  enum class Rotina { Dispositivo, Arquivo };
  Compartilhado<Rotina> saida{Rotina::Dispositivo};  // the output routine
  bool ociosa = true;  // worker only
  unsigned pausaOciosa = kPausaOciosaMs;
  Compartilhado<bool> parar{true};
  std::thread trabalhador;
  std::mutex mutexLargura;
  std::ofstream arquivoImagem;
  std::ostream* destinoImagem = nullptr;
  unsigned linhasImagem = 0;

  // Line state (text, images and bit bands raise the line height).
  struct RegistroGlifo {
    unsigned modo;
    unsigned avanco;
    unsigned altura;
    unsigned linhaBase;
    unsigned posicao;
    const Glifo* glifo;
    unsigned fonte;
    unsigned espacamento;
  };
  static constexpr unsigned kMaxGlifosLinha = 120;
  struct EstadoLinha {
    RegistroGlifo glifos[kMaxGlifosLinha];
    unsigned quantidade = 0;
    unsigned menorColuna = 0;
    unsigned maiorColuna = 0;
    unsigned maiorAltura = 0;
    unsigned maiorLinhaBase = 0;
    unsigned indiceAlinhamento = 0;
    bool transbordou = false;
  } linha;

  // Parser.
  void (Engine::*manipulador)(int) = &Engine::processarCaractere;
  uint8_t comando[43] = {};
  unsigned bytesComando = 0;
  struct {
    int tipo = 0;
    unsigned esperado = 0;
    unsigned recebidos = 0;
    std::string dados;
  } codigoBarras;
  struct {
    std::string dados;
    unsigned esperado = 0;
  } comandoQR;
  struct {
    bool aberta = false;
    unsigned restantes = 0;
    std::string gravacao;
    bool executando = false;
  } macro;
  uint64_t descartar_ = 0;  // payload bytes of a refused command still to skip

  // Image block being collected.
  struct {
    unsigned largura = 0;
    unsigned altura = 0;
    unsigned ampliacaoX = 1;
    unsigned ampliacaoY = 1;
    bool colunas = false;
    unsigned inicio = 0;
    unsigned total = 0;
    unsigned recebidos = 0;
    unsigned porPedaco = 0;
    std::vector<uint8_t> pedaco;
  } imagem;

  struct ImagemNV {
    unsigned largura = 0;
    unsigned altura = 0;
    std::string bitmap;
    unsigned total = 0;
    unsigned recebidos = 0;
  } imagensNV[8];
  int imagemNVAtual = -1;

  // User characters being collected.
  struct {
    unsigned bytesPorColuna = 0;
    unsigned codigo = 0;
    unsigned ultimo = 0;
    unsigned porCaractere = 0;
    unsigned recebidos = 0;
    uint8_t dados[48] = {};
  } usuario;

  std::atomic<bool> trabalhadorRodando_{false};
  std::atomic<unsigned> bandasPerdidas_{0};
  std::atomic<unsigned> bandasInformadas_{0};  // lost bands already reported by a wait
  Compartilhado<unsigned> larguraAnel_{0};     // the width, for waits on other threads
  std::vector<uint8_t> banda_;  // worker only
};

}  // namespace Printer
}  // namespace Tarvik
