// Writes the engine's glyph tables and code-page maps as C++ sources:
//   fontgen [--fonte FILE] [--negrito FILE] [--amostra DIR] OUTDIR
// Glyphs come from a monospaced TrueType font rendered by FreeType in
// monochrome (hinted), fitted to each cell; box lines, shades and blocks are
// drawn here so that they fill the cell and join across lines. The maps come
// from the C library's iconv tables. Nothing of this runs in the build.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printer/SimbolosGlifos.h"

using Tarvik::Printer::kSimbolosGlifos;
using Tarvik::Printer::slotSimbolo;

namespace {

struct Celula {
  const char* nome;  // descriptor and file name
  unsigned largura, altura, linhaBase, numeroGlifos;
  bool negrito;      // drawn from the bold face
};

// The cells of the font table. The regular face, hinted, already has stems
// two dots wide at these sizes; its bold one (last field) filled the
// counters of M and W at the 12x23 cell and read worse.
const Celula kCelulas[] = {
    {"9x21", 9, 21, 18, 384, false},
    {"10x23", 10, 23, 20, 384, false},
    {"12x23", 12, 23, 19, 283, false},
    {"10x24", 10, 24, 20, 384, false},
};

struct Pagina {
  unsigned numero, chave;
  const char* iconv;
  const char* comentario;
};

const Pagina kPaginas[] = {
    {0, 0, "CP437", "PC437"},
    {2, 1, "CP850", "PC850"},
    {3, 2, "CP860", "PC860"},
    {16, 6, "CP1252", "WPC1252"},
    {255, 24, "CP858", "fifth map, ESC t 255: PC858 (PC850 with the euro sign)"},
};

// Unicode character of every glyph index; 0 for none.
uint32_t caracterDoGlifo(unsigned i) {
  if (i >= 32 && i <= 126) return i;
  if (i >= 161 && i <= 255) return i;
  if (i >= 128 && i <= 159) return kSimbolosGlifos[i - 128];
  if (i >= 256 && i < 384) return kSimbolosGlifos[i - 224];
  return 0;  // controls, DEL and no-break space: blank
}

// One glyph in cell coordinates.
struct Imagem {
  unsigned w, h;
  std::vector<uint8_t> p;
  Imagem(unsigned w_, unsigned h_) : w(w_), h(h_), p(w_ * h_, 0) {}
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && unsigned(x) < w && unsigned(y) < h) p[y * w + x] = 1;
  }
  bool at(unsigned x, unsigned y) const { return p[y * w + x] != 0; }
};

// Box drawing: arms left, right, up, down; 1 single, 2 double.
struct Caixa {
  uint32_t u;
  int e, d, c, b;
};
const Caixa kCaixas[] = {
    {0x2500, 1, 1, 0, 0}, {0x2502, 0, 0, 1, 1}, {0x250C, 0, 1, 0, 1}, {0x2510, 1, 0, 0, 1},
    {0x2514, 0, 1, 1, 0}, {0x2518, 1, 0, 1, 0}, {0x251C, 0, 1, 1, 1}, {0x2524, 1, 0, 1, 1},
    {0x252C, 1, 1, 0, 1}, {0x2534, 1, 1, 1, 0}, {0x253C, 1, 1, 1, 1}, {0x2550, 2, 2, 0, 0},
    {0x2551, 0, 0, 2, 2}, {0x2552, 0, 2, 0, 1}, {0x2553, 0, 1, 0, 2}, {0x2554, 0, 2, 0, 2},
    {0x2555, 2, 0, 0, 1}, {0x2556, 1, 0, 0, 2}, {0x2557, 2, 0, 0, 2}, {0x2558, 0, 2, 1, 0},
    {0x2559, 0, 1, 2, 0}, {0x255A, 0, 2, 2, 0}, {0x255B, 2, 0, 1, 0}, {0x255C, 1, 0, 2, 0},
    {0x255D, 2, 0, 2, 0}, {0x255E, 0, 2, 1, 1}, {0x255F, 0, 1, 2, 2}, {0x2560, 0, 2, 2, 2},
    {0x2561, 2, 0, 1, 1}, {0x2562, 1, 0, 2, 2}, {0x2563, 2, 0, 2, 2}, {0x2564, 2, 2, 0, 1},
    {0x2565, 1, 1, 0, 2}, {0x2566, 2, 2, 0, 2}, {0x2567, 2, 2, 1, 0}, {0x2568, 1, 1, 2, 0},
    {0x2569, 2, 2, 2, 0}, {0x256A, 2, 2, 1, 1}, {0x256B, 1, 1, 2, 2}, {0x256C, 2, 2, 2, 2},
};

bool desenharCaixa(uint32_t u, Imagem& img) {
  const Caixa* cx = nullptr;
  for (const auto& c : kCaixas)
    if (c.u == u) cx = &c;
  if (!cx) return false;
  const int W = img.w, H = img.h, mx = (W - 1) / 2, my = H / 2;
  const int e = cx->e, d = cx->d, c = cx->c, b = cx->b;
  auto hor = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) img.set(x, y);
  };
  auto ver = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) img.set(x, y);
  };
  auto um = [](bool v) { return v ? 1 : 0; };
  // A double arm is two lines one dot either side of the centre line. Each
  // stops at the near line of a crossing arm on its own side, or runs on to
  // the far line of the arm that turns away from it (the outer corner).
  if (e == 2) {
    hor(my - 1, 0, c ? mx - um(c == 2) : mx + um(b == 2));
    hor(my + 1, 0, b ? mx - um(b == 2) : mx + um(c == 2));
  }
  if (d == 2) {
    hor(my - 1, c ? mx + um(c == 2) : mx - um(b == 2), W - 1);
    hor(my + 1, b ? mx + um(b == 2) : mx - um(c == 2), W - 1);
  }
  if (c == 2) {
    ver(mx - 1, 0, e ? my - um(e == 2) : my + um(d == 2));
    ver(mx + 1, 0, d ? my - um(d == 2) : my + um(e == 2));
  }
  if (b == 2) {
    ver(mx - 1, e ? my + um(e == 2) : my - um(d == 2), H - 1);
    ver(mx + 1, d ? my + um(d == 2) : my - um(e == 2), H - 1);
  }
  // Single arms: through when both ends are single; against a double line
  // that passes through they stop at its near line, else reach its far one.
  const bool vPassaDupla = c == 2 && b == 2, hPassaDupla = e == 2 && d == 2;
  const bool vDupla = c == 2 || b == 2, hDupla = e == 2 || d == 2;
  if (e == 1 && d == 1)
    hor(my, 0, W - 1);
  else {
    if (e == 1) hor(my, 0, vPassaDupla ? mx - 1 : mx + um(vDupla));
    if (d == 1) hor(my, vPassaDupla ? mx + 1 : mx - um(vDupla), W - 1);
  }
  if (c == 1 && b == 1)
    ver(mx, 0, H - 1);
  else {
    if (c == 1) ver(mx, 0, hPassaDupla ? my - 1 : my + um(hDupla));
    if (b == 1) ver(mx, hPassaDupla ? my + 1 : my - um(hDupla), H - 1);
  }
  return true;
}

bool desenharBloco(uint32_t u, Imagem& img) {
  const unsigned W = img.w, H = img.h;
  for (unsigned y = 0; y < H; ++y)
    for (unsigned x = 0; x < W; ++x) {
      bool v;
      switch (u) {
        case 0x2588: v = true; break;                        // full block
        case 0x2580: v = y < H / 2; break;                   // upper half
        case 0x2584: v = y >= H / 2; break;                  // lower half
        case 0x258C: v = x < W / 2; break;                   // left half
        case 0x2590: v = x >= W / 2; break;                  // right half
        case 0x2591: v = (x % 2 == 0) && ((x / 2 + y) % 2 == 0); break;  // light shade
        case 0x2592: v = (x + y) % 2 == 0; break;            // medium shade
        case 0x2593: v = !((x % 2 == 1) && ((x / 2 + y) % 2 == 0)); break;  // dark shade
        default: return false;
      }
      if (v) img.set(x, y);
    }
  return true;
}

struct Renderizador {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  Renderizador(const char* arquivo) {
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, arquivo, 0, &face)) {
      std::fprintf(stderr, "fontgen: cannot open %s\n", arquivo);
      std::exit(1);
    }
  }
  ~Renderizador() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  bool carregar(uint32_t u) {
    const FT_UInt idx = FT_Get_Char_Index(face, u);
    if (!idx) return false;
    return FT_Load_Glyph(face, idx, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0;
  }
  int avanco() { return face->glyph->advance.x >> 6; }
};

// Extents at one size: rows above and below the baseline over the letters
// whose ink must never be cut.
struct Medida {
  int acima = 0, abaixo = 0, avanco = 0;
};

Medida medir(Renderizador& r, unsigned xs, unsigned ys) {
  FT_Set_Pixel_Sizes(r.face, xs, ys);
  Medida m;
  if (r.carregar('0')) m.avanco = r.avanco();
  for (unsigned i = 32; i < 256; ++i) {
    const uint32_t u = caracterDoGlifo(i);
    // Letters and digits set the size; marks deeper or taller than them
    // move into the cell.
    const bool letra = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                       (u >= 0xC0 && u != 0xD7 && u != 0xF7);
    if (!letra || !r.carregar(u)) continue;
    const FT_Bitmap& b = r.face->glyph->bitmap;
    if (!b.rows) continue;
    m.acima = std::max(m.acima, r.face->glyph->bitmap_top);
    m.abaixo = std::max(m.abaixo, int(b.rows) - r.face->glyph->bitmap_top);
  }
  return m;
}

// The largest size whose advance is the cell width and whose ink fits above
// and below the baseline.
void escolherTamanho(Renderizador& r, const Celula& c, unsigned& xs, unsigned& ys) {
  xs = ys = 0;
  int melhor = -1;
  for (unsigned y = 8; y <= 48; ++y)
    for (unsigned x = 8; x <= 40; ++x) {
      const Medida m = medir(r, x, y);
      if (m.avanco != int(c.largura)) continue;
      if (m.acima > int(c.linhaBase) || m.abaixo > int(c.altura - c.linhaBase)) continue;
      // Taller first, then wider, but not stretched past 1.6 times.
      if (y * 10 > x * 16) continue;
      const int nota = int(y) * 100 + int(x);
      if (nota > melhor) {
        melhor = nota;
        xs = x;
        ys = y;
      }
    }
  if (melhor < 0) {
    std::fprintf(stderr, "fontgen: no size fits cell %s\n", c.nome);
    std::exit(1);
  }
}

bool renderizarTexto(Renderizador& r, const Celula& c, uint32_t u, Imagem& img) {
  if (!r.carregar(u)) return false;
  const FT_GlyphSlot g = r.face->glyph;
  const FT_Bitmap& b = g->bitmap;
  int x0 = g->bitmap_left;
  const int bw = int(b.width);
  // Ink wider than the cell is centred and cut at both sides; ink that
  // leaves the cell at one side moves in.
  if (bw >= int(c.largura))
    x0 = (int(c.largura) - bw) / 2;
  else if (x0 < 0)
    x0 = 0;
  else if (x0 + bw > int(c.largura))
    x0 = int(c.largura) - bw;
  int y0 = int(c.linhaBase) - g->bitmap_top;
  if (y0 < 0) y0 = 0;  // rare tall marks keep their top row
  if (y0 + int(b.rows) > int(c.altura)) y0 = std::max(0, int(c.altura) - int(b.rows));
  for (unsigned y = 0; y < b.rows; ++y)
    for (int x = 0; x < bw; ++x)
      if (b.buffer[y * b.pitch + x / 8] & (0x80 >> (x % 8))) img.set(x0 + x, y0 + int(y));
  return true;
}

struct GlifoGerado {
  unsigned avanco = 0, linhas = 0, topo = 0;
  long deslocamento = -1;  // into the bitmap, -1 for none
};

std::string hex2(unsigned v) {
  char s[8];
  std::snprintf(s, sizeof s, "0x%02X", v & 0xFF);
  return s;
}

void gerarFonte(const Celula& c, Renderizador& normal, Renderizador& negrito, const std::string& saida,
                const std::string& amostra) {
  Renderizador& r = c.negrito ? negrito : normal;
  unsigned xs, ys;
  escolherTamanho(r, c, xs, ys);
  FT_Set_Pixel_Sizes(r.face, xs, ys);
  std::vector<uint8_t> bitmap;
  std::vector<GlifoGerado> glifos(384);
  std::vector<Imagem> imagens;
  for (unsigned i = 0; i < 384; ++i) {
    Imagem img(c.largura, c.altura);
    GlifoGerado& g = glifos[i];
    if (i >= c.numeroGlifos) {
      imagens.push_back(img);
      continue;  // past the font's glyphs: width 0
    }
    g.avanco = c.largura;
    const uint32_t u = caracterDoGlifo(i);
    if (u && u != ' ' && !desenharCaixa(u, img) && !desenharBloco(u, img) && !renderizarTexto(r, c, u, img))
      std::fprintf(stderr, "fontgen: %s has no glyph for U+%04X\n", c.nome, unsigned(u));
    imagens.push_back(img);
    int topo = -1, fim = -1;
    for (unsigned y = 0; y < c.altura; ++y)
      for (unsigned x = 0; x < c.largura; ++x)
        if (img.at(x, y)) {
          if (topo < 0) topo = int(y);
          fim = int(y) + 1;
        }
    // The underline goes one row below a glyph's last row, so every glyph
    // reaches at least the baseline; a blank one is all baseline.
    if (topo < 0) {
      g.topo = c.linhaBase;
      g.linhas = 0;
      continue;
    }
    fim = std::max(fim, int(c.linhaBase));
    g.topo = unsigned(topo);
    g.linhas = unsigned(fim - topo);
    g.deslocamento = long(bitmap.size());
    const unsigned porLinha = (g.avanco + 7) / 8;
    for (int y = topo; y < fim; ++y)
      for (unsigned k = 0; k < porLinha; ++k) {
        unsigned v = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
          const unsigned x = k * 8 + bit;
          if (x < c.largura && img.at(x, unsigned(y))) v |= 1u << bit;
        }
        bitmap.push_back(uint8_t(v));
      }
  }

  std::ostringstream o;
  o << "// Generated by tools/fontgen from " << (c.negrito ? "DejaVu Sans Mono Bold" : "DejaVu Sans Mono")
    << " at " << xs << "x" << ys << " pixels\n// (box lines, shades and blocks drawn by the generator). "
    << "Do not edit.\n#include \"printer/Fonte.h\"\n\nnamespace Tarvik {\nnamespace Printer {\n\nnamespace {\n\n"
    << "const uint8_t kBitmap[" << std::max<size_t>(bitmap.size(), 1) << "] = {";
  for (size_t k = 0; k < bitmap.size(); ++k) o << (k % 16 ? " " : "\n    ") << hex2(bitmap[k]) << ",";
  if (bitmap.empty()) o << "0";
  o << "\n};\n\n}  // namespace\n\n";
  o << "DescritorFonte fonte" << c.nome << " = {\n    kBitmap, " << c.largura << ", " << c.altura << ", " << c.linhaBase << ", "
    << c.numeroGlifos << ", 0,\n    {\n";
  for (unsigned i = 0; i < 384; ++i) {
    const GlifoGerado& g = glifos[i];
    o << "        {" << g.avanco << ", " << g.linhas << ", " << g.topo << ", ";
    if (g.deslocamento < 0)
      o << "nullptr";
    else
      o << "kBitmap + " << g.deslocamento;
    o << "},  // " << i;
    const uint32_t u = i < c.numeroGlifos ? caracterDoGlifo(i) : 0;
    if (u) {
      char s[16];
      std::snprintf(s, sizeof s, " U+%04X", unsigned(u));
      o << s;
    }
    o << "\n";
  }
  o << "    },\n    {},\n};\n\nnamespace {\nLiberacaoUsuario liberacao{fonte" << c.nome
    << "};\n}  // namespace\n\n}  // namespace Printer\n}  // namespace Tarvik\n";
  std::ofstream(saida + "/FonteGlifos" + c.nome + ".cpp") << o.str();

  if (!amostra.empty()) {
    // A sheet of the 384 glyphs, 32 a row, as a PBM image.
    const unsigned cols = 32, lins = 12, W = cols * (c.largura + 2), H = lins * (c.altura + 2);
    std::ofstream pbm(amostra + "/fonte" + c.nome + ".pbm");
    pbm << "P1\n" << W << " " << H << "\n";
    for (unsigned y = 0; y < H; ++y) {
      for (unsigned x = 0; x < W; ++x) {
        const unsigned gi = (y / (c.altura + 2)) * cols + x / (c.largura + 2);
        const unsigned gx = x % (c.largura + 2), gy = y % (c.altura + 2);
        bool v = false;
        if (gx < c.largura && gy < c.altura) v = imagens[gi].at(gx, gy);
        if (gy == c.linhaBase && gx >= c.largura) v = true;  // baseline tick
        pbm << (v ? '1' : '0');
      }
      pbm << "\n";
    }
  }
  std::printf("font %s: %ux%u pixels, %zu bitmap bytes\n", c.nome, xs, ys, bitmap.size());
}

// Unicode character of byte b in the iconv code page, 0 when undefined.
uint32_t decodificar(const char* pagina, unsigned b) {
  iconv_t cd = iconv_open("UTF-32LE", pagina);
  if (cd == iconv_t(-1)) {
    std::fprintf(stderr, "fontgen: iconv has no %s\n", pagina);
    std::exit(1);
  }
  char in = char(b);
  unsigned char out[8] = {};
  char* pin = &in;
  char* pout = reinterpret_cast<char*>(out);
  size_t nin = 1, nout = sizeof out;
  const size_t rc = iconv(cd, &pin, &nin, &pout, &nout);
  iconv_close(cd);
  if (rc == size_t(-1) || sizeof out - nout != 4) return 0;
  return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

void gerarPaginas(const std::string& saida) {
  std::ostringstream o, tabela;
  o << "// Generated by tools/fontgen from the iconv tables. Do not edit.\n"
       "#include \"printer/PaginaCodigo.h\"\n\nnamespace Tarvik {\nnamespace Printer {\n\nnamespace {\n";
  tabela << "const PaginaCodigo kPaginasCodigo[kNumeroPaginasCodigo] = {\n";
  bool falta = false;
  for (const Pagina& p : kPaginas) {
    o << "\n// " << p.comentario << " (iconv " << p.iconv << ")\nconst uint8_t kMapa" << p.iconv << "[128] = {";
    for (unsigned b = 128; b < 256; ++b) {
      const uint32_t u = decodificar(p.iconv, b);
      unsigned glifo = u ? Tarvik::Printer::glifoDeUnicode(u) : Tarvik::Printer::kGlifoSemCaracter;
      if (glifo < 128) {
        std::fprintf(stderr, "fontgen: %s 0x%02X is U+%04X, which has no glyph\n", p.iconv, b, unsigned(u));
        falta = true;
        glifo = Tarvik::Printer::kGlifoSemCaracter;
      }
      o << ((b - 128) % 16 ? " " : "\n    ") << (glifo - 128) << ",";
    }
    o << "\n};\n";
    tabela << "    {" << p.numero << ", " << p.chave << ", kMapa" << p.iconv << "},\n";
  }
  tabela << "};\n";
  o << "\n}  // namespace\n\n" << tabela.str() << "\n}  // namespace Printer\n}  // namespace Tarvik\n";
  if (falta) std::exit(1);
  std::ofstream(saida + "/PaginaCodigoMapas.cpp") << o.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string fonte = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  std::string negrito = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
  std::string amostra, saida;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--fonte" && i + 1 < argc)
      fonte = argv[++i];
    else if (a == "--negrito" && i + 1 < argc)
      negrito = argv[++i];
    else if (a == "--amostra" && i + 1 < argc)
      amostra = argv[++i];
    else
      saida = a;
  }
  if (saida.empty()) {
    std::fprintf(stderr, "usage: fontgen [--fonte FILE] [--negrito FILE] [--amostra DIR] OUTDIR\n");
    return 2;
  }
  Renderizador normal(fonte.c_str()), forte(negrito.c_str());
  for (const Celula& c : kCelulas) gerarFonte(c, normal, forte, saida, amostra);
  gerarPaginas(saida);
  return 0;
}
