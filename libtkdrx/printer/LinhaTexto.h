#pragma once
// Line building and rendering of the engine's text, written over any ring
// that has the engine's members (the engine itself, which makes these its
// friends, or a plain raster in the tests): the print settings, posEscrita,
// larguraImpressao, capacidade, raster, the line state `linha`, and the
// operations imprimirLinha, desenharBloco, reiniciarLinha and
// aguardarEspacoLivre. The alignment and margin are read as PrintSettings
// members: the engine's Driver base has fields of the same names.
#include <algorithm>
#include <cstdint>

#include "printer/Fonte.h"
#include "printer/PaginaCodigo.h"

namespace Tarvik {
namespace Printer {
namespace Texto {

constexpr unsigned kGlifoBruto = 0x8000;  // bit 15: a raw glyph index
constexpr unsigned kSublinhado = 0x08, kNegrito = 0x10, kReverso = 0x20;

inline unsigned multiplicadorLargura(unsigned modo) { return ((modo >> 8) & 0x0F) + 1; }
inline unsigned multiplicadorAltura(unsigned modo) { return ((modo >> 12) & 0x0F) + 1; }

// The glyph a printable code draws in font f.
template <class E>
const Glifo* glifoDoCaractere(const E& e, DescritorFonte& f, int c) {
  const unsigned indice = static_cast<unsigned>(c) & ~kGlifoBruto;
  const Glifo* g = (c & kGlifoBruto) ? &f.glifos[indice] : &f.glifos[glifoDoByte(e.paginaCodigo, indice)];
  if (e.caracteresUsuario && c >= 32 && c <= 127 && f.usuario[c - 32].dados) g = &f.usuario[c - 32];
  return g;
}

// A printable byte (or a raw glyph index with bit 15) into the current line.
template <class E>
void adicionarCaractere(E& e, int c) {
  const unsigned indice = static_cast<unsigned>(c) & ~kGlifoBruto;
  if (indice >= kNumeroGlifos) return;
  auto& L = e.linha;
  const unsigned maximo = sizeof(L.glifos) / sizeof(L.glifos[0]);
  if (L.transbordou && !e.quebraAutomatica) return;
  const unsigned modo = e.modoTexto;
  const unsigned numeroFonte = modo & 7;
  DescritorFonte& f = descritorFonte(numeroFonte);
  const Glifo* g = glifoDoCaractere(e, f, c);
  const unsigned W = multiplicadorLargura(modo), H = multiplicadorAltura(modo);
  const unsigned avanco = g->avanco * W;
  const unsigned espacamento = (e.espacamentoCaracteres + f.espacoExtra) * W;
  const unsigned largura = e.larguraImpressao;
  unsigned col = e.posEscrita % largura;
  if (col + avanco > e.limiteDireito || L.transbordou || L.quantidade >= maximo) {
    if (e.quebraAutomatica) e.imprimirLinha();
    col = e.posEscrita % largura;
    if (col + avanco > e.limiteDireito) {
      L.transbordou = true;
      return;
    }
    // A full record table drops the character whether or not the line could
    // be printed (wrap off, or a line the ring had no room for).
    if (L.quantidade >= maximo) {
      L.transbordou = true;
      return;
    }
  }
  auto& r = L.glifos[L.quantidade];
  r.modo = modo;
  r.avanco = avanco;
  r.altura = f.altura * H;
  r.linhaBase = f.linhaBase * H;
  r.posicao = e.posEscrita;
  r.glifo = g;
  r.fonte = numeroFonte;
  r.espacamento = espacamento;
  L.menorColuna = std::min<unsigned>(L.menorColuna, col);
  const unsigned capacidade = e.capacidade;
  L.maiorColuna = std::max<unsigned>(L.maiorColuna, col + avanco);
  if (col + avanco >= largura) {
    // A cell that ends at the edge fills the line: the position stays on
    // it (its last column), or the next line would start one row lower.
    e.posEscrita = e.posEscrita - col + largura - 1;
    L.transbordou = true;
  } else {
    e.posEscrita = (e.posEscrita + avanco) % capacidade;
    if (col + avanco + espacamento >= largura)
      L.transbordou = true;
    else
      e.posEscrita = (e.posEscrita + espacamento) % capacidade;
  }
  L.maiorAltura = std::max<unsigned>(L.maiorAltura, r.altura);
  L.maiorLinhaBase = std::max<unsigned>(L.maiorLinhaBase, r.linhaBase);
  ++L.quantidade;
}

// XOR of `pontos` dots from bit position p, clipped at its line's end.
template <class E>
void inverterFaixa(E& e, unsigned p, unsigned pontos) {
  const unsigned largura = e.larguraImpressao;
  const unsigned col = p % largura;
  pontos = std::min(pontos, largura - col);
  for (unsigned k = 0; k < pontos; ++k) {
    const unsigned b = p + k;
    e.raster[b / 8] ^= static_cast<uint8_t>(1u << (b % 8));
  }
}

// The line into the ring (alignment, baseline, underline, bold,
// reverse); false when the ring had no room and the line was discarded.
template <class E, class BlocoT>
bool renderizarLinha(E& e) {
  auto& L = e.linha;
  if (L.quantidade == 0) return true;
  if (!e.aguardarEspacoLivre(std::max<unsigned>(L.maiorAltura, e.espacamentoLinhas), true)) {
    e.reiniciarLinha();
    return false;
  }
  const unsigned largura = e.larguraImpressao;
  const unsigned capacidade = e.capacidade;
  // Columns are moved within each glyph's own ring line.
  auto moverColuna = [&](unsigned& posicao, unsigned novaColuna) {
    posicao = posicao - posicao % largura + std::min(novaColuna, largura - 1);
  };
  const int alinhamento = e.PrintSettings::alinhamento;
  const unsigned limite = e.limiteDireito, margem = e.PrintSettings::margemEsquerda;
  const unsigned area = limite > margem ? limite - margem : 0;
  unsigned usado = L.maiorColuna > L.menorColuna ? L.maiorColuna - L.menorColuna : 0;
  if (alinhamento != 0 && usado > 0 && usado < area) {
    if (alinhamento == 7) {
      const unsigned primeiro = L.glifos[0].avanco;
      const unsigned u = usado > primeiro ? usado - primeiro : 0;
      const unsigned a = area - std::min(area, primeiro);
      if (u > 0)
        for (unsigned i = 0; i < L.quantidade; ++i) {
          const unsigned x = L.glifos[i].posicao % largura;
          const unsigned dx = x > L.menorColuna ? x - L.menorColuna : 0;
          moverColuna(L.glifos[i].posicao, L.menorColuna + static_cast<unsigned>(uint64_t(dx) * a / u));
        }
    } else if (limite > usado + L.menorColuna) {
      unsigned deslocamento = limite - usado - L.menorColuna;
      if (alinhamento == 1) deslocamento /= 2;
      const unsigned desde = alinhamento == 6 ? std::min(L.indiceAlinhamento, L.quantidade) : 0;
      for (unsigned i = desde; i < L.quantidade; ++i)
        moverColuna(L.glifos[i].posicao, L.glifos[i].posicao % largura + deslocamento);
      if (alinhamento == 6) e.PrintSettings::alinhamento = 0;
    }
  }
  static const uint8_t kUns[4] = {0xFF, 0x7F, 0xFF, 0x7F};  // two rows of 15 dots
  for (unsigned i = 0; i < L.quantidade; ++i) {
    auto& r = L.glifos[i];
    const Glifo* g = r.glifo;
    const unsigned H = multiplicadorAltura(r.modo);
    const uint8_t ampliacao = static_cast<uint8_t>(r.modo >> 8);
    const unsigned inicio = (r.posicao + (L.maiorLinhaBase - r.linhaBase) * largura) % capacidade;
    BlocoT b;
    b.largura = g->avanco;
    b.linhas = g->linhas;
    b.ampliacao = ampliacao;
    b.dados = g->dados;
    b.posicao = (inicio + g->topo * H * largura) % capacidade;
    if (b.dados && b.linhas) e.desenharBloco(b);
    if ((r.modo & kSublinhado) && g->avanco > 0 && g->avanco <= 15) {
      BlocoT s;
      uint8_t uns[4];
      const unsigned porLinha = (g->avanco + 7) / 8;
      for (unsigned k = 0; k < 2 * porLinha; ++k) uns[k] = kUns[k % 2];
      if (porLinha == 1)
        uns[0] = uns[1] = static_cast<uint8_t>((1u << g->avanco) - 1);
      else
        uns[1] = uns[3] = static_cast<uint8_t>((1u << (g->avanco - 8)) - 1);
      s.largura = g->avanco;
      s.linhas = 2;
      s.ampliacao = ampliacao;
      s.dados = uns;
      // One row under the ink, but never past the cell: below it lies the
      // next line, which would take the underline of a descender.
      const unsigned altura = r.altura / H;
      const unsigned linhaSublinhado = std::min(g->topo + g->linhas + 1, altura > 2 ? altura - 2 : 0);
      s.posicao = (inicio + linhaSublinhado * H * largura) % capacidade;
      e.desenharBloco(s);
    }
    if ((r.modo & kNegrito) && b.dados && b.linhas) {
      // One dot to the right, within the same ring line.
      if ((b.posicao % largura) + 1 < largura) {
        b.posicao += 1;
        e.desenharBloco(b);
      }
    }
    if (r.modo & kReverso)
      for (unsigned y = 0; y < r.altura; ++y) inverterFaixa(e, (inicio + y * largura) % capacidade, r.avanco + r.espacamento);
  }
  e.reiniciarLinha();
  return true;
}

// Empties the line state.
template <class E>
void reiniciarLinha(E& e) {
  auto& L = e.linha;
  L.quantidade = 0;
  L.maiorColuna = 0;
  L.menorColuna = e.larguraImpressao;
  L.maiorAltura = 0;
  L.maiorLinhaBase = 0;
  L.indiceAlinhamento = 0;
  L.transbordou = false;
}

}  // namespace Texto
}  // namespace Printer
}  // namespace Tarvik
