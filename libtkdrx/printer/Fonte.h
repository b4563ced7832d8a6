#pragma once
// The engine's built-in bitmap fonts: the generated descriptors of the four
// cell sizes (FonteGlifos*.cpp, written by tools/fontgen) and the
// user-defined characters. Glyph layout: 32-126 ASCII, 160-255 ISO 8859-1,
// 128-159 and 256-383 the symbols of SimbolosGlifos.h.
#include "printer/EngineFontes.h"

namespace Tarvik {
namespace Printer {

constexpr unsigned kNumeroGlifos = 384;
constexpr unsigned kNumeroUsuario = 96;  // codes 32-127

extern DescritorFonte fonte9x21;   // fonts 0 and 1
extern DescritorFonte fonte10x23;  // fonts 2 and 3
extern DescritorFonte fonte12x23;  // font 4 (glyphs 0-282)
extern DescritorFonte fonte10x24;  // fonts 5-7

// Font by the font bits of a text mode word: 0 and 1 share one descriptor,
// 2 and 3 another, 4 is 12x23, 5 to 7 are 10x24.
DescritorFonte& descritorFonte(unsigned numero);
constexpr unsigned kFontesSelecionaveis = 6;  // the selectors take 0-5

// Stores a user character for code 32-126 in font f: width 8-16 columns of
// bytesPorColuna (3) bytes, most significant bit at the top, kept as the
// font's height of rows. False, nothing stored, when a value is out of range.
bool definirCaracterUsuario(DescritorFonte& f, int codigo, int largura, int bytesPorColuna, const char* dados);
// Drops every user character of the font.
void limparCaracteresUsuario(DescritorFonte& f);

// Frees a font's user bitmaps at exit; one per generated unit.
struct LiberacaoUsuario {
  DescritorFonte& fonte;
  ~LiberacaoUsuario() { limparCaracteresUsuario(fonte); }
};

}  // namespace Printer
}  // namespace Tarvik
