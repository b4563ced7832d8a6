// The engine's ring, worker thread and output, its settings and the
// operations it forwards to the device.
#include "printer/Engine.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "misc/Misc.h"

namespace Tarvik {
namespace Printer {

namespace {

// Reverses the bit order of each byte: bit i of b lands on bit 7 - i. For b = 0x06, bits 1 and 2
// become 0x40 and 0x20, so t[6] = 0x60.
struct TabelaInversao {
  uint8_t t[256];
  TabelaInversao() {
    for (int b = 0; b < 256; ++b) {
      int r = 0;
      for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= 0x80 >> i;
      t[b] = static_cast<uint8_t>(r);
    }
  }
};

}  // namespace

const uint8_t* tabelaInversaoBits() {
  // A function-local static is built once, on the first call, and C++ makes that safe when the
  // worker and a caller's thread arrive together.
  static const TabelaInversao tabela;
  return tabela.t;
}

// The device is only pointed to, so it must outlive the engine. The ring comes before the settings
// because inicializarConfiguracao copies the width that alocarRaster sets. Virtual calls made from
// here reach Engine's own versions, not those of a derived class.
Engine::Engine(Driver& d)
    : Driver(static_cast<const Specification&>(d), static_cast<const Settings&>(d)), NonVolatilData(), PrintSettings(),
      dispositivo(&d) {
  // Rounds up to whole bytes, so that every ring line starts on a byte: 510 dots become 512.
  alocarRaster((d.larguraImpressao + 7) / 8 * 8);
  inicializarConfiguracao();
  for (EspecificacaoFonte& f : fontes) f = EspecificacaoFonte{nullptr, 0, 0, 0};
  for (unsigned i = 0; i < 6; ++i) {
    const DescritorFonte& f = fonteEmbutida(i);
    fontes[i] = EspecificacaoFonte{reinterpret_cast<const char*>(f.bitmap), static_cast<int>(f.largura),
                                   static_cast<int>(f.altura), static_cast<int>(f.linhaBase)};
  }
}

Engine::~Engine() { encerrar(); }

// A second call is harmless: with the worker gone the wait returns at once, stopEngine does
// nothing and the ring is already empty. ~Engine relies on this when a derived destructor has
// called it first.
void Engine::encerrar() {
  std::lock_guard<std::mutex> g(mutexLargura);
  liberarRaster();
}

// ---- Ring ----

void Engine::alocarRaster(unsigned w) {
  larguraImpressao = w;
  larguraAnel_ = w;
  PrintSettings::limiteDireito = w;
  posEscrita = 0;
  posLeitura = 0;
  inicioPagina = 0;
  fimPagina = 0;
  // Counted in bits, and a whole number of lines: at 180 dpi and 512 dots, 180 * 40 = 7200 lines,
  // or 3,686,400 bits. Code that wraps by line depends on this being a multiple of the width.
  capacidade = static_cast<unsigned>(dispositivo->resolucao) * w * kPolegadasAnel;
  // Drawing ORs bytes with wrap, never words past the end: the ring's own
  // bytes are enough.
  raster.assign(capacidade / 8, 0);
}

unsigned Engine::inicioLinhaAtual() const {
  const unsigned p = posEscrita, w = larguraImpressao;
  // Ring positions count bits, so the remainder is the column: 1300 with a width of 512 is column
  // 276 of the line starting at 1024.
  return p - p % w;
}

void Engine::limparLinhas(unsigned primeira, unsigned quantidade) {
  const unsigned L = linhasAnel(), porLinha = larguraImpressao / 8;
  // The bound on L keeps a quantity larger than the ring from clearing the same lines twice; the
  // modulo wraps past the last line.
  for (unsigned i = 0; i < quantidade && i < L; ++i)
    memset(raster.data() + static_cast<size_t>((primeira + i) % L) * porLinha, 0, porLinha);
}

unsigned Engine::pontosHorizontais(unsigned u) const {
  // A unit of 0 means one dot per unit. Otherwise the unit is a fraction of an inch: 10 units of
  // 1/60 at 180 dpi give 10 * 180 / 60 = 30 dots.
  const unsigned unidade = unidadeHorizontal ? unidadeHorizontal : static_cast<unsigned>(resolucaoHorizontal);
  if (unidade == 0) return u;
  // The product is taken in 64 bits and clamped afterwards, so a huge count saturates instead of
  // wrapping to a small one. Fractions are cut off.
  const uint64_t v = static_cast<uint64_t>(u) * static_cast<unsigned>(resolucaoHorizontal) / unidade;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(v);
}

// Same rule as pontosHorizontais, with the vertical unit and resolution: 5 units of 1/360 at 180
// dpi are 2.5 dots and give 2.
unsigned Engine::pontosVerticais(unsigned u) const {
  const unsigned unidade = unidadeVertical ? unidadeVertical : static_cast<unsigned>(resolucaoVertical);
  if (unidade == 0) return u;
  const uint64_t v = static_cast<uint64_t>(u) * static_cast<unsigned>(resolucaoVertical) / unidade;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(v);
}

// ---- Worker ----

void Engine::startEngine() {
  if (trabalhador.joinable()) return;
  // Both flags are set before the thread exists: with parar still true the loop would end at once,
  // and with the running flag unset filaVazia would call a full ring empty.
  parar = false;
  trabalhadorRodando_.store(true, std::memory_order_release);
  trabalhador = std::thread([this] { runEngine(); });
}

// Does not drain: the worker finishes the call it is in and leaves, and unsent lines stay in the
// ring. After the join the caller may change what the worker uses without a race.
void Engine::stopEngine() {
  if (!trabalhador.joinable()) return;
  parar = true;
  trabalhador.join();
  trabalhadorRodando_.store(false, std::memory_order_release);
}

void Engine::runEngine() {
  while (!parar.load()) {
    const unsigned w = larguraImpressao, cap = capacidade;
    // In page mode the worker stops at the start of the page, so lines of a page still being
    // composed are held back.
    const unsigned fim = modoPagina.load() == 1 ? inicioPagina.load() : posEscrita.load();
    const unsigned r = posLeitura.load();
    const unsigned linhas = r <= fim ? fim / w - r / w : cap / w - r / w;
    if (saida.load() == Rotina::Arquivo)
      gravarRasterArquivo(linhas);
    else
      enviarRasterDispositivo(linhas);
  }
}

void Engine::enviarRasterDispositivo(unsigned linhas) {
  if (linhas == 0) {
    ociosa = true;
    Misc::esperarMilissegundos(kOciosoMs);
    return;
  }
  // First lines after an idle spell: the call returns after the pause without sending, so that
  // runEngine counts again and picks up what was added meanwhile.
  if (ociosa) {
    ociosa = false;
    if (pausaOciosa != 0) {
      // Let the writer add lines, so a short job goes out in few bands.
      Misc::esperarMilissegundos(pausaOciosa);
      return;
    }
  }
  linhas = std::min(linhas, kLinhasBanda);
  const unsigned w = larguraImpressao, porLinha = w / 8;
  const unsigned r = posLeitura.load();
  const size_t n = static_cast<size_t>(linhas) * porLinha;
  uint8_t* origem = raster.data() + r / 8;
  // ESC $ 0 0, then GS v 0 0 with the band, in one write so no other
  // exchange on the port can land inside it.
  banda_.resize(12 + n);
  // The counts go low byte first, width in bytes and height in lines: 64 bytes by 300 lines is 40
  // 00 2C 01 in hex.
  const uint8_t cabecalho[12] = {0x1B, 0x24, 0, 0, 0x1D, 0x76, 0x30, 0,
                                 static_cast<uint8_t>(porLinha & 0xFF), static_cast<uint8_t>(porLinha >> 8),
                                 static_cast<uint8_t>(linhas & 0xFF), static_cast<uint8_t>(linhas >> 8)};
  memcpy(banda_.data(), cabecalho, sizeof cabecalho);
  // The ring keeps the leftmost dot in the lowest bit, while GS v 0 expects it in the highest.
  const uint8_t* inv = tabelaInversaoBits();
  for (size_t i = 0; i < n; ++i) banda_[12 + i] = inv[origem[i]];
  const bool enviada = dispositivo->enviarDados(reinterpret_cast<const char*>(banda_.data()),
                                                static_cast<unsigned>(banda_.size()));
  if (!enviada) {
    // Not retried: the printer may have taken part of it.
    bandasPerdidas_.fetch_add(1, std::memory_order_acq_rel);
    std::cerr << "Engine::enviarRasterDispositivo: banda de " << linhas << " linhas descartada (porta '"
              << dispositivo->obterNomePorta() << "' nao aceitou)" << std::endl;
  }
  // Drawing ORs into the ring, so sent lines must be zero before posLeitura moves past them and
  // hands them back to the writer. Swapping these two steps could erase new dots or leave old ones
  // under them.
  memset(origem, 0, n);
  posLeitura = (r + linhas * w) % capacidade;
}

bool Engine::filaVazia() const {
  // Without a worker nothing will drain the ring, so it counts as empty and waits end instead of
  // hanging.
  if (!trabalhadorAtivo()) return true;
  const unsigned w = larguraAnel_.load();
  // Compares line numbers, not positions: a line still being drawn does not count as pending. The
  // width comes from the atomic copy because other threads may ask.
  return posLeitura.load() / w == posEscrita.load() / w;
}

bool Engine::esperarTerminoImpressao(unsigned timeoutMs) {
  // Page lines are held back on purpose, so waiting for them could not end before the timeout.
  if (modoPagina.load() == 1) return true;
  const unsigned perdidasAntes = bandasPerdidas();
  const int64_t prazo = Misc::agoraMilissegundos() + timeoutMs;
  bool drenada = true;
  while (!filaVazia()) {
    // A band lost while waiting ends the wait: the printer isn't taking them.
    if (bandasPerdidas() != perdidasAntes || Misc::agoraMilissegundos() >= prazo) {
      drenada = false;
      break;
    }
    Misc::esperarMilissegundos(kEsperaDrenagemMs);
  }
  const unsigned perdidas = bandasPerdidas();
  // Also catches bands lost before this wait began, and reports each loss once: with 3 lost and 2
  // already reported the result is false, and the next wait without new losses can be true again.
  const bool semPerdas = perdidas == bandasInformadas_.exchange(perdidas);
  return drenada && semPerdas;
}

bool Engine::aguardarEspacoLivre(unsigned n, bool esperar) {
  const unsigned w = larguraImpressao;
  const int64_t L = capacidade / w;
  // A request this large could not fit even in an empty ring, so waiting would be pointless.
  if (static_cast<int64_t>(n) >= L - 1) return false;
  unsigned ultimaLeitura = posLeitura.load();
  int64_t ultimoProgresso = -1;
  for (;;) {
    const unsigned r = posLeitura.load();
    int64_t livres = static_cast<int64_t>(r / w) - static_cast<int64_t>(posEscrita.load() / w);
    if (livres <= 0) livres += L;
    // Strictly less: if the writer reached the reader's line, a full ring would look the same as
    // an empty one.
    if (static_cast<int64_t>(n) < livres) return true;
    if (!esperar) return false;
    // The worker has reached the start of the page and will free nothing more while page mode
    // lasts.
    if (modoPagina.load() == 1 && inicioPagina.load() == r) return false;
    if (!trabalhadorAtivo()) return false;
    // The worker frees lines even from a stalled printer (its bands time
    // out); a worker that makes no progress at all ends the wait.
    const int64_t agora = Misc::agoraMilissegundos();
    // The first pass starts the clock and each move of the reader restarts it, so kEsperaPadraoMs
    // limits a stall, not the whole wait.
    if (ultimoProgresso < 0 || r != ultimaLeitura) {
      ultimaLeitura = r;
      ultimoProgresso = agora;
    } else if (agora - ultimoProgresso >= kEsperaPadraoMs) {
      return false;
    }
    Misc::esperarMilissegundos(kOciosoMs);
  }
}

void Engine::liberarRaster() {
  esperarTerminoImpressao(kEsperaPadraoMs);
  // The worker must be joined before the ring is freed, since it reads and clears that memory.
  // Lines that did not leave within the wait are lost.
  stopEngine();
  raster.clear();
  raster.shrink_to_fit();
}

unsigned Engine::definirLarguraPapel(unsigned pontos) {
  // Widened to 64 bits so that adding 7 cannot overflow for counts near the maximum.
  uint64_t w64 = (static_cast<uint64_t>(pontos) + 7) / 8 * 8;
  if (w64 == larguraImpressao && trabalhadorAtivo()) return 1;
  const unsigned larguraDispositivo = dispositivo->larguraImpressao;
  if (w64 > larguraDispositivo) w64 = larguraDispositivo;
  const unsigned w = static_cast<unsigned>(w64);
  // Widths under half the device's are refused with 0. On a 512-dot device 250 rounds to 256 and
  // is accepted, while 240 is refused; anything above 512 was already cut to 512.
  if (w < larguraDispositivo / 2 || w == 0) return 0;
  std::lock_guard<std::mutex> g(mutexLargura);
  liberarRaster();
  alocarRaster(w);
  startEngine();
  return 1;
}

// ---- Settings ----

void Engine::inicializarConfiguracao() {
  mascaraStatusPadrao = 0x00FFFFFF;
  PrintSettings& p = configuracaoPadrao;
  p = PrintSettings();
  p.limiteDireito = larguraImpressao;
  p.unidadeHorizontal = static_cast<unsigned>(dispositivo->resolucaoHorizontal);
  p.unidadeVertical = static_cast<unsigned>(dispositivo->resolucaoVertical);
  p.reservadoPagina = 10;
  p.opcoesCodigoBarras = OpcoesCodigoBarras();
  p.atributosHRI = 1;
  p.paginaCodigo = nullptr;
  bytesComando = 0;
  // Emptied first, because aplicarConfiguracao moves to the left margin only when the line holds
  // no glyphs.
  reiniciarLinha();
  inicializarImpressora();
  ativarStatusAutomatico();
}

void Engine::inicializarImpressora() {
  PrintSettings valores = configuracaoPadrao;
  // The full width of the ring as it is now.
  valores.limiteDireito = larguraImpressao;
  aplicarConfiguracao(valores);
}

void Engine::aplicarConfiguracao(const PrintSettings& valores) {
  definirEstadoParser(&Engine::processarCaractere, 0);
  bytesComando = 0;
  // Called while the old settings are still in place, because the copy on the next line overwrites
  // modoPagina as well.
  selecionarModoPadrao();
  static_cast<PrintSettings&>(*this) = valores;
  // Driver has its own members of the same names, which the copy into PrintSettings does not
  // reach.
  Driver::margemEsquerda = valores.margemEsquerda;
  Driver::alinhamento = valores.alinhamento;
  // The nibbles hold the factor less one: a modoTexto of 0x1200 gives 2 and 1, triple width and
  // double height.
  multiplicadorLargura = static_cast<int>((valores.modoTexto >> 8) & 0xF);
  multiplicadorAltura = static_cast<int>((valores.modoTexto >> 12) & 0xF);
  if (linha.quantidade == 0) ajustarPosicaoHorizontal(PrintSettings::margemEsquerda);
}

void Engine::definirStatusAutomatico(unsigned mascara) {
  gravarMacro();
  mascaraStatus = mascara;
}

void Engine::ativarStatusAutomatico() { definirStatusAutomatico(mascaraStatusPadrao); }

void Engine::desativarStatusAutomatico() { mascaraStatus = 0; }

// ---- Forwarded to the device ----

void Engine::desabilitarBotoesPainel() { dispositivo->desabilitarBotoesPainel(); }

void Engine::habilitarBotoesPainel() { dispositivo->habilitarBotoesPainel(); }

void Engine::selecionarDispositivo(int n) { dispositivo->selecionarDispositivo(n & 0xFF); }

bool Engine::identificarImpressora(PrinterID& id) { return dispositivo->identificarImpressora(id); }

bool Engine::lerStatus(Status& estado) { return dispositivo->lerStatus(estado); }

UART::PortCode Engine::obterCodigoPorta() { return dispositivo->obterCodigoPorta(); }

std::string Engine::obterNomePorta() { return dispositivo->obterNomePorta(); }

void Engine::abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) {
  // After what was drawn before it.
  esperarTerminoImpressao(kEsperaPadraoMs);
  dispositivo->abrirGaveta(pino, ligadoMs, desligadoMs);
}

void Engine::acionarGuilhotina(int flags) {
  // The feed goes through the ring like any other output, so it also lengthens an image being
  // saved, though no cut is sent then. A negative distance counts as 0.
  avancarPapel(dispositivo->avancoCorte1 > 0 ? static_cast<unsigned>(dispositivo->avancoCorte1) : 0);
  if (saida.load() == Rotina::Arquivo) return;
  // The cut goes straight to the device, not through the ring, so the pending bands have to leave
  // first.
  esperarTerminoImpressao(kEsperaPadraoMs);
  dispositivo->acionarGuilhotina(flags);
}

Driver& Engine::imprimirTexto(const std::string& texto) {
  // The bytes go through the parser, so commands inside the text take effect; passing the size
  // lets zero bytes through.
  interpretarComandos(reinterpret_cast<const unsigned char*>(texto.data()), static_cast<unsigned>(texto.size()));
  return *this;
}

Driver& Engine::operator<<(int valor) {
  std::ostringstream s(std::ios::out);
  s << valor;
  return imprimirFluxo(s);
}

// ---- Image saving ----

void Engine::gravarRasterArquivo(unsigned linhas) {
  if (linhas == 0 || !destinoImagem) {
    // Pause rather than spin. A stream that failed (a full disk) still takes
    // the lines, so the ring drains and the saving can end.
    Misc::esperarMilissegundos(kOciosoMs);
    return;
  }
  const unsigned w = larguraImpressao, porLinha = w / 8, cap = capacidade;
  // BMP rows end on a 4-byte boundary: 65 bytes per line need 3 more, 64 need none.
  const unsigned preenchimento = (4 - porLinha % 4) % 4;
  const uint8_t* inv = tabelaInversaoBits();
  static const char zeros[4] = {0, 0, 0, 0};
  unsigned r = posLeitura.load();
  banda_.resize(porLinha);
  // Sets the image height and size in the final header. finalizarGravacaoImagem reads it only
  // after joining the worker.
  linhasImagem += linhas;
  for (unsigned i = 0; i < linhas; ++i) {
    uint8_t* origem = raster.data() + r / 8;
    for (unsigned k = 0; k < porLinha; ++k) banda_[k] = inv[origem[k]];
    destinoImagem->write(reinterpret_cast<const char*>(banda_.data()), porLinha);
    destinoImagem->write(zeros, preenchimento);
    memset(origem, 0, porLinha);
    r = (r + w) % cap;
    // Published line by line, after the line is cleared, so a writer waiting for room can go on
    // before the whole batch is written.
    posLeitura = r;
  }
  destinoImagem->flush();
}

namespace {
// Stores v low byte first, as BMP headers require: 130 becomes 82 00 00 00 in hex. The string must
// already reach off + 4.
void le32(std::string& s, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void le16(std::string& s, size_t off, uint16_t v) {
  s[off] = static_cast<char>(v & 0xFF);
  s[off + 1] = static_cast<char>(v >> 8);
}
}  // namespace

bool Engine::salvarComoImagem(const char* caminho) {
  if (!caminho) return false;
  if (destinoImagem == &arquivoImagem) {
    // The last image was not ended: the worker still writes into this stream.
    esperarTerminoImpressao(kEsperaPadraoMs);
    stopEngine();
    destinoImagem = nullptr;
    saida = Rotina::Dispositivo;
  }
  arquivoImagem.close();
  // Closing a stream with no open file sets its fail bit, and an earlier image may have left
  // errors; both are dropped before reuse.
  arquivoImagem.clear();
  arquivoImagem.open(caminho, std::ios::binary | std::ios::out | std::ios::trunc);
  // Comes before the check on the file: the worker may have been stopped above, and printing must
  // go on even if the file could not be opened. It does nothing if the worker is running.
  startEngine();
  if (!arquivoImagem.is_open()) return false;
  return iniciarGravacaoImagem(&arquivoImagem);
}

bool Engine::iniciarGravacaoImagem(std::ostream* s) {
  if (!s) return false;
  // Lines still meant for the printer neither go into the image nor get
  // lost: when they haven't left within the wait, the output stays with the
  // printer. Bands dropped for want of a printer have left the ring, though a
  // lost band ends the engine's own wait early.
  const int64_t prazo = Misc::agoraMilissegundos() + kEsperaPadraoMs;
  esperarTerminoImpressao(kEsperaPadraoMs);
  while (!filaVazia() && Misc::agoraMilissegundos() < prazo) Misc::esperarMilissegundos(kEsperaDrenagemMs);
  if (!filaVazia()) return false;
  // The output, its stream and the line count are switched with the worker stopped, so it never
  // sees half of the change.
  stopEngine();
  // Holds the place of the two headers, 14 and 108 bytes, until the height is known.
  const std::string cabecalhos(14 + 108, '\0');
  s->write(cabecalhos.data(), static_cast<std::streamsize>(cabecalhos.size()));
  // Two palette entries of blue, green, red and a spare byte: 0 is light grey paper, 1 is black.
  // With the headers they make 130 bytes, where the pixels start.
  const char cores[8] = {'\xDF', '\xDF', '\xDF', 0, 0, 0, 0, 0};
  s->write(cores, sizeof cores);
  linhasImagem = 0;
  destinoImagem = s;
  saida = Rotina::Arquivo;
  startEngine();
  return true;
}

void Engine::finalizarGravacaoImagem() {
  // A stream that failed meanwhile still ends the saving: otherwise the
  // engine would stay on it and never print again.
  if (!destinoImagem) return;
  esperarTerminoImpressao(kEsperaPadraoMs);
  stopEngine();
  if (!destinoImagem->good())
    std::cerr << "Engine::finalizarGravacaoImagem: a imagem nao foi gravada por inteiro" << std::endl;
  const uint32_t w = larguraImpressao;
  // Must agree with the padding in gravarRasterArquivo: a width of 520 gives 551 / 32 = 17 words,
  // or 68 bytes, the same as 65 + 3.
  const uint32_t tamanhoImagem = (w + 31) / 32 * 4 * linhasImagem;
  // Dots per inch to dots per metre: 180 gives 7086.
  const uint32_t ppm = static_cast<uint32_t>(resolucao * 39.37007874015748);
  std::string h(14 + 108, '\0');
  h[0] = 'B';
  h[1] = 'M';
  le32(h, 2, 130 + tamanhoImagem);
  le32(h, 10, 130);
  le32(h, 14, 108);
  le32(h, 18, w);
  // A negative height marks the rows as stored top to bottom, the order in which the worker wrote
  // them; BMP otherwise starts with the bottom row.
  le32(h, 22, static_cast<uint32_t>(-static_cast<int32_t>(linhasImagem)));
  le16(h, 26, 1);
  le16(h, 28, 1);
  le32(h, 34, tamanhoImagem);
  le32(h, 38, ppm);
  le32(h, 42, ppm);
  le32(h, 46, 2);
  // The header overwrites the placeholder at position 0, so a caller's stream must be seekable and
  // the image must start at its beginning.
  destinoImagem->seekp(0);
  destinoImagem->write(h.data(), static_cast<std::streamsize>(h.size()));
  destinoImagem->seekp(0, std::ios::end);
  destinoImagem->flush();
  // Only the engine's own file is closed; a stream handed in by the caller stays open.
  if (destinoImagem == &arquivoImagem) arquivoImagem.close();
  destinoImagem = nullptr;
  saida = Rotina::Dispositivo;
  startEngine();
}

}  // namespace Printer
}  // namespace Tarvik
