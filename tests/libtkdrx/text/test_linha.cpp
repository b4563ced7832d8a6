// Line building and rendering on a plain ring: wrap, the record limit,
// alignment, baselines, styles and magnification, against rasters painted
// dot by dot from the glyph tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Anel.h"
#include "printer/SimbolosGlifos.h"

using namespace Tarvik::Printer;
using teste::Anel;

namespace {

// An independent painter: glyph i of font f at (x, y) with magnification.
struct Pintura {
  unsigned largura, altura;
  std::vector<uint8_t> p;
  Pintura(unsigned w, unsigned h) : largura(w), altura(h), p(w * h, 0) {}
  void ponto(unsigned x, unsigned y, bool xorar = false) {
    if (x >= largura || y >= altura) return;
    if (xorar)
      p[y * largura + x] ^= 1;
    else
      p[y * largura + x] = 1;
  }
  void glifo(const Glifo& g, unsigned x, unsigned y, unsigned W = 1, unsigned H = 1) {
    const unsigned porLinha = (g.avanco + 7) / 8;
    for (unsigned r = 0; r < g.linhas; ++r)
      for (unsigned c = 0; c < g.avanco; ++c)
        if (g.dados[r * porLinha + c / 8] >> (c % 8) & 1)
          for (unsigned a = 0; a < H; ++a)
            for (unsigned b = 0; b < W; ++b) ponto(x + c * W + b, y + (g.topo + r) * H + a);
  }
  std::string desenho() const {
    std::string s;
    for (unsigned y = 0; y < altura; ++y) {
      for (unsigned x = 0; x < largura; ++x) s += p[y * largura + x] ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

const Glifo& glifo(unsigned fonte, unsigned i) { return descritorFonte(fonte).glifos[i]; }

}  // namespace

// One style per row of the table, each against its painting.
TEST(LinhaTexto, EstilosEFontesContraPintura) {
  struct Caso {
    const char* nome;
    unsigned modo;
    const char* texto;
  } casos[] = {
      {"1 font 0 plain", 0x0000, "Ag"},
      {"2 font 2 plain", 0x0002, "Ag"},
      {"3 font 4 plain", 0x0004, "Ag"},
      {"4 font 5 plain", 0x0005, "Ag"},
      {"5 underline (ESC - 1)", 0x0008, "a b"},
      {"6 bold (ESC E 1)", 0x0010, "Hx"},
      {"7 reverse (GS B 1)", 0x0020, "Hi"},
      {"8 double width (GS ! 0x10)", 0x0100, "Ok"},
      {"9 double height (GS ! 0x01)", 0x1000, "Ok"},
      {"10 width 3 height 2, underline", 0x1208, "W"},
      {"11 font 4 bold underline", 0x001C, "Ze"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Anel anel(256, 120);
    anel.modoTexto = c.modo;
    anel.texto(c.texto);
    ASSERT_TRUE(anel.renderizarLinha());
    const unsigned fonte = c.modo & 7, W = ((c.modo >> 8) & 15) + 1, H = ((c.modo >> 12) & 15) + 1;
    const DescritorFonte& f = descritorFonte(fonte);
    Pintura esperado(256, 60);
    unsigned x = 0;
    for (const char* s = c.texto; *s; ++s) {
      const Glifo& g = glifo(fonte, static_cast<unsigned char>(*s));
      if (g.dados) esperado.glifo(g, x, 0, W, H);
      if ((c.modo & 0x10) && g.dados) esperado.glifo(g, x + 1, 0, W, H);
      if (c.modo & 0x08)
        for (unsigned r = 0; r < 2 * H; ++r)
          for (unsigned d = 0; d < g.avanco * W; ++d)
            esperado.ponto(x + d, std::min(g.topo + g.linhas + 1, f.altura - 2) * H + r);
      x += g.avanco * W;
    }
    if (c.modo & 0x20)
      for (unsigned y = 0; y < f.altura * H; ++y)
        for (unsigned d = 0; d < x; ++d) esperado.ponto(d, y, true);
    EXPECT_EQ(anel.desenho(0, 60), esperado.desenho());
  }
}

// The underline runs one row under the baseline across letters and spaces.
TEST(LinhaTexto, SublinhadoSobALinhaBase) {
  Anel anel(256, 60);
  anel.modoTexto = 0x08;
  anel.texto("ab cd");
  ASSERT_TRUE(anel.renderizarLinha());
  const unsigned base = descritorFonte(0).linhaBase;  // 18
  for (unsigned x = 0; x < 45; ++x) {
    EXPECT_TRUE(anel.ponto(x, base + 1)) << x;
    EXPECT_TRUE(anel.ponto(x, base + 2)) << x;
  }
  EXPECT_FALSE(anel.ponto(45, base + 1));
  // Descenders reach the cell's last row: their underline stays in the cell
  // (rows 19-20), so the next line never gets it.
  Anel d(256, 60);
  d.modoTexto = 0x08;
  d.texto("gjpq,");
  ASSERT_TRUE(d.renderizarLinha());
  for (unsigned x = 0; x < 45; ++x) {
    EXPECT_TRUE(d.ponto(x, 19) && d.ponto(x, 20)) << x;
    for (unsigned y = 21; y < 30; ++y) EXPECT_FALSE(d.ponto(x, y)) << x << "," << y;
  }
}

// Font 0 on 512 dots: the 57th character starts at 504.
TEST(LinhaTexto, QuebraAutomaticaNa57aLetra) {
  const std::string linha(57, 'M');
  {
    Anel anel(512, 200);
    anel.quebraAutomatica = 1;
    anel.texto(linha);
    // 56 went out as one line; the 57th opens the next one.
    EXPECT_EQ(anel.linhaAtual(), 21u);
    EXPECT_EQ(anel.linha.quantidade, 1u);
    EXPECT_EQ(anel.posEscrita % 512, 9u);
  }
  {
    Anel anel(512, 200);
    anel.texto(linha + "MMM");
    EXPECT_EQ(anel.linha.quantidade, 56u);
    EXPECT_TRUE(anel.linha.transbordou);
    EXPECT_EQ(anel.linhaAtual(), 0u);
    anel.imprimirLinha();
    anel.texto("M");  // the next line takes text again
    EXPECT_EQ(anel.linha.quantidade, 1u);
  }
}

// A line whose last cell ends exactly at the right edge stays on its ring
// line: the next line starts one line height lower, not one dot row more.
TEST(LinhaTexto, LinhaCheiaFicaNaSuaLinha) {
  const unsigned avanco = glifo(2, 'M').avanco, extra = descritorFonte(2).espacoExtra;
  for (unsigned largura : {500u, 512u}) {
    // A character spacing that makes the last of n cells end at the edge.
    unsigned espacamento = 0, cheia = 0;
    for (unsigned s = 0; s < 600 && !cheia; ++s)
      if ((largura - avanco) % (avanco + extra + s) == 0) {
        espacamento = s;
        cheia = (largura - avanco) / (avanco + extra + s) + 1;
      }
    ASSERT_GT(cheia, 1u);
    for (unsigned n : {cheia - 1, cheia}) {
      SCOPED_TRACE(std::to_string(largura) + " dots, " + std::to_string(n) + " glyphs");
      auto anel = [&] {
        Anel a(largura, 200);
        a.modoTexto = 2;
        a.espacamentoCaracteres = espacamento;
        return a;
      };
      Anel cheio = anel();
      cheio.texto(std::string(n, 'M'));
      ASSERT_EQ(cheio.linha.quantidade, n);
      EXPECT_EQ(cheio.linhaAtual(), 0u);
      const unsigned h = cheio.linha.maiorAltura;
      cheio.imprimirLinha();
      EXPECT_EQ(cheio.linhaAtual(), h);
      EXPECT_EQ(cheio.posEscrita % largura, 0u);
      // The next line's glyph sits where it does after a one-glyph line.
      cheio.texto("M");
      Anel curto = anel();
      curto.texto("M");
      curto.imprimirLinha();
      curto.texto("M");
      EXPECT_EQ(cheio.linha.glifos[0].posicao, curto.linha.glifos[0].posicao);
    }
  }
}

// 120 records at most: zero-width glyphs (font 4 past 282, raw indices).
TEST(LinhaTexto, LimiteDe120Registros) {
  for (bool quebra : {false, true}) {
    SCOPED_TRACE(quebra);
    Anel anel(512, 200);
    anel.modoTexto = 4;
    anel.quebraAutomatica = quebra;
    for (int i = 0; i < 121; ++i) Texto::adicionarCaractere(anel, 0x8000 | 300);
    if (quebra) {
      EXPECT_EQ(anel.linha.quantidade, 1u);
      EXPECT_EQ(anel.linhaAtual(), 23u);  // a line of font 4 went out
    } else {
      EXPECT_EQ(anel.linha.quantidade, 120u);
      EXPECT_TRUE(anel.linha.transbordou);
      for (int i = 0; i < 50; ++i) Texto::adicionarCaractere(anel, 'A');
      EXPECT_EQ(anel.linha.quantidade, 120u);
    }
  }
  // Glyph indices past 383 are nothing.
  Anel anel;
  Texto::adicionarCaractere(anel, 0x8000 | 384);
  EXPECT_EQ(anel.linha.quantidade, 0u);
}

// Alignment on 512 dots: a 100-dot line (ten 10-dot glyphs of font 2).
TEST(LinhaTexto, Alinhamento) {
  struct Caso {
    int alinhamento;
    unsigned margem, limite, primeira;  // first inked column expected
  } casos[] = {
      {0, 0, 512, 0},     // 1: left
      {1, 0, 512, 206},   // 2: centre, (512 - 100) / 2
      {2, 0, 512, 412},   // 3: right
      {3, 0, 512, 412},   // 4: any other value right-aligns
      {1, 40, 512, 226},  // 5: centre with the line starting at the margin 40
      {1, 0, 400, 150},   // 6: centre on a print area of 400
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.alinhamento << " margin " << c.margem);
    Anel anel(512, 60);
    anel.modoTexto = 2;
    anel.margemEsquerda = c.margem;
    anel.limiteDireito = c.limite;
    anel.posEscrita = c.margem;
    anel.alinhamento = c.alinhamento;
    anel.texto("||||||||||");
    ASSERT_TRUE(anel.renderizarLinha());
    // '|' has ink in its middle column only: its first inked column in the cell.
    const Glifo& g = glifo(2, '|');
    unsigned dx = 99;
    for (unsigned x = g.avanco; x-- > 0;)
      for (unsigned r = 0; r < g.linhas; ++r)
        if (g.dados[r * ((g.avanco + 7) / 8) + x / 8] >> (x % 8) & 1) dx = x;
    unsigned primeira = 9999;
    for (unsigned x = 0; x < 512 && primeira == 9999; ++x)
      for (unsigned y = 0; y < 23; ++y)
        if (anel.ponto(x, y)) {
          primeira = x;
          break;
        }
    EXPECT_EQ(primeira, c.primeira + dx);
  }
}

// Justified (7): the glyphs spread so the last ends at the right edge.
TEST(LinhaTexto, Justificado) {
  Anel anel(512, 60);
  anel.modoTexto = 2;
  anel.alinhamento = 7;
  anel.texto("AB CD");
  auto inicioDe = [&](unsigned i) { return anel.linha.glifos[i].posicao % 512; };
  std::vector<unsigned> antes;
  for (unsigned i = 0; i < 5; ++i) antes.push_back(inicioDe(i));
  ASSERT_TRUE(anel.renderizarLinha());
  // u = 50 - 10 = 40, a = 512 - 10 = 502: glyph i moves to 10 i * 502 / 40.
  Anel ref(512, 60);
  ref.modoTexto = 2;
  const char* t = "AB CD";
  for (unsigned i = 0; i < 5; ++i) {
    ref.posEscrita = antes[i] * 502 / 40;
    Texto::adicionarCaractere(ref, static_cast<unsigned char>(t[i]));
    ASSERT_TRUE(ref.renderizarLinha());
  }
  EXPECT_EQ(anel.desenho(0, 23), ref.desenho(0, 23));
  EXPECT_EQ(4u * 10 * 502 / 40, 502u);  // the last glyph ends at 512
}

// Mixed fonts and heights share one baseline: the largest.
TEST(LinhaTexto, LinhaBaseComum) {
  Anel anel(256, 80);
  anel.texto("x");                // font 0, baseline 18
  anel.modoTexto = 5;
  anel.texto("x");                // font 5, baseline 20
  anel.modoTexto = 0x1000;
  anel.texto("x");                // font 0 double height, baseline 36
  EXPECT_EQ(anel.linha.maiorLinhaBase, 36u);
  EXPECT_EQ(anel.linha.maiorAltura, 42u);
  ASSERT_TRUE(anel.renderizarLinha());
  // The last ink row of each 'x' sits on row 35, just above the baseline.
  auto ultimaLinha = [&](unsigned x0, unsigned x1) {
    int u = -1;
    for (unsigned y = 0; y < 80; ++y)
      for (unsigned x = x0; x < x1; ++x)
        if (anel.ponto(x, y)) u = static_cast<int>(y);
    return u;
  };
  EXPECT_EQ(ultimaLinha(0, 9), 35);
  EXPECT_EQ(ultimaLinha(9, 19), 35);
  EXPECT_EQ(ultimaLinha(19, 28), 35);
}

// Byte 0xE7: Latin-1 c cedilla without a page, PC437's glyph after ESC t 0.
TEST(LinhaTexto, PaginaDeCodigoNaLinha) {
  Anel a, b;
  a.texto("\xE7");
  b.paginaCodigo = paginaCodigoNumero(0);
  b.texto("\xE7");  // PC437 0xE7 is tau
  EXPECT_EQ(a.linha.glifos[0].glifo, &glifo(0, 0xE7));
  EXPECT_EQ(b.linha.glifos[0].glifo, &glifo(0, glifoDeUnicode(0x03C4)));
  // A raw index (bit 15) ignores the page.
  Texto::adicionarCaractere(b, 0x8000 | 0xE7);
  EXPECT_EQ(b.linha.glifos[1].glifo, &glifo(0, 0xE7));
}

// User characters replace codes 32-127 only while they are on.
TEST(LinhaTexto, CaracteresUsuario) {
  DescritorFonte& f = descritorFonte(0);
  char dados[27];
  for (int i = 0; i < 27; ++i) dados[i] = static_cast<char>(0xFF);
  ASSERT_TRUE(definirCaracterUsuario(f, '~', 9, 3, dados));
  Anel anel(256, 60);
  anel.texto("~");
  EXPECT_EQ(anel.linha.glifos[0].glifo, &f.glifos['~']);
  anel.caracteresUsuario = 1;
  anel.texto("~");
  EXPECT_EQ(anel.linha.glifos[1].glifo, &f.usuario['~' - 32]);
  ASSERT_TRUE(anel.renderizarLinha());
  for (unsigned y = 0; y < 21; ++y)
    for (unsigned x = 9; x < 18; ++x) EXPECT_TRUE(anel.ponto(x, y)) << x << "," << y;
  limparCaracteresUsuario(f);
}

// No room in the ring: the line is discarded and nothing drawn.
TEST(LinhaTexto, SemEspacoDescartaALinha) {
  Anel anel(256, 60);
  anel.texto("abc");
  anel.semEspaco = true;
  EXPECT_FALSE(anel.renderizarLinha());
  EXPECT_EQ(anel.linha.quantidade, 0u);
  EXPECT_EQ(anel.desenho(0, 30), Anel(256, 60).desenho(0, 30));
}
