// What the engine draws into its ring: feeds and lines, the block routine,
// raster and bit images, stored images, page mode, fills, macros, the cutter
// side of the text settings and user-defined characters.
#include <algorithm>
#include <cstring>

#include "printer/Engine.h"
#include "printer/LinhaTexto.h"
#include "printer/RasterizadorCodigoBarras.h"

namespace Tarvik {
namespace Printer {

// ---- Feeds and lines ----

void Engine::avancarPapel(unsigned n) {
  // Pending text is printed first, where it was composed. imprimirLinha comes back to this method
  // for its own feed, so that text is drawn and fed before the n dots asked for here.
  if (linha.quantidade > 0) imprimirLinha();
  ajustarPosicaoHorizontal(PrintSettings::margemEsquerda);
  const unsigned w = larguraImpressao, cap = capacidade;
  n = std::min(n, kAvancoMaximo);
  while (n > 0) {
    // Steps of at most 24 lines mean that room in the ring is waited for a little at a time; a
    // feed of 100 goes as 24, 24, 24, 24 and 4. If a wait fails the rest of the feed is dropped,
    // while the steps already taken stand.
    const unsigned passo = n < 24 ? n : 24;
    if (!aguardarEspacoLivre(passo, true)) break;
    // Release: the lines drawn above this position reach the worker with it.
    posEscrita = static_cast<unsigned>((static_cast<uint64_t>(posEscrita.load()) + static_cast<uint64_t>(passo) * w) % cap);
    n -= passo;
  }
  if (modoPagina.load() == 1) {
    const unsigned inicio = inicioPagina, p = posEscrita, fim = fimPagina;
    // Both distances are measured from the page start modulo the ring size, so the test holds when
    // the page runs past the ring's end. With cap 1000, start 900, old end 950 and position 20,
    // they are 120 and 50, and the end moves to 20. The end only grows, since
    // ajustarPosicaoVertical may have moved the position back up.
    if ((p + cap - inicio) % cap > (fim + cap - inicio) % cap) fimPagina = p;
  }
}

// Feeds by the larger of the tallest item and the line spacing: 48 against a spacing of 30 feeds
// 48, 24 against 30 feeds 30. Only when both are zero does the height come from the font, so a
// 24-dot font at double height feeds 48.
void Engine::imprimirLinha() {
  const unsigned ampliacaoAltura = ((modoTexto >> 12) & 0xF) + 1;
  unsigned h;
  if (linha.maiorAltura > espacamentoLinhas)
    h = linha.maiorAltura;
  else if (espacamentoLinhas != 0)
    h = espacamentoLinhas;
  else
    h = fonteTexto().altura * ampliacaoAltura;
  // A line that renders nothing leaves the paper where it is.
  if (renderizarLinha()) avancarPapel(h);
}

void Engine::reiniciarLinha() { Texto::reiniciarLinha(*this); }

bool Engine::renderizarLinha() { return Texto::renderizarLinha<Engine, Bloco>(*this); }

void Engine::imprimirCaractere(int c) { Texto::adicionarCaractere(*this, c); }

// ---- Block drawing ----

void Engine::orLinha(unsigned linhaAnel, unsigned coluna, const uint8_t* bits, unsigned pontos) {
  const unsigned w = larguraImpressao;
  // Dots are clipped at the right edge here, because in the ring the byte after a line's last one
  // belongs to the next line.
  if (coluna >= w || pontos == 0) return;
  pontos = std::min(pontos, w - coluna);
  uint8_t* destino = raster.data() + static_cast<size_t>(linhaAnel) * (w / 8) + coluna / 8;
  const unsigned deslocamento = coluna % 8;
  const unsigned bytes = (pontos + 7) / 8;
  // Last destination byte inside the line.
  const unsigned ultimo = (coluna + pontos - 1) / 8 - coluna / 8;
  for (unsigned i = 0; i < bytes; ++i) {
    unsigned b = bits[i];
    // The last source byte can hold set bits beyond the dots asked for, from padding or after
    // clipping, and these must not reach the ring.
    if (i == bytes - 1 && pontos % 8) b &= (1u << (pontos % 8)) - 1;
    if (!b) continue;
    destino[i] |= static_cast<uint8_t>(b << deslocamento);
    // With the lowest bit as the leftmost dot, a left shift moves dots to the right and the
    // overflow goes into the next byte. At column 5, 8 dots end at dot 12, so ultimo is 1 and the
    // spill is written; at column 3, 5 dots end at dot 7, ultimo is 0 and nothing may be written
    // beyond.
    if (deslocamento && i + 1 <= ultimo) destino[i + 1] |= static_cast<uint8_t>(b >> (8 - deslocamento));
  }
}

// Widens each source row if needed and ORs it into the ring once per vertical repeat, so dots
// already there stay. It neither waits for room nor moves posEscrita: the caller reserves the
// lines first, as coletarImagemBits does, and feeds afterwards.
void Engine::desenharBloco(const Bloco& b) {
  if (!b.dados || b.largura == 0 || b.linhas == 0 || raster.empty()) return;
  const unsigned w = larguraImpressao, L = linhasAnel();
  // Each nibble holds a factor minus one, the low one horizontal and the high one vertical: 0x12
  // gives ax 3 and ay 2.
  const unsigned ax = (b.ampliacao & 0x0F) + 1u, ay = ((b.ampliacao >> 4) & 0x0F) + 1u;
  const unsigned pos = b.posicao % capacidade;
  const unsigned linha0 = pos / w, coluna = pos % w;
  const unsigned porLinhaFonte = (b.largura + 7) / 8;
  // Source dots that fit before the line's right edge.
  const unsigned cabem = std::min(b.largura, (w - coluna) / ax + ((w - coluna) % ax ? 1 : 0));
  std::vector<uint8_t> expandida;
  if (ax > 1) expandida.assign((cabem * ax + 7) / 8, 0);
  for (unsigned r = 0; r < b.linhas; ++r) {
    const uint8_t* fonte = b.dados + static_cast<size_t>(r) * porLinhaFonte;
    const uint8_t* linhaBits = fonte;
    unsigned pontos = cabem;
    if (ax > 1) {
      // The buffer is shared by all rows and only ever gains bits below, so without this clearing
      // a row would carry the dots of the one above.
      std::fill(expandida.begin(), expandida.end(), 0);
      for (unsigned x = 0; x < cabem; ++x)
        if (fonte[x / 8] & (1u << (x % 8)))
          for (unsigned k = 0; k < ax; ++k) {
            const unsigned d = x * ax + k;
            expandida[d / 8] |= static_cast<uint8_t>(1u << (d % 8));
          }
      linhaBits = expandida.data();
      pontos = cabem * ax;
    }
    // The modulo lets a block that starts near the ring's end continue at its first line.
    for (unsigned k = 0; k < ay; ++k) orLinha((linha0 + r * ay + k) % L, coluna, linhaBits, pontos);
  }
}

// ---- Raster and bit images ----

void Engine::iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) {
  // Types 4 to 7 and the flag form are valid for iniciarImagemBits, so they have to be turned away
  // here to keep this entry to row images.
  if (modo > 3) return;
  iniciarImagemBits(modo, largura, altura);
}

// Checks the image, prints pending text, records the geometry and hands the following bytes to
// coletarImagemBits. A return that leaves the handler alone means no data is awaited, and the
// print methods below test for that.
void Engine::iniciarImagemBits(unsigned tipo, unsigned largura, unsigned altura) {
  bool linhasRaster, colunas;
  unsigned ax, ay;
  // In the flag form 0x100 means rows, 0x200 means columns, and the two low nibbles are the scales
  // minus one: 0x112 is a row image with ax 3 and ay 2.
  if (tipo & 0x300) {
    linhasRaster = tipo & 0x100;
    colunas = tipo & 0x200;
    ax = (tipo & 0x0F) + 1;
    ay = ((tipo >> 4) & 0x0F) + 1;
  } else {
    // Types 0 to 3 come in rows and 4 to 7 in columns. Types 4 and 5 triple the height, so their
    // 8-dot columns cover the same 24 lines as the 24-dot columns of types 6 and 7.
    static const struct {
      bool colunas;
      unsigned ax, ay;
    } kTipos[8] = {{false, 1, 1}, {false, 2, 1}, {false, 1, 2}, {false, 2, 2},
                   {true, 1, 3},  {true, 2, 3},  {true, 1, 1},  {true, 2, 1}};
    if (tipo > 7) return;
    colunas = kTipos[tipo].colunas;
    linhasRaster = !colunas;
    ax = kTipos[tipo].ax;
    ay = kTipos[tipo].ay;
  }
  // Equal values arise when both flags are set, which leaves the data layout ambiguous.
  if (linhasRaster == colunas) return;
  if (colunas && altura != 8 && altura != 24) return;
  // Columns hold altura / 8 bytes each, while rows are padded to whole bytes: 100 dots by 24 take
  // 300 bytes as columns and 13 * 24 = 312 as rows.
  const uint64_t total64 = colunas ? static_cast<uint64_t>(largura) * altura / 8
                                   : static_cast<uint64_t>((largura + 7) / 8) * altura;
  if (largura > larguraImpressao) {
    // Too wide to draw, but its data is announced: skip it.
    descartar_ = total64;
    if (total64) definirEstadoParser(&Engine::descartarByte, static_cast<unsigned>(total64));
    return;
  }
  if (total64 == 0) return;
  // This has to come before imagem.inicio is taken below, because printing the line moves
  // posEscrita.
  if (linha.quantidade > 0) imprimirLinha();
  imagem.largura = largura;
  imagem.altura = altura;
  imagem.ampliacaoX = ax;
  imagem.ampliacaoY = ay;
  imagem.colunas = colunas;
  imagem.inicio = posEscrita;
  imagem.total = static_cast<unsigned>(total64);
  imagem.recebidos = 0;
  // A row can be drawn as soon as it is complete, but columns have to be turned into rows, so that
  // form waits for the whole image.
  imagem.porPedaco = colunas ? imagem.total : (largura + 7) / 8;
  imagem.pedaco.assign(imagem.porPedaco, 0);
  definirEstadoParser(&Engine::coletarImagemBits, imagem.total);
}

void Engine::coletarImagemBits(int c) {
  const uint8_t* inv = tabelaInversaoBits();
  // Data arrives with the first dot in the highest bit and the ring keeps it in the lowest, hence
  // the reversal. The modulo reuses the one buffer for every row.
  imagem.pedaco[imagem.recebidos % imagem.porPedaco] = inv[c & 0xFF];
  ++imagem.recebidos;
  if (imagem.recebidos % imagem.porPedaco == 0) {
    const unsigned w = larguraImpressao;
    const unsigned coluna = imagem.inicio % w;
    // The feed after each row returns to the left margin, so the image's own starting column is
    // restored before the next one is drawn.
    posEscrita = inicioLinhaAtual() + coluna;
    Bloco b;
    b.largura = imagem.largura;
    b.ampliacao = static_cast<uint8_t>((imagem.ampliacaoX - 1) | ((imagem.ampliacaoY - 1) << 4));
    b.posicao = posEscrita;
    std::vector<uint8_t> linhas;
    if (imagem.colunas) {
      // Columns (topmost dot first, now in bit 0) to rows.
      const unsigned porColuna = imagem.altura / 8, porLinha = (imagem.largura + 7) / 8;
      linhas.assign(static_cast<size_t>(porLinha) * imagem.altura, 0);
      for (unsigned x = 0; x < imagem.largura; ++x)
        for (unsigned y = 0; y < imagem.altura; ++y)
          if (imagem.pedaco[x * porColuna + y / 8] & (1u << (y % 8)))
            linhas[static_cast<size_t>(y) * porLinha + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
      b.linhas = imagem.altura;
      b.dados = linhas.data();
    } else {
      b.linhas = 1;
      b.dados = imagem.pedaco.data();
    }
    const unsigned h = b.linhas * imagem.ampliacaoY;
    // A band that stays on its line is fed past only later, by imprimirLinha, which takes its
    // height from here.
    linha.maiorAltura = std::max(linha.maiorAltura, h);
    if (aguardarEspacoLivre(h, true)) {
      desenharBloco(b);
      const uint64_t fimColunas = static_cast<uint64_t>(coluna) + static_cast<uint64_t>(imagem.largura) * imagem.ampliacaoX;
      // A band ending exactly at w goes back to column 0 of the same line, as adding w would
      // already be the next line. One that runs past the edge is fed at once, like a row.
      if (imagem.colunas && fimColunas <= w) {
        // Bands continue side by side until the host feeds.
        posEscrita = inicioLinhaAtual() + (fimColunas == w ? 0 : static_cast<unsigned>(fimColunas));
      } else {
        avancarPapel(h);
      }
    }
  }
  // Counting goes on even when no room was obtained, so the remaining image bytes are not taken
  // for text or commands.
  if (imagem.recebidos >= imagem.total) manipulador = &Engine::processarCaractere;
}

void Engine::imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) {
  if (modo < 0 || modo > 3) return;
  iniciarImagemRaster(static_cast<unsigned>(modo), largura, altura);
  const uint64_t dados = static_cast<uint64_t>((largura + 7) / 8) * altura;
  // If the normal handler is still in place the image was refused or empty, and feeding its data
  // would print it as characters. An image that is too wide has descartarByte installed instead,
  // which consumes the same bytes.
  if (manipulador == &Engine::processarCaractere) return;
  if (!linhas) {
    // Null data stands for a blank image of the same size, so the paper still advances by its
    // height.
    const std::vector<unsigned char> zeros(static_cast<size_t>(dados), 0);
    interpretarComandos(zeros.data(), static_cast<unsigned>(dados));
  } else {
    interpretarComandos(reinterpret_cast<const unsigned char*>(linhas), static_cast<unsigned>(dados));
  }
}

void Engine::imprimirImagemBits(int tipo, int colunas, const char* dados) {
  if (tipo < 4 || tipo > 7 || colunas <= 0) return;
  const unsigned pontos = tipo <= 5 ? 8 : 24;
  iniciarImagemBits(static_cast<unsigned>(tipo), static_cast<unsigned>(colunas), pontos);
  if (manipulador == &Engine::processarCaractere) return;
  const size_t n = static_cast<size_t>(colunas) * (pontos / 8);
  if (!dados) {
    const std::vector<unsigned char> zeros(n, 0);
    interpretarComandos(zeros.data(), static_cast<unsigned>(n));
  } else {
    interpretarComandos(reinterpret_cast<const unsigned char*>(dados), static_cast<unsigned>(n));
  }
}

// ---- Stored images ----

void Engine::definirImagemNV(int n, unsigned largura, unsigned altura, const char*) {
  // With a macro open, definirEstadoParser would send the image bytes to the recording instead of
  // to coletarImagemNV, so the macro is closed first.
  gravarMacro();
  // Both sides are rounded up to multiples of 8, so 100 by 20 becomes 104 by 24, which is 312
  // bytes.
  const uint64_t w = (static_cast<uint64_t>(largura) + 7) / 8 * 8, h = (static_cast<uint64_t>(altura) + 7) / 8 * 8;
  const uint64_t total = w * h / 8;
  // FS q announces at most 1023 x 288 bytes per image.
  if (n < 0 || n > 7 || w > 8 * 1023 || h > 8 * 288) {
    descartar_ = total;
    if (total) definirEstadoParser(&Engine::descartarByte, static_cast<unsigned>(std::min<uint64_t>(total, 0xFFFFFFFFu)));
    return;
  }
  ImagemNV& img = imagensNV[n];
  img.largura = static_cast<unsigned>(w);
  img.altura = static_cast<unsigned>(h);
  // Whatever the slot held is replaced. A size of zero leaves the bitmap empty, and
  // imprimirImagemNV then prints nothing for it.
  img.bitmap.assign(static_cast<size_t>(total), '\0');
  img.total = static_cast<unsigned>(total);
  img.recebidos = 0;
  imagemNVAtual = n;
  if (total) definirEstadoParser(&Engine::coletarImagemNV, img.total);
}

void Engine::coletarImagemNV(int c) {
  ImagemNV& img = imagensNV[imagemNVAtual];
  const unsigned k = img.recebidos;
  // Bytes run down each column, eight dots apiece, before moving right. With a height of 16, byte
  // 3 starts at dot 24, which is column 1, row 8.
  const unsigned x = 8 * k / img.altura, y0 = 8 * k % img.altura;
  for (unsigned i = 0; i < 8; ++i)
    if (c & (0x80 >> i)) {
      // The bitmap is kept in rows with the leftmost dot in the highest bit, the form in which
      // raster data arrives, so imprimirImagemNV can feed it through the parser unchanged.
      const size_t bit = static_cast<size_t>(y0 + i) * img.largura + x;
      if (bit / 8 < img.bitmap.size()) img.bitmap[bit / 8] = static_cast<char>(img.bitmap[bit / 8] | (0x80 >> (x % 8)));
    }
  if (++img.recebidos >= img.total) manipulador = &Engine::processarCaractere;
}

void Engine::imprimirImagemNV(int n, int modo) {
  if (n < 0 || n > 7 || imagensNV[n].bitmap.empty()) return;
  const ImagemNV& img = imagensNV[n];
  const std::string copia = img.bitmap;
  imprimirImagemGrafica(modo, img.largura, img.altura, copia.data());
}

// ---- Page mode ----

void Engine::selecionarImpressaoPaginada() {
  // A page that is still open is finished first, so the new one starts below it.
  realizarImpressaoPaginada();
  inicioPagina = inicioLinhaAtual();
  fimPagina = inicioLinhaAtual();
  modoPagina = 1;
}

void Engine::ajustarPosicaoVertical(unsigned unidades) {
  if (modoPagina.load() != 1) return;
  if (linha.quantidade > 0) imprimirLinha();
  // The column is read after the pending text has been printed, since that feed changes it.
  const unsigned coluna = posEscrita % larguraImpressao;
  // The target is measured from the top of the page, so the position returns there and feeds down.
  // Moving up this way does not shorten the page, because avancarPapel only extends fimPagina.
  posEscrita = inicioPagina.load();
  avancarPapel(pontosVerticais(unidades));
  posEscrita = inicioLinhaAtual() + coluna;
}

void Engine::realizarImpressaoPaginada() {
  if (modoPagina.load() != 1) return;
  if (linha.quantidade > 0) imprimirLinha();
  // fimPagina is read after the pending line is printed, as that feed may have pushed it further
  // down.
  posEscrita = fimPagina.load();
  ajustarPosicaoHorizontal(PrintSettings::margemEsquerda);
  modoPagina = 0;
}

void Engine::selecionarModoPadrao() {
  realizarImpressaoPaginada();
  modoPagina = 0;
}

void Engine::cancelarImpressaoPaginada() {
  gravarMacro();
  if (modoPagina.load() != 1) return;
  reiniciarLinha();
  const unsigned w = larguraImpressao, L = linhasAnel();
  const unsigned primeira = inicioPagina / w, ultima = fimPagina / w;
  limparLinhas(primeira, (ultima + L - primeira) % L + 1);
  posEscrita = inicioPagina.load();
  modoPagina = 0;
}

void Engine::definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned) {
  // The margin has to be set before the width, because definirLarguraAreaImpressao adds the width
  // to it.
  selecionarMargemEsquerda(x);
  deslocarVertical(static_cast<int>(y));
  definirLarguraAreaImpressao(dx);
}

void Engine::preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao) {
  const int w = static_cast<int>(larguraImpressao);
  if (!padrao || x1 < 0 || y1 < 0 || x1 > w || x1 > x2 || y1 > y2) return;
  const int L = static_cast<int>(linhasAnel());
  y2 = std::min(y2, L - 1);
  x2 = std::min(x2, w - 1);
  // Lines the worker still holds are not ours to draw into.
  if (!aguardarEspacoLivre(static_cast<unsigned>(y2) + 1, true)) return;
  // Coordinates are relative to the current line, and the fill leaves posEscrita where it was.
  const unsigned linha0 = inicioLinhaAtual() / larguraImpressao;
  unsigned r = 0;
  for (int y = y1; y < y2; ++y, r = (r + 1) % 24) {
    uint8_t* destino = raster.data() + static_cast<size_t>((linha0 + y) % L) * (larguraImpressao / 8);
    for (int x = x1; x <= x2; ++x) {
      const unsigned b = static_cast<unsigned>(x) % 24;
      // The pattern is 24 rows of 3 bytes with the leftmost dot in the highest bit, the reverse of
      // the ring. Its rows count from y1 but its columns from the line's left edge, so fills side
      // by side join horizontally.
      if (padrao[r * 3 + b / 8] & (0x80 >> (b % 8))) destino[x / 8] |= static_cast<uint8_t>(1u << (x % 8));
    }
  }
}

// ---- Macros ----

void Engine::definirMacro() {
  // The same command opens and closes a recording, so a second call ends it.
  if (macro.aberta) {
    gravarMacro();
    return;
  }
  macro.aberta = true;
  macro.gravacao.clear();
  manipulador = &Engine::processarCaractere;
}

void Engine::gravarMacro() {
  if (!macro.aberta) return;
  macro.aberta = false;
  std::string& g = macro.gravacao;
  // processarComando records each command byte before acting on it, so the GS : that closes the
  // macro is already at the end of the recording and is cut off here.
  if (g.size() > 2 && g.compare(g.size() - 2, 2, "\x1D\x3A") == 0) g.resize(g.size() - 2);
  manipulador = &Engine::processarCaractere;
}

void Engine::executarMacro() {
  gravarMacro();
  // A recording that ends in its own GS ^ must not run itself again.
  if (macro.executando) return;
  macro.executando = true;
  // Running from a copy keeps the bytes valid if a command among them reaches definirMacro, which
  // clears the recording.
  const std::string copia = macro.gravacao;
  interpretarComandos(reinterpret_cast<const unsigned char*>(copia.data()), static_cast<unsigned>(copia.size()));
  macro.executando = false;
}

// ---- Text settings ----

void Engine::desativarCaracteresUsuario() { caracteresUsuario = 0; }
void Engine::ativarCaracteresUsuario() { caracteresUsuario = 1; }
void Engine::desativarQuebraAutomatica() { quebraAutomatica = 0; }
void Engine::ativarQuebraAutomatica() { quebraAutomatica = 1; }
// modoTexto packs the font in bits 0 to 2, underline in bit 3, bold in bit 4, reverse in bit 5,
// and the width and height scales in bits 8 to 11 and 12 to 15. Each setter replaces its own bits
// only.
void Engine::selecionarNegrito(bool b) { modoTexto = (modoTexto & ~0x10u) | (b ? 0x10u : 0u); }
void Engine::selecionarReverso(bool b) { modoTexto = (modoTexto & ~0x20u) | (b ? 0x20u : 0u); }
void Engine::selecionarSublinhado(bool b) { modoTexto = (modoTexto & ~0x08u) | (b ? 0x08u : 0u); }

void Engine::selecionarAlinhamento(int n) {
  Driver::alinhamento = n;
  PrintSettings::alinhamento = n;
  // Notes how many characters the line already held when the alignment changed.
  linha.indiceAlinhamento = linha.quantidade;
}

bool Engine::selecionarConjuntoCaracteres(int numero) {
  const PaginaCodigo* p = paginaCodigoPorNumero(numero);
  if (!p) return false;
  paginaCodigo = p;
  return true;
}

void Engine::selecionarFonte(int n) {
  // The field has room for 0 to 7, but only 0 to 5 are accepted; other values keep the current
  // font.
  if (n < 0 || n > 5) return;
  modoTexto = (modoTexto & ~7u) | static_cast<unsigned>(n);
}

void Engine::selecionarTamanhoCaracter(int l, int a) {
  if (l < 0 || a < 0 || l > 15 || a > 15) return;
  multiplicadorLargura = l;
  multiplicadorAltura = a;
  // Scales are stored minus one: l 1 and a 2 give 33 << 8 = 0x2100, double width and triple
  // height, and imprimirLinha reads the 2 back from the top nibble.
  modoTexto = (modoTexto & ~0xFF00u) | (static_cast<unsigned>(l + 16 * a) << 8);
}

void Engine::definirModoTexto(unsigned palavra) {
  if ((palavra & 7) <= 5) modoTexto = palavra;
}

void Engine::ajustarPosicaoHorizontal(unsigned x) {
  // The modulo keeps the position on the current line: 600 dots on a 576-dot line land at column
  // 24.
  posEscrita = inicioLinhaAtual() + pontosHorizontais(x) % larguraImpressao;
}

void Engine::deslocarHorizontal(int unidades) {
  ajustarPosicaoHorizontal(static_cast<unsigned>(unidades) + posEscrita % larguraImpressao);
}

void Engine::selecionarEspacamentoLinhas(int unidades) {
  // Zero is accepted and makes imprimirLinha fall back on the content or font height.
  if (unidades >= 0) espacamentoLinhas = pontosVerticais(static_cast<unsigned>(unidades));
}

void Engine::selecionarEspacamentoCaracteres(int unidades) {
  if (unidades < 0) return;
  const unsigned d = pontosHorizontais(static_cast<unsigned>(unidades));
  if (d <= 47) espacamentoCaracteres = d;
}

void Engine::selecionarMargemEsquerda(unsigned unidades) {
  const unsigned d = pontosHorizontais(unidades);
  if (d >= larguraImpressao) return;
  ajustarPosicaoHorizontal(unidades);
  PrintSettings::margemEsquerda = d;
  Driver::margemEsquerda = d;
}

void Engine::definirLarguraAreaImpressao(unsigned unidades) {
  // The right limit is margin plus width, added in 64 bits so that it cannot wrap, then capped at
  // the line: margin 24 and width 600 on a 576-dot line give 576.
  const uint64_t fim = static_cast<uint64_t>(PrintSettings::margemEsquerda) + pontosHorizontais(unidades);
  limiteDireito = static_cast<unsigned>(std::min<uint64_t>(fim, larguraImpressao));
}

void Engine::redefinirUnidadeMovimentacao(unsigned x, unsigned y) {
  if (x > 1023 || y > 1023) return;
  unidadeHorizontal = x;
  unidadeVertical = y;
}

void Engine::deslocarVertical(int unidades) {
  if (unidades > 0) avancarPapel(pontosVerticais(static_cast<unsigned>(unidades)));
}

void Engine::selecionarModoInvertido(bool) {}

// ---- Barcodes ----

void Engine::imprimirCodigoBarras(int tipo, const char* dados, int tamanho) {
  if (!dados || tamanho <= 0 || tipo < 0 || tipo > 8) return;
  RasterizadorCodigoBarras r(*this, tipo, dados, tamanho);
  // Nothing is drawn when the data cannot be encoded.
  if (r.codificar()) r.imprimir();
}

void Engine::imprimirCodigoBarrasSimples(int tipo, const char* texto) {
  imprimirCodigoBarras(tipo, texto, texto ? static_cast<int>(strlen(texto)) : 0);
}

void Engine::selecionarFonteHRI(int n) {
  if (n >= 0 && n <= 5) atributosHRI = (atributosHRI & ~7u) | static_cast<unsigned>(n);
}

// The mask maps the digits '0' to '3' and the plain values 0 to 3 to the same result, as '2' is
// 0x32 and leaves 2.
void Engine::selecionarPosicaoHRI(int n) { opcoesCodigoBarras.posicaoHRI = static_cast<uint8_t>(n & 3); }

void Engine::selecionarAlturaCodigoBarras(int n) {
  if (n >= 4 && n <= 1023) opcoesCodigoBarras.altura = static_cast<uint16_t>(n);
}

void Engine::selecionarLarguraCodigoBarras(int n) {
  if (n >= 1 && n <= 6) opcoesCodigoBarras.largura = static_cast<uint8_t>(n);
}

void Engine::definirOpcaoCodigoBarras(unsigned o) { opcoesCodigoBarras.opcao = static_cast<uint8_t>(o); }

void Engine::definirAtributosHRI(unsigned palavra) {
  if ((palavra & 7) <= 5) atributosHRI = palavra;
}

void Engine::definirIndicadorCodigoBarras(unsigned i) {
  if ((i | 0x30) == '0' || (i | 0x30) == '1') opcoesCodigoBarras.indicador = static_cast<uint8_t>(i & 1);
}

// ---- User-defined characters ----

void Engine::iniciarCaracteresUsuario(unsigned y, unsigned c1, unsigned c2) {
  gravarMacro();
  const unsigned largura = fonteTexto().largura;
  // Only three-byte columns, fonts 8 to 16 dots wide and codes 32 to 126 are accepted, so a
  // character takes at most 48 bytes. For a 12-dot font, codes 65 to 66 wait for 2 * 36 = 72.
  if (c1 >= 32 && c1 <= c2 && c2 <= 126 && y == 3 && largura >= 8 && largura <= 16) {
    usuario.bytesPorColuna = y;
    usuario.codigo = c1;
    usuario.ultimo = c2;
    usuario.porCaractere = y * largura;
    usuario.recebidos = 0;
    definirEstadoParser(&Engine::coletarCaracteresUsuario, (c2 - c1 + 1) * usuario.porCaractere);
    return;
  }
  // Refused: the characters' bytes still follow when their count is known.
  if (c1 <= c2) {
    descartar_ = static_cast<uint64_t>(c2 - c1 + 1) * y * largura;
    if (descartar_) definirEstadoParser(&Engine::descartarByte, static_cast<unsigned>(descartar_));
  }
}

void Engine::coletarCaracteresUsuario(int c) {
  if (usuario.recebidos < sizeof usuario.dados) usuario.dados[usuario.recebidos] = static_cast<uint8_t>(c);
  // Each character is stored as soon as its bytes are complete, then the buffer restarts for the
  // next code until ultimo is done.
  if (++usuario.recebidos < usuario.porCaractere) return;
  definirCaracteresUsuario(static_cast<char>(usuario.codigo), static_cast<int>(fonteTexto().largura),
                           static_cast<int>(usuario.bytesPorColuna), reinterpret_cast<const char*>(usuario.dados));
  usuario.recebidos = 0;
  if (++usuario.codigo > usuario.ultimo) manipulador = &Engine::processarCaractere;
}

void Engine::definirCaracteresUsuario(char codigo, int largura, int y, const char* dados) {
  // The cast through unsigned char keeps codes above 127 from turning negative where char is
  // signed.
  definirCaracterUsuario(fonteTexto(), static_cast<unsigned char>(codigo), largura, y, dados);
}

}  // namespace Printer
}  // namespace Tarvik
