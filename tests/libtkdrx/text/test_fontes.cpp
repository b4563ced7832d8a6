// The generated font and code-page tables: cell sizes, glyph layout and
// metrics, and every code-page map against the C library's iconv tables.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

#include "printer/Fonte.h"
#include "printer/PaginaCodigo.h"
#include "printer/SimbolosGlifos.h"

using namespace Tarvik::Printer;

namespace {

// Unicode character of byte b in an iconv code page; 0 when undefined.
uint32_t unicode(const char* pagina, unsigned b) {
  iconv_t cd = iconv_open("UTF-32LE", pagina);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
  char in = static_cast<char>(b);
  unsigned char out[8] = {};
  char* pin = &in;
  char* pout = reinterpret_cast<char*>(out);
  size_t nin = 1, nout = sizeof out;
  const size_t rc = iconv(cd, &pin, &nin, &pout, &nout);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || sizeof out - nout != 4) return 0;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

bool glifosIguais(const Glifo& a, const Glifo& b) {
  if (a.avanco != b.avanco || a.linhas != b.linhas || a.topo != b.topo) return false;
  if (!a.dados || !b.dados) return a.dados == b.dados;
  return std::memcmp(a.dados, b.dados, a.linhas * ((a.avanco + 7) / 8)) == 0;
}

}  // namespace

// Cell, baseline and glyph count by font number; numbers that share a
// descriptor share one object.
TEST(FontesEmbutidas, TabelaDeFontes) {
  struct Caso {
    unsigned fonte, largura, altura, linhaBase, glifos;
  } casos[] = {
      {0, 9, 21, 18, 384},   // 1: fonts 0 and 1, one descriptor
      {1, 9, 21, 18, 384},   // 2
      {2, 10, 23, 20, 384},  // 3: fonts 2 and 3
      {3, 10, 23, 20, 384},  // 4
      {4, 12, 23, 19, 283},  // 5: font 4, glyphs 0-282
      {5, 10, 24, 20, 384},  // 6
      {6, 10, 24, 20, 384},  // 7: entries 6 and 7 exist, no selector reaches them
      {7, 10, 24, 20, 384},  // 8
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fonte);
    const DescritorFonte& f = descritorFonte(c.fonte);
    EXPECT_EQ(f.largura, c.largura);
    EXPECT_EQ(f.altura, c.altura);
    EXPECT_EQ(f.linhaBase, c.linhaBase);
    EXPECT_EQ(f.numeroGlifos, c.glifos);
    EXPECT_EQ(f.espacoExtra, 0u);
    EXPECT_NE(f.bitmap, nullptr);
  }
  EXPECT_EQ(&descritorFonte(0), &descritorFonte(1));
  EXPECT_EQ(&descritorFonte(2), &descritorFonte(3));
  EXPECT_NE(&descritorFonte(1), &descritorFonte(2));
}

// Every glyph lies in its cell, letters have ink, blank glyphs put the
// underline one row under the baseline like the inked ones.
TEST(FontesEmbutidas, MetricasDosGlifos) {
  for (unsigned n : {0u, 2u, 4u, 5u}) {
    const DescritorFonte& f = descritorFonte(n);
    for (unsigned i = 0; i < kNumeroGlifos; ++i) {
      SCOPED_TRACE(testing::Message() << "font " << n << " glyph " << i);
      const Glifo& g = f.glifos[i];
      if (i >= f.numeroGlifos) {
        EXPECT_EQ(g.avanco, 0u);
        EXPECT_EQ(g.dados, nullptr);
        continue;
      }
      EXPECT_EQ(g.avanco, f.largura);
      EXPECT_LE(g.topo + g.linhas, f.altura);
      EXPECT_GE(g.topo + g.linhas, f.linhaBase);  // underline at or below the baseline
      if (!g.dados) {
        EXPECT_EQ(g.topo + g.linhas, f.linhaBase);
        continue;
      }
      // Dots past the advance are never set.
      const unsigned porLinha = (g.avanco + 7) / 8;
      for (unsigned r = 0; r < g.linhas; ++r)
        for (unsigned x = g.avanco; x < porLinha * 8; ++x) EXPECT_FALSE(g.dados[r * porLinha + x / 8] >> (x % 8) & 1);
    }
    // ASCII, Latin-1 letters and the table's symbols that the font holds have ink.
    for (unsigned i = 33; i < 256; ++i) {
      if (i == 127 || (i >= 128 && i <= 160) || i == 173) continue;  // DEL, C1 slots, NBSP, soft hyphen
      EXPECT_NE(f.glifos[i].dados, nullptr) << "font " << n << " glyph " << i;
    }
    for (unsigned k = 0; k < 160; ++k) {
      const unsigned slot = slotSimbolo(k);
      if (slot >= f.numeroGlifos) continue;
      EXPECT_EQ(kSimbolosGlifos[k] != 0, f.glifos[slot].dados != nullptr) << "font " << n << " slot " << slot;
    }
    EXPECT_EQ(f.glifos[' '].dados, nullptr);
  }
}

// Each map against iconv: a byte whose character is ASCII/Latin-1 draws that
// glyph, a symbol of the layout its slot, an undefined byte the blank.
TEST(PaginasCodigo, MapasConferemComIconv) {
  struct Caso {
    int numero;
    const char* iconv;
  } casos[] = {{0, "CP437"}, {2, "CP850"}, {3, "CP860"}, {16, "CP1252"}, {255, "CP858"}};
  ASSERT_EQ(sizeof casos / sizeof casos[0], kNumeroPaginasCodigo);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.iconv);
    const PaginaCodigo* p = paginaCodigoNumero(c.numero);
    ASSERT_NE(p, nullptr);
    for (unsigned b = 128; b < 256; ++b) {
      const uint32_t u = unicode(c.iconv, b);
      ASSERT_NE(u, 0xFFFFFFFFu) << "iconv lacks " << c.iconv;
      const unsigned esperado = u ? glifoDeUnicode(u) : kGlifoSemCaracter;
      EXPECT_GE(esperado, 128u) << "byte " << b;
      EXPECT_EQ(glifoDoByte(p, b), esperado) << "byte " << b;
    }
    for (unsigned b = 0; b < 128; ++b) EXPECT_EQ(glifoDoByte(p, b), b);
  }
  // ESC t numbers without a map.
  for (int n : {1, 4, 6, 19, 254, 256, -1}) EXPECT_EQ(paginaCodigoNumero(n), nullptr) << n;
}

// Accented letters of the Brazilian receipts land on the ISO 8859-1 glyphs
// (rows from each page's published chart).
TEST(PaginasCodigo, LetrasAcentuadas) {
  struct Caso {
    int pagina;
    unsigned byte, glifo;
  } casos[] = {
      {0, 0x87, 0xE7},    // 1: PC437 c cedilla
      {0, 0x80, 0xC7},    // 2: PC437 C cedilla
      {0, 0xA0, 0xE1},    // 3: PC437 a acute
      {0, 0xA4, 0xF1},    // 4: PC437 n tilde
      {2, 0xC6, 0xE3},    // 5: PC850 a tilde
      {2, 0xE4, 0xF5},    // 6: PC850 o tilde
      {2, 0xB7, 0xC0},    // 7: PC850 A grave
      {2, 0xD5, 0x8D},    // 8: PC850 dotless i, its layout slot
      {3, 0x84, 0xE3},    // 9: PC860 a tilde
      {3, 0x8E, 0xC3},    // 10: PC860 A tilde
      {3, 0x94, 0xF5},    // 11: PC860 o tilde
      {3, 0x99, 0xD5},    // 12: PC860 O tilde
      {3, 0x89, 0xCA},    // 13: PC860 E circumflex
      {16, 0xE7, 0xE7},   // 14: WPC1252 is Latin-1 above 0x9F
      {16, 0x80, 0x80},   // 15: WPC1252 euro at its own slot
      {16, 0x93, 0x93},   // 16: WPC1252 left double quotation mark
      {255, 0xD5, 0x80},  // 17: PC858 euro, the euro slot
      {255, 0xC6, 0xE3},  // 18: PC858 a tilde as PC850
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "page " << c.pagina << " byte " << c.byte);
    EXPECT_EQ(glifoDoByte(paginaCodigoNumero(c.pagina), c.byte), c.glifo);
  }
  // Without a page the byte is the ISO 8859-1 glyph.
  EXPECT_EQ(glifoDoByte(nullptr, 0xE7), 0xE7u);
  // The same letter through two pages is one glyph, pixel for pixel.
  const DescritorFonte& f = descritorFonte(0);
  EXPECT_TRUE(glifosIguais(f.glifos[glifoDoByte(paginaCodigoNumero(0), 0x87)], f.glifos[0xE7]));
}

// A user character's data (definirCaracteresUsuario): columns of 3 bytes,
// top bit first, kept as font-height rows.
TEST(CaracteresUsuario, DefinirEtrocar) {
  DescritorFonte& f = descritorFonte(0);
  char dados[48] = {};
  for (int col = 0; col < 9; ++col) dados[col * 3] = static_cast<char>(0x80);  // top row
  dados[4 * 3 + 2] = 0x01;                                                      // row 23, column 4
  ASSERT_TRUE(definirCaracterUsuario(f, '~', 9, 3, dados));
  const Glifo& g = f.usuario['~' - 32];
  EXPECT_EQ(g.avanco, 9u);
  EXPECT_EQ(g.linhas, 21u);  // font height; row 23 is cut
  EXPECT_EQ(g.topo, 0u);
  ASSERT_NE(g.dados, nullptr);
  EXPECT_EQ(g.dados[0], 0xFF);
  EXPECT_EQ(g.dados[1], 0x01);
  for (unsigned k = 2; k < 42; ++k) EXPECT_EQ(g.dados[k], 0) << k;
  // Refused: code 127, width 7 and 17, 2 bytes per column.
  EXPECT_FALSE(definirCaracterUsuario(f, 127, 9, 3, dados));
  EXPECT_FALSE(definirCaracterUsuario(f, 'A', 7, 3, dados));
  EXPECT_FALSE(definirCaracterUsuario(f, 'A', 17, 3, dados));
  EXPECT_FALSE(definirCaracterUsuario(f, 'A', 9, 2, dados));
  EXPECT_EQ(f.usuario['A' - 32].dados, nullptr);
  // A second definition replaces the first; fonts 0 and 1 share it.
  ASSERT_TRUE(definirCaracterUsuario(f, '~', 8, 3, dados));
  EXPECT_EQ(descritorFonte(1).usuario['~' - 32].avanco, 8u);
  limparCaracteresUsuario(f);
  EXPECT_EQ(f.usuario['~' - 32].dados, nullptr);
}
