/*
 * Prints a cheque in two stages. ImprimirCheque points Imagem at a bitmap on its own stack, sets
 * LeftMargin from the layout and calls print for each text; print turns layout units into dots and
 * ORs glyphs in through print_character. ImprimirImagem then walks the bitmap from its right edge
 * and sends it through the command functions, whose bytes go out through write_. Both globals must
 * be set before anything is drawn, because the column and glyph helpers read them.
 */
#include "Cheque/ChequeDesenho.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "Cheque/Extenso.h"
#include "Cheque/Fonte.h"
#include "RQ/PrinterController.h"
#include "Status/ConsultaStatus.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

unsigned char* Imagem = nullptr;
int LeftMargin = 0;

const char* const MESES_CHEQUE[13] = {"",      "JANEIRO", "FEVEREIRO", "MAR\xC7O",    "ABRIL",    "MAIO",    "JUNHO",
                                      "JULHO", "AGOSTO",  "SETEMBRO",  "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

namespace {
const char* const SRC = "sources/Cheque/Cheque";

// Rows of the bands the slip output reads (bands 0..27).
const int LINHAS_IMPRESSAS = 224;
// Cells of 5 glyph columns and a blank one; text lines 12 dots apart.
const int CELULA = 6;
const int ENTRELINHA = 12;

bool enviado(int r) { return r > 0; }

// A column as print_character takes it: anything far outside the area stays
// outside once narrowed to short.
short comoShort(int v) { return static_cast<short>(std::max(-1, std::min(v, 1000))); }

bool ponto(int coluna, int linha) {
  return (Imagem[(linha / 8) * COLUNAS_CHEQUE + coluna] & (0x80 >> (linha % 8))) != 0;
}
}  // namespace

// Selector 1400 gives 130048 - 100800 = 29248, the value smaller non-zero selectors get too; from
// there the margin falls by 72 a unit, to 16 at 1806 and 0 from 1807 on.
int LeftMarginDoLeiaute(int c14) {
  if (c14 == 0) return 4048;
  if (c14 > 1950) return 0;
  if (c14 >= 1400) return std::max(0, 130048 - 72 * c14);
  return 29248;
}

// An x below 170 counts as 170, since 170 * 72 = 12240 is the least offset. With margin 4048 that
// gives 22773 / 254, column 89.
int ColunaInicial(long x, int margem) {
  const int32_t x72 = static_cast<int32_t>(x) * 72;
  return (margem + std::max<int32_t>(x72, 12240) + 6485) / 254;
}

int ColunaInicial(long x) { return ColunaInicial(x, LeftMargin); }

// The row falls as y grows: y 100 gives 216 - 4748 / 254 = 198. Of the layout's multiples of ten,
// 40 (row 214) to 820 (row 1) can be drawn; y 30 gives row 216, which print_character refuses.
int LinhaInicial(long y) {
  const int32_t y32 = static_cast<int32_t>(y);
  return 216 - (y32 * 695 / 10 - 2202) / 254;
}

// The limits keep the writes inside the bitmap: x 506 ends at column 510, and y 215 touches bands
// 26 and 27.
int print_character(short x, short y, unsigned char ch) {
  if (Imagem == nullptr || x < 1 || x > 506 || y < 1 || y > 215 || ch < 32) return 0;
  const unsigned char* glifo = Fonte + (ch - 32) * 5;
  const int banda = y / 8, desvio = y % 8;
  for (int i = 0; i < 5; ++i) {
    // A glyph byte spans two bands unless y is a multiple of 8: at y 10 it goes into band 1
    // shifted right by 2, and its two low bits become the top rows of band 2.
    Imagem[banda * COLUNAS_CHEQUE + x + i] |= static_cast<unsigned char>(glifo[i] >> desvio);
    Imagem[(banda + 1) * COLUNAS_CHEQUE + x + i] |= static_cast<unsigned char>((glifo[i] << (8 - desvio)) & 0xFF);
  }
  return 1;
}

int print(long x, long y, short flags, short maxlines, unsigned char fill, const char* format, ...) {
  char texto[512];
  va_list ap;
  va_start(ap, format);
  const int escrito = vsnprintf(texto, sizeof texto, format, ap);
  va_end(ap);
  if (escrito < 0) texto[0] = '\0';

  const int x0 = ColunaInicial(x);
  int linha = LinhaInicial(y);
  const char* p = texto;
  // With a fill character the loop goes on after the text ends, until maxlines lines are filled.
  // The count also ends the loop when no cell fits and p cannot advance.
  while (maxlines > 0 && (*p != '\0' || fill != 0)) {
    while (*p == '\n' || *p == '\r' || *p == ' ') ++p;
    const int total = static_cast<int>(std::strcspn(p, "\n"));
    int cabem = 0;
    while (cabem < total && x0 + CELULA * (cabem + 1) <= COLUNAS_CHEQUE) ++cabem;
    int inicio = x0, n = cabem;
    if (cabem < total) {
      // 81 characters start at column 512 - 486 = 26; a longer line is cut instead.
      if ((flags & 2) && total <= 81) {
        // Right-aligned: the blank column of the last cell is column 511.
        inicio = COLUNAS_CHEQUE - CELULA * total;
        n = total;
      } else if (flags & 1) {
        // p[cabem] is the first character that does not fit, so a blank there keeps all cabem
        // characters. The blank is skipped when the next line starts.
        for (int b = cabem; b > 0; --b)
          if (p[b] == ' ') {
            n = b;
            break;
          }
      }
    }
    for (int i = 0; i < n; ++i)
      print_character(comoShort(inicio + CELULA * i), comoShort(linha), static_cast<unsigned char>(p[i]));
    if (fill != 0)
      for (int c = inicio + CELULA * n; c + CELULA <= COLUNAS_CHEQUE; c += CELULA)
        print_character(comoShort(c), comoShort(linha), fill);
    p += n;
    --maxlines;
    linha += ENTRELINHA;
  }
  if (flags & 4) std::memmove(texto, p, std::strlen(p) + 1);
  return 0;
}

void LinhasDoExtenso(const CHEQUE& cheque, std::string* linha1, std::string* linha2) {
  Extenso e;
  const std::string w = e.extenso(cheque.valor, 2, cheque.moedaSingular, cheque.moedaPlural);
  // Line 1 takes 62 bytes, whatever the character there; line 2 the rest.
  *linha1 = w.substr(0, 62);
  *linha2 = w.size() > 62 ? w.substr(62) : std::string();
}

namespace {
// Every cell of a one-line print at (x, y) inside the area print_character
// draws, so the line is drawn whole.
bool cabeLinha(const std::string& linha, long x, long y, int margem) {
  // print skips the same leading characters, so they take no cell here either.
  size_t i = linha.find_first_not_of("\n\r ");
  if (i == std::string::npos) return true;
  const int n = static_cast<int>(linha.size() - i);
  const int x0 = ColunaInicial(x, margem), y0 = LinhaInicial(y);
  // A full first line of 62 cells fits up to start column 140, as 140 + 6 * 61 = 506.
  return y0 >= 1 && y0 <= 215 && x0 >= 1 && x0 + CELULA * (n - 1) <= 506;
}
}  // namespace

bool CabeExtenso(const CHEQUE& cheque, const LEIAUTE& leiaute) {
  std::string l1, l2;
  LinhasDoExtenso(cheque, &l1, &l2);
  const int16_t* c = leiaute.coordenadas;
  // Computed here rather than read from LeftMargin, so the answer does not depend on
  // ImprimirCheque having set that global.
  const int margem = LeftMarginDoLeiaute(c[13]);
  return cabeLinha(l1, c[2], c[3], margem) && (l2.empty() || cabeLinha(l2, c[4], c[5], margem));
}

int ImprimirCheque(CHEQUE& cheque, LEIAUTE leiaute, bool) {
  unsigned char bitmap[BANDAS_CHEQUE * COLUNAS_CHEQUE] = {0};
  Imagem = bitmap;
  const int16_t* c = leiaute.coordenadas;
  LeftMargin = LeftMarginDoLeiaute(c[13]);
  const int digitosAno = leiaute.digitosAno >= '1' && leiaute.digitosAno <= '4' ? leiaute.digitosAno - '0' : 2;

  // Caller texts are drawn through "%s": never a format of their own.
  print(c[0], c[1], 2, 1, 0, "%s", cheque.valor);
  std::string l1, l2;
  LinhasDoExtenso(cheque, &l1, &l2);
  print(c[2], c[3], 0, 1, 0, "%s", l1.c_str());
  if (!l2.empty()) print(c[4], c[5], 0, 1, 0, "%s", l2.c_str());
  print(c[6], c[7], 0, 1, 0, "%s", cheque.favorecido);

  // City and day end at c9: the margin is lowered by the text's width.
  char cidadeDia[48];
  std::snprintf(cidadeDia, sizeof cidadeDia, "%.30s, %02d", cheque.cidade, cheque.dia);
  const int margem = LeftMargin;
  // A character takes 6 columns of 254 units. "SANTOS, 05" has 10, so the start moves left by
  // 15240 - 254 = 14986 units, or 59 columns, and the blank column of its last cell lands on the
  // column of c9.
  LeftMargin -= 1524 * static_cast<int>(std::strlen(cidadeDia)) - 254;
  print(c[8], c[9], 0, 1, 0, "%s", cidadeDia);
  LeftMargin = margem;
  print(c[8] + 70, c[9], 0, 1, 0, "%s", MESES_CHEQUE[cheque.mes >= 1 && cheque.mes <= 12 ? cheque.mes : 0]);

  // The year's last digits, or the whole year when it has fewer.
  char ano[16];
  std::snprintf(ano, sizeof ano, "%02d", cheque.ano);
  const size_t n = std::strlen(ano);
  print(c[10], c[9], 2, 1, 0, "%s", n > static_cast<size_t>(digitosAno) ? ano + n - digitosAno : ano);
  print(c[11], c[12], 0, 1, 0, "%s", cheque.rodape);

  const int r = ImprimirImagem();
  // The bitmap ends with this call, so the global must not keep pointing at it.
  Imagem = nullptr;
  return r;
}

int ImprimirImagem() {
  if (Imagem == nullptr) return 0;
  SelectingPrintingPaper(4);
  // The first column with ink; 0 when there is none.
  int primeira = 0;
  // Columns left of the first ink are not sent. A blank bitmap leaves primeira at 0 and is still
  // fed through and ejected.
  bool achou = false;
  for (int coluna = 0; coluna < COLUNAS_CHEQUE && !achou; ++coluna)
    for (int banda = 0; banda < LINHAS_IMPRESSAS / 8 && !achou; ++banda)
      if (Imagem[banda * COLUNAS_CHEQUE + coluna] != 0) {
        primeira = coluna;
        achou = true;
      }
  SetUnidirectionalPrintMode();
  ReversePaperFeed(24);

  // Eight bitmap columns a printed line, column 511 first: column c is bit
  // c mod 8 of every row's byte.
  unsigned char linha[LINHAS_IMPRESSAS] = {0};
  // Columns 511 to 504 form the first printed line, in bits 7 to 0, and bitmap row j becomes its
  // byte j.
  for (int c = COLUNAS_CHEQUE - 1; c >= primeira; --c) {
    for (int j = 0; j < LINHAS_IMPRESSAS; ++j)
      if (ponto(c, j)) linha[j] |= static_cast<unsigned char>(1 << (c % 8));
    // A line is complete at a multiple of 8 or at the first inked column: with ink from column 89,
    // the last line holds columns 95 to 89.
    if (c % 8 != 0 && c != primeira) continue;
    int n = LINHAS_IMPRESSAS;
    while (n > 0 && linha[n - 1] == 0) --n;
    // A blank line sends no image but still gets the feed below, which keeps later lines at their
    // distance.
    if (n > 0) {
      if (!enviado(SelectingTheBitImageMode(static_cast<short>(n), 0)) || !enviado(write_(linha, n))) {
        log(LogLevel::ERROR, SRC, "ImprimirImagem", __LINE__, "Imprime Cheque: Erro ao enviar a imagem do cheque.");
        return 0;
      }
    }
    Utils::sleep(0);
    std::memset(linha, 0, sizeof linha);
    if (c > primeira) PaperFeed(17);
  }
  const int ejetado = EjectingSlipPaper();
  const int fim = finish();
  // The reset is sent even when the eject failed, but the result is then 0.
  return enviado(ejetado) ? fim : 0;
}

bool Verifica_Papel() {
  ConsultaStatus status;
  char resposta[30];
  for (int i = 0; i < 40; ++i) {
    // Zeroed so that a query storing nothing leaves a zero byte, which differs from the character
    // '0'.
    std::memset(resposta, 0, sizeof resposta);
    status.ConsultaParam(resposta, 8);
    if (resposta[0] == '0') return true;
  }
  log(LogLevel::ERROR, SRC, "Verifica_Papel", __LINE__, "Imprime Cheque: TIMEOUT - Papel de cheque n\xE3o inserido.");
  return false;
}

int write_(const void* p, int n) { return PrinterController::getInstance()->send(static_cast<const char*>(p), n); }

int read_(char* p, int n) { return PrinterController::getInstance()->receive(p, n); }

int put(char c) { return write_(&c, 1); }

// Low byte first, as ESC * expects its count: 224 goes out as E0 00. The high byte is sent even if
// the low one failed.
int putw(short v) {
  const int baixo = put(static_cast<char>(v & 0xFF));
  const int alto = put(static_cast<char>((v >> 8) & 0xFF));
  return enviado(baixo) ? alto : baixo;
}

int SelectingPrintingPaper(int n) {
  const char papel[8] = {0x1B, 0x63, 0x30, static_cast<char>(n), 0x1B, 0x63, 0x31, static_cast<char>(n)};
  const int r = write_(papel, sizeof papel);
  if (n != 4) return r;
  // The cheque's paper: sensors and the slip's face.
  static const char cheque[8] = {0x1B, 0x63, 0x37, 0x01, 0x1B, 0x66, 0x01, 0x00};
  const int r2 = write_(cheque, sizeof cheque);
  return enviado(r) ? r2 : r;
}

int SetUnidirectionalPrintMode() {
  static const char cmd[3] = {0x1B, 0x55, 0x01};
  return write_(cmd, sizeof cmd);
}

namespace {
// A feed of n motion units as commands of at most 255 each.
int alimentar(char c1, char c2, long n) {
  int r = 1;
  while (n > 0) {
    const char cmd[3] = {c1, c2, static_cast<char>(std::min<long>(n, 255))};
    const int ri = write_(cmd, sizeof cmd);
    if (enviado(r)) r = ri;
    n -= 255;
  }
  return r;
}
}  // namespace

int PaperFeed(unsigned short n) { return alimentar(0x1B, 0x4A, n); }

int ReversePaperFeed(short n) { return alimentar(0x1D, 0x15, n); }

int EjectingSlipPaper() { return put(0x0C); }

// Sends only the ESC * header. The printer takes the bytes that follow as image data, so the
// caller must send exactly n of them next.
int SelectingTheBitImageMode(short n, short m) {
  static const char esc[2] = {0x1B, 0x2A};
  const int r1 = write_(esc, sizeof esc);
  const int r2 = put(static_cast<char>(m));
  const int r3 = putw(n);
  return !enviado(r1) ? r1 : !enviado(r2) ? r2 : r3;
}

// ESC @ initializes the printer, so the modes set for the cheque do not carry over into later
// printing.
int finish() {
  static const char cmd[4] = {0x1B, 0x53, 0x1B, 0x40};
  return write_(cmd, sizeof cmd);
}
