#pragma once
// The cheque's 5x7 glyphs, codes 32 to 255 (Latin-1) and one spare: glyph i
// is code 32 + i, five column bytes from left to right, bit 7 blank and bits
// 6 to 0 the rows from top to bottom. Made by tools/fontgen/fontecheque.
const int GLIFOS_FONTE = 225;
extern const unsigned char Fonte[GLIFOS_FONTE * 5];
