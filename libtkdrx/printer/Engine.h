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

// A block desenharBloco draws: rows of (largura + 7) / 8 bytes, LSB = leftmost dot.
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
  // The longest single feed, the most a 16-bit count gives in dots (about
  // 9 m at 180 dpi): a motion unit of an inch made one command feed for days.
  static constexpr unsigned kAvancoMaximo = 65535;
  static constexpr unsigned kPausaOciosaMs = 10;
  static constexpr unsigned kEsperaDrenagemMs = 5;
  static constexpr unsigned kEsperaPadraoMs = 10000;

  // Builds the ring for the device's width. The worker is not started here:
  // the most-derived class starts it once it is whole (startEngine).
  explicit Engine(Driver& dispositivo);
  ~Engine() override;

  // ---- Worker ----
  virtual void runEngine();  // the worker's loop
  bool trabalhadorAtivo() const { return trabalhadorRodando_.load(std::memory_order_acquire); }
  // Bands that could not be written since construction.
  unsigned bandasPerdidas() const { return bandasPerdidas_.load(std::memory_order_acquire); }

  // ---- The engine's own operations (from runEngine on, their order is fixed too) ----
  virtual void definirStatusAutomatico(unsigned mascara);  // the automatic status mask (GS a)
  virtual void imprimirLinha();  // prints the line and feeds (LF)
  virtual void imprimirCodigoBarrasSimples(int tipo, const char* texto);  // a NUL-terminated text as a barcode
  // The text mode word: font in bits 0-2, underline 3, bold 4, reverse 5,
  // width x - 1 in bits 8-11, height x - 1 in 12-15.
  virtual void definirModoTexto(unsigned palavra);
  virtual void definirOpcaoCodigoBarras(unsigned opcao);
  virtual void definirAtributosHRI(unsigned palavra);
  virtual void definirIndicadorCodigoBarras(unsigned indicador);
  virtual void aplicarConfiguracao(const PrintSettings& valores);  // replaces the live settings as a whole
  virtual void interpretarComandos(const unsigned char* dados, unsigned tamanho);  // ESC/POS into the parser
  virtual void desenharBloco(const Bloco& bloco);  // ORs a block into the ring
  // The line into the ring; false when it had no room and the line was dropped.
  virtual bool renderizarLinha();
  virtual void reiniciarLinha();  // empties the line
  virtual void iniciarImagemBits(unsigned tipo, unsigned largura, unsigned altura);  // starts collecting an image block

  // ---- Driver operations ----
  void cancelarImpressaoPaginada() override;
  void desativarCaracteresUsuario() override;
  void acionarGuilhotina(int flags) override;
  void definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) override;
  void definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) override;
  void desativarStatusAutomatico() override;
  void desabilitarBotoesPainel() override;
  void desativarQuebraAutomatica() override;
  void selecionarNegrito(bool ativo) override;
  void ativarStatusAutomatico() override;
  void habilitarBotoesPainel() override;
  void ativarQuebraAutomatica() override;
  void gravarMacro() override;
  void executarMacro() override;
  void avancarPapel(unsigned pontos) override;
  void abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) override;
  void inicializarImpressora() override;
  void realizarImpressaoPaginada() override;
  void imprimirCodigoBarras(int tipo, const char* dados, int tamanho) override;
  void imprimirImagemNV(int n, int modo) override;
  void imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) override;
  bool esperarTerminoImpressao(unsigned timeoutMs) override;
  void selecionarReverso(bool ativo) override;
  void selecionarAlinhamento(int alinhamento) override;
  void imprimirImagemBits(int tipo, int colunas, const char* dados) override;
  bool selecionarConjuntoCaracteres(int numero) override;
  void selecionarFonte(int fonte) override;
  void selecionarTamanhoCaracter(int largura, int altura) override;
  void selecionarFonteHRI(int fonte) override;
  void selecionarImpressaoPaginada() override;
  void selecionarPosicaoHRI(int posicao) override;
  void selecionarModoPadrao() override;
  void ajustarPosicaoHorizontal(unsigned x) override;
  void ajustarPosicaoVertical(unsigned y) override;
  void selecionarAlturaCodigoBarras(int altura) override;
  void selecionarLarguraCodigoBarras(int largura) override;
  void selecionarEspacamentoLinhas(int unidades) override;
  void selecionarMargemEsquerda(unsigned unidades) override;
  void redefinirUnidadeMovimentacao(unsigned x, unsigned y) override;
  void selecionarDispositivo(int n) override;
  void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) override;
  void definirLarguraAreaImpressao(unsigned unidades) override;
  void iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) override;
  void deslocarHorizontal(int unidades) override;
  void deslocarVertical(int unidades) override;
  void selecionarEspacamentoCaracteres(int unidades) override;
  void ativarCaracteresUsuario() override;
  void selecionarModoInvertido(bool ativo) override;
  void definirMacro() override;
  void selecionarSublinhado(bool ativo) override;
  bool identificarImpressora(PrinterID& id) override;
  void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao) override;
  unsigned definirLarguraPapel(unsigned pontos) override;
  bool salvarComoImagem(const char* caminho) override;
  bool iniciarGravacaoImagem(std::ostream* saida) override;
  void finalizarGravacaoImagem() override;
  Driver& imprimirTexto(const std::string& texto) override;
  bool lerStatus(Status& estado) override;
  UART::PortCode obterCodigoPorta() override;
  std::string obterNomePorta() override;

  Driver& operator<<(int valor);
  using Driver::operator<<;

  // A printable byte (bit 15: a raw glyph index) into the current line.
  virtual void imprimirCaractere(int c);

 protected:
  // Starts the worker; the most-derived class calls it once it is whole.
  void startEngine();
  // Under mutexLargura: drain, stop and join the worker, free the ring. The
  // most-derived class calls it first thing in its destructor.
  void encerrar();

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

  // ---- Ring and worker ----
  void stopEngine();
  bool filaVazia() const;
  // Room for n more lines; with esperar, waits while the worker makes
  // progress (false when it can't fit, the worker stopped or stalled).
  bool aguardarEspacoLivre(unsigned linhas, bool esperar);
  // Drain (bounded), stop the worker, free the ring.
  void liberarRaster();
  // The device output routine (one band per call) and the image-file one.
  void enviarRasterDispositivo(unsigned linhas);
  void gravarRasterArquivo(unsigned linhas);
  void inicializarConfiguracao();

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
