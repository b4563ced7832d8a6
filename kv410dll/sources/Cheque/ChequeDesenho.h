#pragma once
// The cheque drawn with the 5x7 font into the slip bitmap and sent sideways
// to the slip station, eight bitmap columns a printed line, as ESC * lines.
#include <cstdint>
#include <string>

#include "Cheque/ChequeCampos.h"

// The slip bitmap: band b, byte x holds column x (0..511) in rows 8b..8b+7,
// bit 7 the top row. Points at the bitmap of the running ImprimirCheque
// (or of a test), null otherwise.
const int BANDAS_CHEQUE = 29;
const int COLUNAS_CHEQUE = 512;
extern unsigned char* Imagem;

// Added to every horizontal position, in 1/254-dot units.
extern int LeftMargin;

// Month names in Latin-1, index 1..12; index 0 is the empty text.
extern const char* const MESES_CHEQUE[13];

// LeftMargin for the layout's margin selector (coordinate 14).
int LeftMarginDoLeiaute(int c14);
// First column of a text printed at x, with the current LeftMargin or with
// the given one, and its top row at y.
int ColunaInicial(long x);
int ColunaInicial(long x, int margem);
int LinhaInicial(long y);

// True when a cheque or document is in the slip station (up to 40 queries).
bool Verifica_Papel();
// Draws the cheque into a fresh bitmap and prints it. The slip output's
// result: 0 when a bit-image line, the eject or the reset was not sent.
int ImprimirCheque(CHEQUE& cheque, LEIAUTE leiaute, bool);
// The amount in words as the cheque prints it: 62 bytes on line 1, the rest
// (possibly nothing) on line 2.
void LinhasDoExtenso(const CHEQUE& cheque, std::string* linha1, std::string* linha2);
// True when both words lines are drawn whole at their layout positions, so
// the amount is never printed short.
bool CabeExtenso(const CHEQUE& cheque, const LEIAUTE& leiaute);

// Formatted text into the bitmap. Flags: 1 a line that does not fit is cut at
// its last blank; 2 a line that does not fit ends at column 511; 4 the text
// not printed is moved to the start of the format buffer. 0.
int print(long x, long y, short flags, short maxlines, unsigned char fill, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
// ORs glyph ch at column x, row y. 1 drawn; 0 outside x 1..506, y 1..215,
// or ch below 32.
int print_character(short x, short y, unsigned char ch);
// Sends the bitmap. 0 when a bit-image line was not sent; else the result of
// the last send (0 or less when the eject or the reset was not sent).
int ImprimirImagem();

// Command functions: every byte through PrinterController::send.
int put(char c);
int putw(short v);
int write_(const void* p, int n);
int read_(char* p, int n);
int SelectingPrintingPaper(int n);
int SetUnidirectionalPrintMode();
int PaperFeed(unsigned short n);
int ReversePaperFeed(short n);
int EjectingSlipPaper();
int SelectingTheBitImageMode(short n, short m);
int finish();
