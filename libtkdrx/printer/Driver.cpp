/*
 * Carries out the driver operations that need no particular printer model: it turns bitmaps and
 * PDF417 symbols into monochrome rasters, places them by moving the left margin, and searches for
 * the port on which a printer answers. Text goes through enviarSaida, which appends it to the job
 * buffer or passes it to enviarComando and on to enviarDados; imprimirTrabalho sends the buffer
 * later. enviarDados discards its bytes here, so output reaches a device only through a derived
 * class that overrides it. Rasters and barcodes end in pure virtual commands of Resources. Font,
 * margin, alignment and QR settings are shared state between calls.
 */
#include "printer/Driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "printer/PDF417.h"

namespace Tarvik {
namespace Printer {

// The patterns repeat after 1, 2, 3, 4 and 3 rows. Each period divides 24, so copies stacked
// vertically join without a seam; a changed pattern has to keep this. In the diagonal one, each
// row moves the dots one place: 0x49 0x24 0x92 sets dots 1, 4, 7 and so on, the next row 2, 5, 8.
const unsigned char kPadroesPreenchimento[5][72] = {
    // 0 solid
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    // 1 checkerboard
    {0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55,
     0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55,
     0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55,
     0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55},
    // 2 diagonal lines
    {0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24, 0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24,
     0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24, 0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24,
     0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24, 0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24,
     0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24, 0x49, 0x24, 0x92, 0x24, 0x92, 0x49, 0x92, 0x49, 0x24},
    // 3 sparse checkerboard
    {0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
     0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA,
     0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
     0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0xAA, 0xAA, 0xAA},
    // 4 dotted lines every third row
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x55, 0x55, 0x55},
};

// ---- Status ----

Status Status::deBytesTempoReal(const unsigned char b[4]) {
  // Starts from the constructor's all-zero state, so the livre bits stay 0 and two states built
  // from the same replies compare equal.
  Status s;
  s.sensorGaveta = (b[0] >> 2) & 1;
  s.offline = (b[0] >> 3) & 1;
  s.tampaAberta = (b[1] >> 2) & 1;
  s.avancoPeloBotao = (b[1] >> 3) & 1;
  s.paradaFimPapel = (b[1] >> 5) & 1;
  s.erro = (b[1] >> 6) & 1;
  s.erroGuilhotina = (b[2] >> 3) & 1;
  s.erroIrrecuperavel = (b[2] >> 5) & 1;
  s.erroRecuperavel = (b[2] >> 6) & 1;
  // Either bit of the mask gives 1, although the field is two bits wide: 0x04, 0x08 and 0x0C in
  // b[3] all store 1. The same holds for 0x60 below.
  s.papelPertoDoFim = (b[3] & 0x0C) ? 1 : 0;
  s.fimDoPapel = (b[3] & 0x60) ? 1 : 0;
  return s;
}

// Copies the object's bytes, which avoids reading it through a pointer of another type. The place
// of each field in the word is the compiler's choice, so the value suits comparisons within one
// build rather than storage or exchange.
uint32_t Status::palavra() const {
  uint32_t w;
  memcpy(&w, this, sizeof w);
  return w;
}

// ---- Resources defaults ----

void Resources::ajustarPosicao(unsigned x, unsigned y) {
  ajustarPosicaoHorizontal(x);
  ajustarPosicaoVertical(y);
}

void Resources::deslocar(int dx, int dy) {
  deslocarHorizontal(dx);
  deslocarVertical(dy);
}

// ---- Driver ----

Driver::Driver(const Specification& especificacao, const Settings& configuracao)
    : PrinterID(), Resources(), Specification(especificacao), Settings(configuracao), Status() {}

// Neither closes nor frees porta, which belongs to the model.
Driver::~Driver() = default;

// Only records the value, sending nothing. imprimirRasterAlinhado reads it when its caller passes
// -1.
void Driver::selecionarAlinhamento(int a) { alinhamento = a; }

bool Driver::selecionarEstacaoPapel(int estacao) {
  estacaoPapel = estacao;
  return true;
}

// Goes through the virtual setters, so a model's overrides take part. The values remain in qrcode,
// and imprimirQRCodeArmazenado can print the same symbol again.
void Driver::imprimirQRCode(const ConfiguracaoQRCode& qr) {
  selecionarModeloQRCode(qr.modelo);
  selecionarTamanhoModuloQRCode(qr.tamanhoModulo);
  selecionarNivelCorrecaoQRCode(qr.nivelCorrecao);
  armazenarDadosQRCode(qr.texto);
  imprimirQRCodeArmazenado();
}

// Like the two setters after it, ignores a value out of range without notice and keeps the earlier
// one.
void Driver::selecionarModeloQRCode(int modelo) {
  if (modelo == 0 || modelo == 1) qrcode.modelo = modelo;
}

void Driver::selecionarTamanhoModuloQRCode(unsigned tamanho) {
  if (tamanho <= 15) qrcode.tamanhoModulo = tamanho;
}

void Driver::selecionarNivelCorrecaoQRCode(int nivel) {
  if (nivel >= 0 && nivel <= 3) qrcode.nivelCorrecao = nivel;
}

void Driver::imprimirQRCodeArmazenado() {
  if (qrcode.texto.empty()) return;
  const Raster r = gerarRasterQRCode(qrcode);
  // A negative feed counts as 0; cast directly to unsigned it would become a huge one.
  const unsigned avanco = qrcode.avanco > 0 ? static_cast<unsigned>(qrcode.avanco) : 0;
  avancarPapel(avanco);
  imprimirRaster(0, r, -1);
  avancarPapel(avanco);
}

void Driver::armazenarDadosQRCode(const std::string& texto) { qrcode.texto = texto; }

void Driver::iniciarTrabalhoImpressao() {
  limparTrabalhoImpressao();
  saida_ = Saida::Trabalho;
}

// The job buffer keeps its text, ready for imprimirTrabalho.
void Driver::restaurarSaidaDispositivo() { saida_ = Saida::Dispositivo; }

void Driver::limparTrabalhoImpressao() { trabalho.clear(); }

std::string Driver::obterTrabalhoImpressao() { return trabalho; }

void Driver::imprimirFormatado(const char* formato, ...) {
  if (!formato) return;
  char buffer[4096];
  va_list ap;
  va_start(ap, formato);
  const int n = vsnprintf(buffer, sizeof buffer, formato, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the length the whole text would need, not what it wrote. A text of 5000
  // characters is therefore cut to the 4095 that fit before the terminator. Passing the length
  // also keeps zero bytes produced by %c.
  imprimirTexto(std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1));
}

// The flags pass through unchanged, so the caller has to include 0x10 to get the column order of a
// stored image. An empty conversion stores nothing.
void Driver::gravarBitmapNV(int n, const Bitmap& bitmap, unsigned flags, unsigned forca) {
  const Raster r = converterBitmapRaster(*this, bitmap, flags, forca);
  if (r.vazio()) return;
  gravarRasterNV(n, r);
}

void Driver::gravarRasterNV(int n, const Raster& raster) {
  definirImagemNV(n, raster.largura, raster.altura, raster.dados());
}

void Driver::imprimirPadraoTeste(unsigned x0, unsigned x1, unsigned linhas) {
  const unsigned porLinha = (x1 + 7) / 8;
  // A row of no bytes would loop `linhas` times for nothing.
  if (porLinha == 0) return;
  std::vector<char> buffer(2048, 0);
  unsigned i = 0;
  // Stops at the last whole row within 2047 bytes, whatever linhas asks for: with x1 = 384 a row
  // takes 48 bytes and at most 42 rows (2016 bytes) are printed. The 64-bit product can't wrap
  // past the limit. Dots left of x0 stay white.
  for (; i < linhas && (i + 1) * static_cast<uint64_t>(porLinha) <= 2047; ++i)
    for (unsigned j = x0; j < x1; ++j)
      if ((i & 1) == (j & 1)) buffer[i * porLinha + j / 8] |= static_cast<char>(0x80 >> (j % 8));
  if (i > 0) imprimirRasterAlinhado(0, porLinha * 8, i, buffer.data(), 0);
}

// The double modulo keeps the index within the 16 entries for negative numbers too: 17 gives 1,
// and -1 gives 15.
const EspecificacaoFonte& Driver::fonteAtual() const { return fontes[((fonte % 16) + 16) % 16]; }

// Multipliers are stored less one: 0 is normal size, so a font 12 wide with multiplier 1 gives 24.
int Driver::obterLarguraCaracter() { return fonteAtual().largura * (multiplicadorLargura + 1); }

int Driver::obterAlturaCaracter() { return fonteAtual().altura * (multiplicadorAltura + 1); }

int Driver::obterResolucao() { return resolucao; }

int Driver::obterAlturaFonte() { return fonteAtual().altura; }

EspecificacaoFonte Driver::obterFonte(int i) { return fontes[((i % 16) + 16) % 16]; }

int Driver::obterLarguraFonte() { return fonteAtual().largura; }

unsigned Driver::obterLarguraImpressao() { return larguraImpressao; }

bool Driver::detectarImpressora() { return identificarImpressora(*this); }

bool Driver::atualizarEstado(Status& estado) {
  const bool ok = lerStatus(estado);
  // Assigns just the Status part of the driver, and only after a successful read; after a failure
  // the last known state stays.
  if (ok) static_cast<Status&>(*this) = estado;
  return ok;
}

void Driver::avancarLinhas(int n) {
  for (int i = 0; i < n; ++i) enviarSaida("\n");
}

void Driver::imprimirBitmap(const Bitmap& bitmap, unsigned flags, int a, unsigned forca) {
  const Raster r = converterBitmapRaster(*this, bitmap, flags, forca);
  imprimirRaster(0, r, a);
}

void Driver::imprimirRaster(int modo, const Raster& raster, int a) {
  if (raster.vazio()) return;
  imprimirRasterAlinhado(modo, raster.largura, raster.altura, raster.dados(), a);
}

void Driver::imprimirRasterAlinhado(int modo, unsigned largura, unsigned altura, const char* linhas, int a) {
  if (a == -1) a = alinhamento;
  // The margin is saved before it is moved because the restoring call at the end needs the old
  // value.
  const unsigned m = margemEsquerda, w = larguraImpressao;
  // Alignment is done by shifting the left margin, and only when the image leaves room beside it.
  // With w = 576, m = 76 and an image 200 wide, centring gives 76 + 300 / 2 = 226 and right
  // alignment 376. The 64-bit sum can't wrap, which also keeps the subtractions below from going
  // under zero.
  if (static_cast<uint64_t>(m) + largura < w) {
    if (a == 1)
      selecionarMargemEsquerda(m + (w - m - largura) / 2);
    else if (a == 2)
      selecionarMargemEsquerda(w - largura);
  }
  imprimirImagemGrafica(modo, largura, altura, linhas);
  selecionarMargemEsquerda(m);
}

// Draws nothing unless a derived class overrides it, and preencherAreaComPadrao then has no effect
// either.
void Driver::preencherArea(int, int, int, int, const unsigned char*) {}

// Doubles the real factor, not the stored value: 0 becomes 1, then 3, then 7.
void Driver::ampliarLargura() { selecionarTamanhoCaracter(2 * (multiplicadorLargura + 1) - 1, multiplicadorAltura); }

void Driver::reduzirLargura() {
  // Halves the real factor, rounding down: stored 3 becomes 1, then 0. At 0 the result is k = 0
  // and no command is sent, so normal width is the floor.
  const int k = (multiplicadorLargura + 1) / 2;
  if (k > 0) selecionarTamanhoCaracter(k - 1, multiplicadorAltura);
}

void Driver::ampliarAltura() { selecionarTamanhoCaracter(multiplicadorLargura, 2 * (multiplicadorAltura + 1) - 1); }

void Driver::reduzirAltura() {
  const int k = (multiplicadorAltura + 1) / 2;
  if (k > 0) selecionarTamanhoCaracter(multiplicadorLargura, k - 1);
}

// This default and the image-saving ones below refuse the request; a driver that supports them
// overrides them.
unsigned Driver::definirLarguraPapel(unsigned) { return 0; }

bool Driver::salvarComoImagem(const char*) { return false; }

bool Driver::iniciarGravacaoImagem(std::ostream*) { return false; }

void Driver::finalizarGravacaoImagem() {}

bool Driver::enviarFluxo(const std::ostringstream& fluxo) { return enviarComando(fluxo.str()); }

// Reports success although nothing is sent, so callers of this default see no error.
bool Driver::enviarDados(const char*, unsigned) { return true; }

bool Driver::enviarComando(const std::string& comando) {
  return enviarDados(comando.data(), static_cast<unsigned>(comando.size()));
}

// Sends straight to the device even while output is directed to the job. The buffer is not
// cleared, so calling again sends the job again.
bool Driver::imprimirTrabalho() { return enviarComando(trabalho); }

void Driver::imprimirCodigoBarrasTexto(int tipo, const std::string& dados) {
  imprimirCodigoBarras(tipo, dados.data(), static_cast<int>(dados.size()));
}

// The settings go out before the barcode because they apply to what is printed after them. They
// are not put back afterwards: margin and alignment stay in force for later output.
void Driver::imprimirCodigoBarrasConfigurado(const ConfiguracaoCodigoBarras& cb) {
  selecionarAlturaCodigoBarras(cb.altura);
  selecionarLarguraCodigoBarras(cb.largura);
  selecionarMargemEsquerda(cb.margemEsquerda);
  selecionarAlinhamento(cb.alinhamento);
  selecionarPosicaoHRI(cb.posicaoHRI);
  selecionarFonteHRI(cb.fonteHRI);
  imprimirCodigoBarras(cb.tipo, cb.dados, cb.tamanho);
}

Driver& Driver::imprimirTexto(const std::string& texto) {
  enviarSaida(texto);
  return *this;
}

Driver& Driver::imprimirFluxo(const std::ostringstream& fluxo) { return imprimirTexto(fluxo.str()); }

void Driver::enviarSaida(const std::string& texto) {
  if (saida_ == Saida::Trabalho)
    trabalho += texto;
  else
    enviarComando(texto);
}

UART::PortCode Driver::obterCodigoPorta() { return porta ? porta->porta : 0; }

std::string Driver::obterNomePorta() { return porta ? porta->nomePorta() : std::string(); }

unsigned Driver::obterNumeroColunas() {
  // The plain font width is used, so enlarged characters don't lower the count: 576 dots with a
  // font 12 wide give 48 columns.
  const int largura = obterLarguraFonte();
  // Fonts past the defined ones have no width.
  if (largura <= 0) return 0;
  return larguraImpressao / static_cast<unsigned>(largura);
}

void Driver::preencherAreaComPadrao(int x1, int y1, int x2, int y2, int indice) {
  if (indice < 0 || indice > 4) return;
  preencherArea(x1, y1, x2, y2, kPadroesPreenchimento[indice]);
}

bool Driver::imprimirPDF417(const ConfiguracaoPDF417& pdf) {
  Raster r;
  if (!gerarRasterPDF417(*this, pdf, r)) return false;
  // A symbol the printer can't hold whole would be dropped by the engine
  // after the feeds: refused before anything is sent.
  if (r.largura > obterLarguraImpressao()) return false;
  // Feeds the height of one symbol row, for example 2 * 3 = 6 dots. The casts rely on
  // gerarRasterPDF417 having refused values below 1.
  const unsigned avanco = static_cast<unsigned>(pdf.escala) * static_cast<unsigned>(pdf.alturaLinha);
  avancarPapel(avanco);
  imprimirRaster(0, r, -1);
  avancarPapel(avanco);
  return true;
}

Driver& Driver::operator<<(const char* texto) {
  std::ostringstream s(std::ios::out);
  // A null text prints as an empty one; inserting a null pointer into the stream is not allowed.
  if (texto) s << texto;
  return imprimirFluxo(s);
}

Driver& Driver::operator<<(const std::string& texto) {
  std::ostringstream s(std::ios::out);
  s << texto;
  return imprimirFluxo(s);
}

Driver& Driver::operator<<(char c) {
  std::ostringstream s(std::ios::out);
  s << c;
  return imprimirFluxo(s);
}

// ---- Port opening and autodetection ----

bool Driver::abrirPorta(const char* nome) {
  if (!porta) return false;
  const char* n = nome ? nome : "";
  const UART::PortCode c = UART::parsePortName(n);
  // A name with a slash is taken as a device path: it is opened directly and no other port is
  // searched.
  if (strchr(n, '/')) {
    const bool aberta = porta->openDevice(n);
    if (aberta) {
      // Report the path that was opened, not a code that names another device.
      porta->porta = UART::codeOfDevicePath(n);
      porta->porCaminho = true;
    }
    return aberta && detectarImpressora();
  }
  // Tried in this order until a printer answers. The configured port comes first and again last,
  // so after a failed search porta is back on that code.
  static const struct {
    int primeira;  // -1: the configured port
    int quantidade;
  } kSeries[] = {{-1, 1}, {2560, 20}, {3072, 20}, {2048, 20}, {2816, 20}, {2304, 20}, {-1, 1}};
  for (const auto& s : kSeries)
    if (procurarEmSerie(s.primeira < 0 ? c : s.primeira, s.quantidade)) return true;
  return false;
}

bool Driver::procurarEmSerie(UART::PortCode primeira, int quantidade) {
  // Rounds down to the start of the block of 256 codes: 2563 gives 2560. The search after the
  // first try runs upwards from there and never leaves the block.
  const UART::PortCode base = primeira - primeira % 256;
  // The code must be set before open() uses it. A port that opens without an identified printer is
  // closed before the next try; on success it stays open for the caller.
  auto tentar = [&](UART::PortCode codigo) {
    porta->porta = codigo;
    if (!porta->open()) return false;
    if (detectarImpressora()) return true;
    porta->close();
    return false;
  };
  int contados = 1;
  if (tentar(primeira)) return true;
  for (int i = 0; contados < quantidade && i < 256; ++i, ++contados) {
    const UART::PortCode codigo = base + i;
    // The first code was already tried before the loop.
    if (codigo == primeira) continue;
    if (tentar(codigo)) return true;
  }
  // Nothing answered: the starting port is selected and opened again instead of leaving the last
  // code tried, but the result is still false.
  porta->porta = primeira;
  porta->open();
  return false;
}

// ---- Conversions ----

Raster converterBitmapRaster(Driver& driver, Bitmap bitmap, unsigned flags, unsigned forca) {
  // A strength of 0 becomes 15, and 1000 becomes 256.
  forca = std::min(std::max(forca, 15u), 256u);
  const unsigned larguraImpressao = driver.obterLarguraImpressao();
  // Scaling comes before the conversion to two colours, so that dithering works on the final dots;
  // scaling dithered dots would drop or repeat some and spoil the grey tones.
  if (flags & 2) bitmap.redimensionar(larguraImpressao, 0);
  // Flags 1 and 4 together on an image with other colours lose the 4, which selects dithering
  // below: 5 becomes 1.
  if ((flags & 5) == 5 && !bitmap.ehPretoBranco()) flags &= ~4u;
  if (bitmap.bitsPorPixel() > 1) {
    if (flags & 4)
      bitmap.converterCinza(128);
    else
      bitmap.aplicarPontilhado(static_cast<int>(forca));
  }
  const unsigned w = std::min(static_cast<unsigned>(bitmap.largura()), larguraImpressao);
  const unsigned h = static_cast<unsigned>(bitmap.altura());
  // Both sides are rounded up to whole bytes, since either may be the packed one: 100 by 50 dots
  // become 104 by 56.
  const unsigned W8 = (w + 7) / 8 * 8, H8 = (h + 7) / 8 * 8;
  Raster r;
  const uint8_t* px = bitmap.pixels();
  if (!px || w == 0 || h == 0) return r;
  // Zero bytes are white, so the loop only sets black dots. The same size, 104 * 56 / 8 = 728
  // bytes, holds both layouts.
  r.bytes.assign(static_cast<size_t>(W8) * H8 / 8, '\0');
  const bool colunas = flags & 0x10, invertido = flags & 8;
  // The step between source rows is the full bitmap width, not the cut w; otherwise a cut image
  // would come out slanted.
  const size_t larguraBitmap = static_cast<size_t>(bitmap.largura());
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const uint8_t* p = px + 4 * (static_cast<size_t>(y) * larguraBitmap + x);
      // Black means that all four bytes are zero, the fourth included.
      const bool preto = !(p[0] | p[1] | p[2] | p[3]);
      // Inverted, only the image's own dots turn: padding stays white, not a
      // black stripe beside the image or rows under a stored one.
      if (preto == invertido) continue;
      // With W8 = 104 and H8 = 56, the dot x = 3, y = 2 is bit 2 * 104 + 3 = 211 in row order,
      // which is byte 26, mask 0x10. In column order it is bit 3 * 56 + 2 = 170, byte 21, mask
      // 0x20.
      const size_t pos = colunas ? y + static_cast<size_t>(x) * H8 : x + static_cast<size_t>(y) * W8;
      r.bytes[pos / 8] = static_cast<char>(static_cast<uint8_t>(r.bytes[pos / 8]) | (0x80 >> (pos % 8)));
    }
  r.largura = w;
  // In column order each column fills H8 / 8 whole bytes, so the padded height is reported; 50
  // rows count as 56.
  r.altura = colunas ? H8 : h;
  return r;
}

bool gerarRasterPDF417(Driver&, const ConfiguracaoPDF417& pdf, Raster& saida) {
  // Ensures that the later casts to unsigned see positive numbers.
  if (pdf.escala < 1 || pdf.alturaLinha < 1) return false;
  PDF417 p;
  p.init();
  // Points into pdf.texto without copying, so the text must stay unchanged until encode() is done.
  p.text = pdf.texto.data();
  p.textLength = static_cast<int>(pdf.texto.size());
  p.eccLevel = pdf.nivelErro;
  p.options = pdf.opcoes;
  p.encode();
  // Requiring a positive rowDots also keeps b, the divisor below, from being zero.
  if (p.status != PDF417::Ok || !p.symbolBits || p.rowDots <= 0) {
    p.free();
    return false;
  }
  // Encoder rows are padded to whole bytes: 120 dots take b = 15, and 450 symbol bytes then make r
  // = 30 rows.
  const unsigned c = static_cast<unsigned>(p.rowDots), b = (c + 7) / 8;
  const unsigned r = static_cast<unsigned>(p.symbolBytes) / b;
  const unsigned repeticoes = static_cast<unsigned>(pdf.alturaLinha), escala = static_cast<unsigned>(pdf.escala);
  // Sizes from the caller are bounded before anything is allocated.
  const uint64_t larguraFinal = uint64_t(c) * escala, alturaFinal = uint64_t(r) * repeticoes * escala;
  // Limits the result to 65535 dots across and 64 MiB. Those 120 by 30 dots with alturaLinha 3 and
  // escala 2 give 240 by 180, or 30 * 180 = 5400 bytes.
  if (larguraFinal > 0xFFFF || (larguraFinal + 7) / 8 * alturaFinal > (uint64_t(1) << 26)) {
    p.free();
    return false;
  }
  Raster bruto;
  bruto.largura = c;
  bruto.altura = r * repeticoes;
  bruto.bytes.reserve(static_cast<size_t>(b) * bruto.altura);
  for (unsigned i = 0; i < r; ++i)
    for (unsigned k = 0; k < repeticoes; ++k)
      bruto.bytes.append(reinterpret_cast<const char*>(p.symbolBits) + static_cast<size_t>(i) * b, b);
  // Released only now because the loop above still reads symbolBits.
  p.free();
  bruto.redimensionar(c * escala, bruto.altura * escala);
  // saida is written only here, so a failed call leaves the caller's raster as it was.
  saida = std::move(bruto);
  return true;
}

}  // namespace Printer
}  // namespace Tarvik
