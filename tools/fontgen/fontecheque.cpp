// Writes the cheque's 5x7 glyph table as a C++ source:
//   fontecheque [--fonte FILE] [--amostra] OUTFILE
// The glyphs are the Latin-1 bitmaps of the public-domain misc-fixed 5x7
// font, read by FreeType. That font draws the accented capitals as their
// bare letters; the ones Portuguese writes get their mark here, over the
// letter pressed into five rows, so that MILHÃO never reads MILHAO. Nothing
// of this runs in the build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kFontePadrao = "/usr/share/fonts/X11/misc/5x7-ISO8859-1.pcf.gz";
const int kLinhas = 7, kColunas = 5, kGlifos = 225;

// Rows from the top; bit 4 of a row is the leftmost column.
struct Glifo {
  uint8_t linha[kLinhas] = {0};
};

// Marks in two rows over the letter, columns as in the letters (0 to 3).
enum Marca { AGUDO, GRAVE, CIRCUNFLEXO, TIL };
const uint8_t kMarcas[4][2] = {
    {0x04, 0x08},  // ..#.  .#..
    {0x08, 0x04},  // .#..  ..#.
    {0x0C, 0x12},  // .##.  #..#
    {0x0A, 0x14},  // .#.#  #.#.
};

struct Acentuada {
  unsigned codigo, base;
  Marca marca;
};
// Ç keeps the font's own cedilla.
const Acentuada kAcentuadas[] = {
    {0xC1, 'A', AGUDO}, {0xC2, 'A', CIRCUNFLEXO}, {0xC3, 'A', TIL},   {0xC0, 'A', GRAVE},
    {0xC9, 'E', AGUDO}, {0xCA, 'E', CIRCUNFLEXO}, {0xCD, 'I', AGUDO}, {0xD3, 'O', AGUDO},
    {0xD4, 'O', CIRCUNFLEXO}, {0xD5, 'O', TIL},   {0xDA, 'U', AGUDO},
};

struct Leitor {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Leitor() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  bool abrir(const char* arquivo) {
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, arquivo, 0, &face)) return false;
    return face->num_fixed_sizes > 0 && FT_Select_Size(face, 0) == 0;
  }
  // The glyph of Unicode u in the 5x7 cell, its baseline under row 5.
  bool ler(unsigned u, Glifo* g) {
    const FT_UInt idx = FT_Get_Char_Index(face, u);
    if (idx == 0 || FT_Load_Glyph(face, idx, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return false;
    const FT_GlyphSlot s = face->glyph;
    const int ascendente = static_cast<int>(face->size->metrics.ascender >> 6);
    for (unsigned y = 0; y < s->bitmap.rows; ++y)
      for (unsigned x = 0; x < s->bitmap.width; ++x) {
        if (!((s->bitmap.buffer[y * s->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1)) continue;
        const int linha = ascendente - s->bitmap_top + static_cast<int>(y);
        const int coluna = s->bitmap_left + static_cast<int>(x);
        if (linha >= 0 && linha < kLinhas && coluna >= 0 && coluna < kColunas)
          g->linha[linha] |= static_cast<uint8_t>(0x10 >> coluna);
      }
    return true;
  }
};

// The capital (rows 0 to 5) pressed into rows 2 to 6 by dropping its first
// row that repeats the one above, the mark in rows 0 and 1.
Glifo acentuar(const Glifo& letra, Marca marca) {
  int tirar = 1;
  for (int r = 1; r < 6; ++r)
    if (letra.linha[r] == letra.linha[r - 1]) {
      tirar = r;
      break;
    }
  Glifo g;
  g.linha[0] = kMarcas[marca][0];
  g.linha[1] = kMarcas[marca][1];
  for (int r = 0, destino = 2; r < 6; ++r)
    if (r != tirar) g.linha[destino++] = letra.linha[r];
  return g;
}

// Column byte i: bit 7 blank, bits 6..0 rows 0..6.
uint8_t coluna(const Glifo& g, int i) {
  uint8_t b = 0;
  for (int r = 0; r < kLinhas; ++r)
    if (g.linha[r] & (0x10 >> i)) b |= static_cast<uint8_t>(0x40 >> r);
  return b;
}

void mostrar(unsigned codigo, const Glifo& g) {
  std::printf("%u:\n", codigo);
  for (int r = 0; r < kLinhas; ++r) {
    for (int c = 0; c < kColunas; ++c) std::putchar(g.linha[r] & (0x10 >> c) ? '#' : '.');
    std::putchar('\n');
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* arquivo = kFontePadrao;
  const char* saida = nullptr;
  bool amostra = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--fonte") && i + 1 < argc)
      arquivo = argv[++i];
    else if (!std::strcmp(argv[i], "--amostra"))
      amostra = true;
    else
      saida = argv[i];
  }
  if (!saida) {
    std::fprintf(stderr, "uso: fontecheque [--fonte ARQUIVO] [--amostra] SAIDA.cpp\n");
    return 2;
  }
  Leitor leitor;
  if (!leitor.abrir(arquivo)) {
    std::fprintf(stderr, "fontecheque: %s: not a bitmap font FreeType can read\n", arquivo);
    return 1;
  }

  std::vector<Glifo> glifos(kGlifos);
  for (int i = 0; i < kGlifos; ++i) {
    const unsigned codigo = 32 + static_cast<unsigned>(i);
    // DEL, the C1 controls and the spare glyph stay blank.
    if ((codigo >= 0x7F && codigo <= 0x9F) || codigo > 0xFF) continue;
    if (!leitor.ler(codigo, &glifos[i])) {
      std::fprintf(stderr, "fontecheque: no glyph for U+%04X\n", codigo);
      return 1;
    }
  }
  for (const Acentuada& a : kAcentuadas) glifos[a.codigo - 32] = acentuar(glifos[a.base - 32], a.marca);

  std::ofstream f(saida, std::ios::binary | std::ios::trunc);
  f << "// Generated by tools/fontgen/fontecheque from the misc-fixed 5x7 font\n"
       "// (5x7-ISO8859-1, xfonts-base, public domain); do not edit.\n"
       "#include \"Cheque/Fonte.h\"\n\n"
       "const unsigned char Fonte[GLIFOS_FONTE * 5] = {\n";
  char linha[96];
  for (int i = 0; i < kGlifos; ++i) {
    const unsigned codigo = 32 + static_cast<unsigned>(i);
    std::snprintf(linha, sizeof linha, "    0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X,  // 0x%02X", coluna(glifos[i], 0),
                  coluna(glifos[i], 1), coluna(glifos[i], 2), coluna(glifos[i], 3), coluna(glifos[i], 4), codigo);
    f << linha;
    if (codigo >= 0x21 && codigo <= 0x7E && codigo != '\\') f << " '" << static_cast<char>(codigo) << "'";
    f << "\n";
    if (amostra) mostrar(codigo, glifos[i]);
  }
  f << "};\n";
  return f ? 0 : 1;
}
