/*
 * Keeps a one-bit-per-dot raster whose rows wrap from last to first, and feeds it line by line.
 * Blocks are OR-ed in at a dot position, imprimirLinha renders the pending line and then moves
 * posEscrita down, and the dump functions read rows back as characters or PBM.
 */
#include "Anel.h"

#include <fstream>

namespace teste {

Anel::Anel(unsigned largura, unsigned linhas)
    : larguraImpressao(largura), capacidade(largura * linhas), raster(capacidade / 8 + 8, 0) {
  limiteDireito = largura;
  reiniciarLinha();
}

void Anel::desenharBloco(const BlocoAnel& b) {
  if (!b.dados) return;
  // Each nibble holds a factor minus one, width in the low one: 0x10 gives W = 1, H = 2.
  const unsigned W = (b.ampliacao & 0x0F) + 1, H = ((b.ampliacao >> 4) & 0x0F) + 1;
  const unsigned porLinha = (b.largura + 7) / 8;
  const unsigned col0 = b.posicao % larguraImpressao, linha0 = b.posicao / larguraImpressao;
  const unsigned linhas = capacidade / larguraImpressao;
  for (unsigned y = 0; y < b.linhas; ++y)
    for (unsigned x = 0; x < b.largura; ++x) {
      if (!(b.dados[y * porLinha + x / 8] >> (x % 8) & 1)) continue;
      for (unsigned hy = 0; hy < H; ++hy)
        for (unsigned wx = 0; wx < W; ++wx) {
          const unsigned col = col0 + x * W + wx;
          // Dots past the right edge are cut; otherwise they would land at the start of the next
          // row.
          if (col >= larguraImpressao) continue;
          const unsigned p = ((linha0 + y * H + hy) % linhas) * larguraImpressao + col;
          raster[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
        }
    }
}

void Anel::imprimirLinha() {
  unsigned h = linha.maiorAltura;
  // The spacing is a minimum height; the font's own height counts only when both are zero, as on
  // an empty line.
  if (h <= espacamentoLinhas) h = espacamentoLinhas;
  if (h == 0) {
    const auto& f = Tarvik::Printer::descritorFonte(modoTexto & 7);
    h = f.altura * Tarvik::Printer::Texto::multiplicadorAltura(modoTexto);
  }
  if (!renderizarLinha()) return;
  const unsigned linhaOrigem = posEscrita / larguraImpressao;
  // The modulo wraps the feed: with 200 rows, row 195 plus 21 continues at row 16.
  posEscrita = ((linhaOrigem + h) * larguraImpressao) % capacidade + margemEsquerda;
}

std::string Anel::desenho(unsigned y0, unsigned y1, unsigned x0, unsigned x1) const {
  // Zero, the default, means the full width.
  if (x1 == 0) x1 = larguraImpressao;
  std::string s;
  for (unsigned y = y0; y < y1; ++y) {
    for (unsigned x = x0; x < x1; ++x) s += ponto(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

void gravarPBM(const std::string& caminho, const uint8_t* raster, unsigned largura, unsigned y0, unsigned y1) {
  std::ofstream f(caminho, std::ios::binary);
  f << "P4\n" << largura << " " << (y1 - y0) << "\n";
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned k = 0; k < largura / 8; ++k) {
      // Ring bytes are least significant bit first; PBM wants the leftmost dot high.
      uint8_t v = raster[(y * largura) / 8 + k], r = 0;
      for (int b = 0; b < 8; ++b)
        if (v >> b & 1) r |= static_cast<uint8_t>(0x80 >> b);
      f.put(static_cast<char>(r));
    }
}

}  // namespace teste
