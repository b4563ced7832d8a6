/*
 * Turns barcode data into a row of modules, one byte each, plus the text to show with it, and then
 * draws both through the engine. Encoding must come first: drawing stops at once when the module
 * row is empty, which is also what a refused encoding leaves behind. Drawing finds the column,
 * borrows the engine's print settings, writes the text above, the bars and the text below in paper
 * order, and puts the settings back. The text placement relies on the module layout the EAN/UPC
 * encoders produce, so the two must change together.
 */
#include "printer/RasterizadorCodigoBarras.h"

#include <algorithm>
#include <cstring>

#include "printer/Engine.h"

namespace Tarvik {
namespace Printer {

namespace {

// ---- Symbology tables (ISO/IEC 15420, 16388, 16390, 15417; AIM USS-93; EN 798) ----

// EAN/UPC digit codes, 7 modules: L (odd parity), G (even parity), R.
const uint8_t kCodigoL[10] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};
const uint8_t kCodigoG[10] = {0x27, 0x33, 0x1B, 0x21, 0x1D, 0x39, 0x05, 0x11, 0x09, 0x17};
// R codes start with a bar and end with a space, L and G codes the reverse, so neighbouring digits
// and the guards stay distinct without gaps between them.
const uint8_t kCodigoR[10] = {0x72, 0x66, 0x6C, 0x42, 0x5C, 0x4E, 0x50, 0x44, 0x48, 0x74};
// EAN-13 left half by the first digit: bit 5 - i set = digit i in G.
const uint8_t kParidadeEAN13[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};
// UPC-E with number system 0 by the check digit: bit 5 - i set = digit i in
// G (even); number system 1 is the complement.
const uint8_t kParidadeUPCE[10] = {0x38, 0x34, 0x32, 0x31, 0x2C, 0x26, 0x23, 0x2A, 0x29, 0x25};

// Code 39: 9 elements (bar first), bit 8 - k set = element k wide.
const char kCaracteres39[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
const uint16_t kPadroes39[44] = {
    0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064,  // 0-9
    0x109, 0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C,  // A-J
    0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016,  // K-T
    0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0,                              // U-Z
    0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094};               // - . space $ / + % *

// Full ASCII Code 39: each byte 0-127 as one or two characters.
const char* const kAscii39[128] = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",
    " ",  "/A", "/B", "/C", "/D", "/E", "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T"};

// Interleaved 2 of 5: 5 elements, bit 4 - k set = element k wide.
const uint8_t kPadroes25[10] = {0x06, 0x11, 0x09, 0x18, 0x05, 0x14, 0x0C, 0x03, 0x12, 0x0A};

// Codabar: 7 elements (bar first), bit 6 - k set = element k wide.
const char kCaracteresCodabar[] = "0123456789-$:/.+ABCD";
const uint8_t kPadroesCodabar[20] = {0x03, 0x06, 0x09, 0x60, 0x12, 0x42, 0x21, 0x24, 0x30, 0x48,
                                     0x0C, 0x18, 0x45, 0x51, 0x54, 0x15, 0x1A, 0x29, 0x0B, 0x0E};

// Code 93: 9 modules per character value 0-46; 47 is the start/stop.
const uint16_t kPadroes93[48] = {
    0x114, 0x148, 0x144, 0x142, 0x128, 0x124, 0x122, 0x150, 0x112, 0x10A,  // 0-9
    0x1A8, 0x1A4, 0x1A2, 0x194, 0x192, 0x18A, 0x168, 0x164, 0x162, 0x134,  // A-J
    0x11A, 0x158, 0x14C, 0x146, 0x12C, 0x116, 0x1B4, 0x1B2, 0x1AC, 0x1A6,  // K-T
    0x196, 0x19A, 0x16C, 0x166, 0x136, 0x13A,                              // U-Z
    0x12E, 0x1D4, 0x1D2, 0x1CA, 0x16E, 0x176, 0x1AE,                       // - . space $ / + %
    0x126, 0x1DA, 0x1D6, 0x132,                                            // ($) (%) (/) (+)
    0x15E};                                                                // start/stop
const char kCaracteres93[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Full ASCII Code 93: as Code 39's, the shifts ($) (%) (/) (+) written a b c d.
const char* const kAscii93[128] = {
    "bU", "aA", "aB", "aC", "aD", "aE", "aF", "aG", "aH", "aI", "aJ", "aK", "aL", "aM", "aN", "aO",
    "aP", "aQ", "aR", "aS", "aT", "aU", "aV", "aW", "aX", "aY", "aZ", "bA", "bB", "bC", "bD", "bE",
    " ",  "cA", "cB", "cC", "$",  "%",  "cF", "cG", "cH", "cI", "cJ", "+",  "cL", "-",  ".",  "/",
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "cZ", "bF", "bG", "bH", "bI", "bJ",
    "bV", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "bK", "bL", "bM", "bN", "bO",
    "bW", "dA", "dB", "dC", "dD", "dE", "dF", "dG", "dH", "dI", "dJ", "dK", "dL", "dM", "dN", "dO",
    "dP", "dQ", "dR", "dS", "dT", "dU", "dV", "dW", "dX", "dY", "dZ", "bP", "bQ", "bR", "bS", "bT"};

// Code 128: the 11-module pattern of each value 0-105; the stop is 13 modules.
const uint16_t kPadroes128[106] = {
    0x6CC, 0x66C, 0x666, 0x498, 0x48C, 0x44C, 0x4C8, 0x4C4, 0x464, 0x648, 0x644, 0x624, 0x59C, 0x4DC, 0x4CE,
    0x5CC, 0x4EC, 0x4E6, 0x672, 0x65C, 0x64E, 0x6E4, 0x674, 0x76E, 0x74C, 0x72C, 0x726, 0x764, 0x734, 0x732,
    0x6D8, 0x6C6, 0x636, 0x518, 0x458, 0x446, 0x588, 0x468, 0x462, 0x688, 0x628, 0x622, 0x5B8, 0x58E, 0x46E,
    0x5D8, 0x5C6, 0x476, 0x776, 0x68E, 0x62E, 0x6E8, 0x6E2, 0x6EE, 0x758, 0x746, 0x716, 0x768, 0x762, 0x71A,
    0x77A, 0x642, 0x78A, 0x530, 0x50C, 0x4B0, 0x486, 0x42C, 0x426, 0x590, 0x584, 0x4D0, 0x4C2, 0x434, 0x432,
    0x612, 0x650, 0x7BA, 0x614, 0x47A, 0x53C, 0x4BC, 0x49E, 0x5E4, 0x4F4, 0x4F2, 0x7A4, 0x794, 0x792, 0x6DE,
    0x6F6, 0x7B6, 0x578, 0x51E, 0x45E, 0x5E8, 0x5E2, 0x7A8, 0x7A2, 0x5DE, 0x5EE, 0x75E, 0x7AE, 0x684, 0x690,
    0x69C};
constexpr uint16_t kParada128 = 0x18EB;  // 13 modules with the termination bar

bool ehDigito(char c) { return c >= '0' && c <= '9'; }

int64_t dividir(int64_t a, int64_t b) { return a / b; }  // truncation toward zero, as the layout's integers

}  // namespace

// Null data or a length of zero or less becomes an empty string, which codificar refuses; the
// encoders may therefore read the first byte without a check.
RasterizadorCodigoBarras::RasterizadorCodigoBarras(Engine& engine, int tipo, const char* dados, int tamanho)
    : e_(engine), tipo_(tipo), dados_(dados && tamanho > 0 ? std::string(dados, static_cast<size_t>(tamanho)) : std::string()) {}

// Example: padrao(0x5, 3) appends 1, 0, 1. At kMaxModulos it only raises excedeu_ and drops the
// rest, so the encoders need no check of their own; codificar tests the flag once they finish.
void RasterizadorCodigoBarras::padrao(uint32_t v, unsigned n) {
  for (unsigned k = n; k-- > 0;) {
    if (modulos_.size() >= kMaxModulos) {
      excedeu_ = true;
      return;
    }
    modulos_.push_back(static_cast<uint8_t>((v >> k) & 1));
  }
}

// A bar of width w is w set bits, (1 << w) - 1, so width 3 appends 1, 1, 1; a space appends as
// many zeros. Callers that end on a bar must add the gap before the next character themselves.
void RasterizadorCodigoBarras::elementos(const unsigned* larguras, unsigned n) {
  for (unsigned i = 0; i < n; ++i) padrao(i % 2 == 0 ? (1u << larguras[i]) - 1 : 0, larguras[i]);
}

// Starts from cleared results, so it can be called again. An encoder may give up after appending
// modules or text; both are wiped here, which lets imprimir take an empty modulos_ as nothing to
// draw.
bool RasterizadorCodigoBarras::codificar() {
  modulos_.clear();
  hri_.clear();
  excedeu_ = false;
  if (dados_.empty()) return false;
  bool ok = false;
  switch (tipo_) {
    case UPCA:
    case EAN13:
    case EAN8: ok = upcEan(); break;
    case UPCE: ok = upce(); break;
    case CODE39: ok = code39(); break;
    case ITF: ok = itf(); break;
    case CODABAR: ok = codabar(); break;
    case CODE93: ok = code93(); break;
    case CODE128: ok = code128(); break;
    default: return false;
  }
  // A symbol past the buffer is refused, never printed cut short.
  if (!ok || excedeu_) {
    modulos_.clear();
    hri_.clear();
    return false;
  }
  return true;
}

// Accepts the number with or without its check digit: 11 or 12 digits for UPC-A, 12 or 13 for
// EAN-13, 7 or 8 for EAN-8. The first digit of an EAN-13 has no bars of its own; it shows only in
// the L/G choice of the left half. A check digit that is supplied is drawn as given.
bool RasterizadorCodigoBarras::upcEan() {
  std::string d = dados_;
  if (!std::all_of(d.begin(), d.end(), ehDigito)) return false;
  const size_t primeiro = tipo_ == EAN13 ? 1 : 0;
  if (d.size() <= primeiro) return false;
  const size_t codificados = d.size() - primeiro;
  // Rounding up to even makes the lengths with and without a check digit meet: 11 and 12 both give
  // 12.
  const size_t n = (codificados + 1) / 2 * 2;
  if (n != (tipo_ == EAN8 ? 8u : 12u)) return false;
  // An odd count means the check digit is missing. The first encoded digit weighs 3, then 1 and 3
  // in turn, and the leading EAN-13 digit weighs 1. For 123456789012 the sum is 92 and the digit
  // 8. The outer % 10 turns the 10 of a sum such as 60 into 0.
  if (codificados % 2) {
    unsigned s = primeiro ? static_cast<unsigned>(d[0] - '0') : 0;
    for (size_t i = 0; i < codificados; ++i) s += static_cast<unsigned>(d[primeiro + i] - '0') * (i % 2 == 0 ? 3 : 1);
    d += static_cast<char>('0' + (10 - s % 10) % 10);
  }
  // A first digit of 1 gives 0x0B, binary 001011, so the left digits at i = 2, 4 and 5 use G.
  // UPC-A and EAN-8 keep 0, which is L throughout.
  const uint8_t paridade = tipo_ == EAN13 ? kParidadeEAN13[d[0] - '0'] : 0;
  padrao(0x5, 3);
  for (size_t i = 0; i < n; ++i) {
    // The centre guard is 01010. With 3 modules at each end the symbol has 95 modules for twelve
    // digits and 67 for eight; linhaHRI computes its guard positions from this layout.
    if (i == n / 2) padrao(0x0A, 5);
    const int digito = d[primeiro + i] - '0';
    if (i < n / 2)
      padrao((paridade >> (n / 2 - 1 - i)) & 1 ? kCodigoG[digito] : kCodigoL[digito], 7);
    else
      padrao(kCodigoR[digito], 7);
  }
  padrao(0x5, 3);
  hri_ = d;
  return true;
}

// Takes the number system (0 or 1), six digits and an optional check digit. Only the six digits
// get bars; the number system and the check digit are carried by the L/G pattern, so both must be
// known before the first digit is drawn.
bool RasterizadorCodigoBarras::upce() {
  std::string d = dados_;
  if (!std::all_of(d.begin(), d.end(), ehDigito)) return false;
  if (d.size() != 7 && d.size() != 8) return false;
  if (d[0] != '0' && d[0] != '1') return false;
  if (d.size() == 7) {
    // The check digit is the one of the UPC-A number the six digits stand for.
    const std::string m = d.substr(1, 6);
    std::string a;
    // The last of the six digits tells where the zeros were taken out. Each case rebuilds ten
    // digits and the number system makes eleven: 0 with 123456 becomes 01234500006, whose weighted
    // sum is 45, so the check digit is 5.
    switch (m[5]) {
      case '0':
      case '1':
      case '2': a = m.substr(0, 2) + m[5] + "0000" + m.substr(2, 3); break;
      case '3': a = m.substr(0, 3) + "00000" + m.substr(3, 2); break;
      case '4': a = m.substr(0, 4) + "00000" + m[4]; break;
      default: a = m.substr(0, 5) + "0000" + m[5]; break;
    }
    a = d[0] + a;
    unsigned s = 0;
    for (size_t i = 0; i < 11; ++i) s += static_cast<unsigned>(a[i] - '0') * (i % 2 == 0 ? 3 : 1);
    d += static_cast<char>('0' + (10 - s % 10) % 10);
  }
  uint8_t paridade = kParidadeUPCE[d[7] - '0'];
  if (d[0] == '1') paridade = static_cast<uint8_t>(~paridade & 0x3F);
  padrao(0x5, 3);
  for (size_t i = 0; i < 6; ++i) {
    const int digito = d[1 + i] - '0';
    padrao((paridade >> (5 - i)) & 1 ? kCodigoG[digito] : kCodigoL[digito], 7);
  }
  // The closing guard is 010101, which makes 3 + 42 + 6 = 51 modules and puts its bars at 46, 48
  // and 50, the positions linhaHRI extends.
  padrao(0x15, 6);
  hri_ = d;
  return true;
}

// A byte becomes at most two characters and a character takes at most 16 modules with its gap, so
// 198 bytes need no more than (2 * 198 + 2) * 16 = 6368 modules and fit the buffer. An asterisk in
// the data is written as /J, so it cannot be read as the start or stop character.
bool RasterizadorCodigoBarras::code39() {
  if (dados_.size() > 198) return false;
  std::string caracteres = "*";
  for (unsigned char c : dados_) {
    if (c > 127) return false;
    caracteres += kAscii39[c];
  }
  caracteres += '*';
  const unsigned largo = e_.opcoesCodigoBarras.indicador ? 3 : 2;
  for (char c : caracteres) {
    const uint16_t p = kPadroes39[strchr(kCaracteres39, c) - kCaracteres39];
    unsigned larguras[9];
    for (unsigned k = 0; k < 9; ++k) larguras[k] = (p >> (8 - k)) & 1 ? largo : 1;
    elementos(larguras, 9);
    padrao(0, 1);
  }
  // The text shows the original bytes, not the shift pairs used for the bars, and leaves out
  // control characters.
  hri_ = "*";
  for (unsigned char c : dados_)
    if (c >= 32) hri_ += static_cast<char>(c);
  hri_ += '*';
  return true;
}

// An odd count gets the plain digit sum modulo 10 appended, 123 becoming 1236, because digits are
// encoded in pairs. A pair takes 14 modules and the start and stop 8 together, so 1168 digits
// (8184 modules) fit and the next pair makes codificar refuse the symbol.
bool RasterizadorCodigoBarras::itf() {
  std::string d = dados_;
  if (!std::all_of(d.begin(), d.end(), ehDigito)) return false;
  if (d.size() % 2) {
    unsigned s = 0;
    for (char c : d) s += static_cast<unsigned>(c - '0');
    d += static_cast<char>('0' + s % 10);
  }
  padrao(0xA, 4);
  for (size_t i = 0; i < d.size(); i += 2) {
    const uint8_t barras = kPadroes25[d[i] - '0'], espacos = kPadroes25[d[i + 1] - '0'];
    unsigned larguras[10];
    // The first digit of the pair sets the bars and the second the spaces between them. For 12 the
    // bars are 2 1 1 1 2 and the spaces 1 2 1 1 2, interleaved as 2 1 1 2 1 1 1 1 2 2.
    for (unsigned k = 0; k < 5; ++k) {
      larguras[2 * k] = (barras >> (4 - k)) & 1 ? 2 : 1;
      larguras[2 * k + 1] = (espacos >> (4 - k)) & 1 ? 2 : 1;
    }
    elementos(larguras, 10);
  }
  padrao(0xD, 4);
  // The digit added for an odd count is under the bars too.
  hri_ = d;
  return true;
}

// Start and stop characters are optional, A and B standing in for missing ones, and are left out
// of the text. Inside the data they are refused, since a reader would take one as the end of the
// symbol. Data of start and stop alone is accepted and gives an empty text.
bool RasterizadorCodigoBarras::codabar() {
  static const char kInicioFim[] = "ABCDTNE*";
  auto inicioFim = [](char c) { return c != '\0' && strchr(kInicioFim, c) != nullptr; };
  auto padraoDe = [](char c) -> int {
    static const char kMesmos[] = "TNE*";  // T = A, N = B, E = D, * = C
    static const char kComo[] = "ABDC";
    // strchr also finds the terminator, so a zero byte passes both searches with a valid pointer;
    // the test of c in the return is what rejects it.
    if (const char* p = strchr(kMesmos, c)) c = kComo[p - kMesmos];
    const char* p = strchr(kCaracteresCodabar, c);
    return c != '\0' && p ? static_cast<int>(p - kCaracteresCodabar) : -1;
  };
  std::string d = dados_;
  char inicio = 'A';
  if (inicioFim(d[0])) {
    inicio = d[0];
    d.erase(0, 1);
  } else if ((d[0] >= 'A' && d[0] <= 'Z') || (d[0] >= 'a' && d[0] <= 'z')) {
    // A letter that is no start character would otherwise vanish unseen.
    return false;
  }
  char fim = 'B';
  if (!d.empty() && inicioFim(d.back())) {
    fim = d.back();
    d.pop_back();
  }
  for (char c : d)
    if (inicioFim(c) || padraoDe(c) < 0) return false;
  const std::string simbolo = inicio + d + fim;
  for (size_t i = 0; i < simbolo.size(); ++i) {
    if (i > 0) padrao(0, 1);
    const int indice = padraoDe(simbolo[i]);
    // Characters up to index 11 have two wide elements and the later ones three. The two wide
    // widths keep them close in size: 5 + 2 * 3 = 11 modules against 4 + 3 * 2 = 10.
    const unsigned largo = indice <= 11 ? 3 : 2;  // digits, '-' and '$'
    unsigned larguras[7];
    for (unsigned k = 0; k < 7; ++k) larguras[k] = (kPadroesCodabar[indice] >> (6 - k)) & 1 ? largo : 1;
    elementos(larguras, 7);
  }
  hri_ = d;
  return true;
}

bool RasterizadorCodigoBarras::code93() {
  std::vector<unsigned> valores;
  for (unsigned char c : dados_) {
    if (c > 127) return false;
    for (const char* p = kAscii93[c]; *p; ++p) {
      // Lower-case letters in the table stand for the four shifts, values 43 to 46. A lower-case
      // data byte never arrives here as itself: the table has already made it a shift and a
      // capital, so "a" gives 46 and 10.
      if (*p >= 'a' && *p <= 'd')
        valores.push_back(43u + static_cast<unsigned>(*p - 'a'));
      else
        valores.push_back(static_cast<unsigned>(strchr(kCaracteres93, *p) - kCaracteres93));
    }
  }
  const size_t n = valores.size();
  unsigned c = 0, k = 0;
  // Weights count from the right, 1 to 20 for c and 1 to 15 for k, then repeat. The weights of k
  // begin at 2 on the data because c, next to it, takes weight 1; hence c must be reduced first.
  // For AB (10, 11), c = 2 * 10 + 11 = 31 and k = (3 * 10 + 2 * 11 + 31) % 47 = 36.
  for (size_t j = 0; j < n; ++j) c += static_cast<unsigned>(((n - 1 - j) % 20) + 1) * valores[j];
  c %= 47;
  for (size_t j = 0; j < n; ++j) k += static_cast<unsigned>(((n - j) % 15) + 1) * valores[j];
  k = (k + c) % 47;
  padrao(kPadroes93[47], 9);
  for (unsigned v : valores) padrao(kPadroes93[v], 9);
  padrao(kPadroes93[c], 9);
  padrao(kPadroes93[k], 9);
  padrao(kPadroes93[47], 9);
  // The stop pattern ends in a space, so one more bar is needed to close it.
  padrao(1, 1);
  for (unsigned char b : dados_) hri_ += b < 32 ? ' ' : static_cast<char>(b);
  return true;
}

// The data is a list of Code 128 values, not text: the first byte must be start A, B or C (103 to
// 105). The checksum is the start value plus each value times its position. For 104, 33, 34 it is
// 104 + 33 + 68 = 205, and 205 % 103 = 102; the text is AB.
bool RasterizadorCodigoBarras::code128() {
  const unsigned char inicio = static_cast<unsigned char>(dados_[0]);
  if (inicio < 103 || inicio > 105) return false;
  unsigned soma = inicio;
  padrao(kPadroes128[inicio], 11);
  char conjunto = static_cast<char>('A' + (inicio - 103));
  bool shift = false;
  for (size_t i = 1; i < dados_.size(); ++i) {
    const unsigned char v = static_cast<unsigned char>(dados_[i]);
    // Values past 105 have no pattern; a start inside the symbol is no data.
    if (v >= 103) return false;
    soma += v * static_cast<unsigned>(i);
    padrao(kPadroes128[v], 11);
    // A shift swaps A and B for a single value, so it is used up here while conjunto stays as it
    // was. In set C a value below 100 is two digits, 5 showing as 05. Values 64 to 95 are control
    // characters in set A and are left out of the text.
    const char atual = shift ? (conjunto == 'A' ? 'B' : conjunto == 'B' ? 'A' : 'C') : conjunto;
    shift = false;
    if (atual == 'C') {
      if (v < 100) {
        hri_ += static_cast<char>('0' + v / 10);
        hri_ += static_cast<char>('0' + v % 10);
      }
    } else if (v < 64) {
      hri_ += static_cast<char>(v + 32);
    } else if (v < 96) {
      if (atual == 'B') hri_ += static_cast<char>(v + 32);
    } else if (v == 98 && conjunto != 'C') {
      shift = true;
    }
    if (v == 99) conjunto = 'C';
    else if (v == 100) conjunto = 'B';
    else if (v == 101) conjunto = 'A';
  }
  padrao(kPadroes128[soma % 103], 11);
  padrao(kParada128, 13);
  return hri_.size() <= kMaxHRI;
}

// ---- Drawing ----

bool RasterizadorCodigoBarras::imprimir() {
  if (modulos_.empty()) return false;
  Engine& e = e_;
  const PrintSettings salvas = static_cast<const PrintSettings&>(e);
  const unsigned largura = e.larguraImpressao;
  unsigned lm = e.opcoesCodigoBarras.largura;
  std::vector<uint8_t> m = modulos_;
  uint64_t W = uint64_t(m.size()) * lm;
  if (e.linha.quantidade > 0) e.imprimirLinha();
  // Slightly too wide at a module width above 1: squeezed to one dot a module.
  if (W > largura && lm > 1 && uint64_t(largura) * 100 / W > 80) {
    std::vector<uint8_t> r(largura);
    for (unsigned i = 0; i < largura; ++i) r[i] = m[static_cast<size_t>(uint64_t(m.size()) * i / largura)];
    m = std::move(r);
    lm = 1;
    W = largura;
  }
  const unsigned fonteHRI = e.atributosHRI & 7;
  const int64_t cw = int64_t(fonteEmbutida(fonteHRI).largura) * (((e.atributosHRI >> 8) & 0xF) + 1);
  const bool comHRI = (e.opcoesCodigoBarras.posicaoHRI & 3) != 0 && !hri_.empty();
  int64_t esquerda = 0, direita = 0;
  // Room for the digits that stand outside the bars, placed by the same arithmetic as in linhaHRI.
  // With cw = 12 and lm = 3 it is 12 + (21 - 12) / 2 = 16 dots on the left, and 17 on the right
  // for the UPC types.
  if ((tipo_ == UPCA || tipo_ == UPCE || tipo_ == EAN13) && lm > 1 && comHRI) {
    esquerda = cw + dividir(7 * int64_t(lm) - cw, 2);
    if (tipo_ != EAN13) direita = esquerda + 1;
  }
  const int64_t margem = salvas.margemEsquerda, limite = salvas.limiteDireito, L = largura;
  const int64_t coluna = e.posEscrita % largura, w = static_cast<int64_t>(W);
  int64_t x;
  // Options 0 to 2 align within the margins, 3 to 5 within the whole line, and 6 starts at the
  // current write position.
  switch (e.opcoesCodigoBarras.opcao) {
    case 0: x = margem + esquerda; break;
    case 2: x = limite - w - direita; break;
    case 3: x = esquerda; break;
    case 4: x = dividir(L - w, 2); break;
    case 5: x = L - w - direita; break;
    case 6: x = coluna + esquerda; break;
    default: x = margem + dividir(limite - margem - w, 2); break;  // 1, and any option past 6
  }
  if (x < esquerda || x + w + direita > L) return false;
  // x is already an absolute column, so the margins are opened to the full line; alignment,
  // wrapping and character spacing are switched off because they could move the text away from its
  // bars.
  PrintSettings& p = e;
  p.margemEsquerda = 0;
  p.limiteDireito = largura;
  p.quebraAutomatica = 0;
  p.espacamentoLinhas = 24;
  p.alinhamento = 0;
  p.espacamentoCaracteres = 0;
  p.modoTexto = e.atributosHRI;
  e.posEscrita = e.inicioLinhaAtual() + static_cast<unsigned>(x);
  if (e.opcoesCodigoBarras.posicaoHRI & 1) linhaHRI(true, x, lm, static_cast<unsigned>(m.size()));
  barras(x, lm, m);
  if (e.opcoesCodigoBarras.posicaoHRI & 2) linhaHRI(false, x, lm, static_cast<unsigned>(m.size()));
  // The settings go back first; the write position is then set to the restored left margin on the
  // line below the symbol.
  static_cast<PrintSettings&>(e) = salvas;
  e.posEscrita = e.inicioLinhaAtual() + salvas.margemEsquerda % largura;
  return true;
}

// The row is packed with the first module in the low bit, and the engine enlarges that single row.
// ampliacao holds width - 1 in its low four bits and height - 1 in the high four, which is why a
// band has at most 16 lines and lm must not pass 16: lm 3 and h 16 give 0xF2. A height of 40 is
// drawn as 16, 16 and 8.
void RasterizadorCodigoBarras::barras(int64_t x, unsigned lm, const std::vector<uint8_t>& m) {
  Engine& e = e_;
  std::vector<uint8_t> linha((m.size() + 7) / 8, 0);
  for (size_t i = 0; i < m.size(); ++i)
    if (m[i]) linha[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  unsigned restante = e.opcoesCodigoBarras.altura;
  while (restante > 0) {
    const unsigned h = std::min(restante, 16u);
    e.posEscrita = e.inicioLinhaAtual() + static_cast<unsigned>(x);
    if (e.aguardarEspacoLivre(h, true)) {
      Bloco b;
      b.largura = static_cast<unsigned>(m.size());
      b.linhas = 1;
      b.ampliacao = static_cast<uint8_t>((lm - 1) | ((h - 1) << 4));
      b.dados = linha.data();
      b.posicao = e.posEscrita;
      e.desenharBloco(b);
    }
    // The paper advances even when the band was not drawn, so the symbol keeps its height and what
    // follows keeps its place.
    e.avancarPapel(h);
    restante -= h;
  }
  e.posEscrita = e.inicioLinhaAtual() + static_cast<unsigned>(x);
}

void RasterizadorCodigoBarras::linhaHRI(bool acima, int64_t x, unsigned lm, unsigned quantidade) {
  Engine& e = e_;
  const unsigned largura = e.larguraImpressao;
  const unsigned fonte = e.atributosHRI & 7;
  const int64_t cw = int64_t(fonteEmbutida(fonte).largura) * (((e.atributosHRI >> 8) & 0xF) + 1);
  const unsigned multAltura = ((e.atributosHRI >> 12) & 0xF) + 1;
  // The comparison with EAN8 depends on the order of Tipo: the four EAN/UPC types must stay first.
  const bool eanUpc = tipo_ <= EAN8, guardaCentral = tipo_ == UPCA || tipo_ == EAN13 || tipo_ == EAN8;
  const int64_t n = static_cast<int64_t>(hri_.size());
  int64_t esquerda = x + 4 * int64_t(lm);
  int64_t vao = (int64_t(quantidade) - 8) * lm;
  if (guardaCentral) vao -= 5 * int64_t(lm);
  // Text much shorter than the bars is not stretched over their full width: it gets 1.2 times its
  // own width, centred. Ten characters of 12 dots in a span of 400 take 144 and start 128 dots
  // further in.
  if (!eanUpc && 3 * cw * n / 2 < vao) {
    const int64_t texto = 6 * cw * n / 5;
    esquerda += (vao - texto) / 2;
    vao = texto;
  }
  const bool foraEsquerda = tipo_ == UPCA || tipo_ == UPCE || tipo_ == EAN13;
  const bool foraDireita = tipo_ == UPCA || tipo_ == UPCE;
  const int64_t vagas = n - (foraEsquerda ? 1 : 0) - (foraDireita ? 1 : 0);
  // An empty line (a Code 128 of no shown values) has no slots to divide.
  if (vagas <= 0 || vao <= 0 || vao / vagas < cw - 1) return;
  const unsigned inicioLinha = e.inicioLinhaAtual();
  if (eanUpc) {
    // The guard bars reach into the text line: one 8-dot column a module,
    // each dot 3 x the HRI height multiplier high.
    const unsigned altura = 3 * multAltura;
    // Each mask bit is a strip of the text line, the top one in bit 7. Text above the bars uses
    // the lower strips and text below the upper ones, so the guards touch the bars.
    const uint8_t coluna = acima ? (fonte == 1 ? 0x1F : 0x0F) : 0xF0;
    std::vector<unsigned> guardas;
    if (tipo_ == UPCE) {
      guardas = {0, 2, 46, 48, 50};
    } else {
      const unsigned digitos = tipo_ == EAN8 ? 8 : 12;
      guardas = {0, 2, 7 * digitos / 2 + 4, 7 * digitos / 2 + 6, 7 * digitos + 8, 7 * digitos + 10};
    }
    if (e.aguardarEspacoLivre(8 * altura, true)) {
      std::vector<uint8_t> linha((quantidade + 7) / 8, 0);
      // A squeezed symbol has other modules than the encoded one: each guard
      // bar goes to the first drawn module that samples it.
      const uint64_t codificados = modulos_.size();
      for (unsigned g : guardas) {
        // Rounding up finds that first module. With 95 modules squeezed to 160, guard 46 goes to
        // 78, since 95 * 78 / 160 is 46 while 77 still samples 45. Without a squeeze the result is
        // g itself.
        const unsigned d = static_cast<unsigned>((uint64_t(g) * quantidade + codificados - 1) / codificados);
        if (d < quantidade) linha[d / 8] |= static_cast<uint8_t>(1u << (d % 8));
      }
      for (unsigned y = 0; y < 8; ++y) {
        if (!(coluna & (0x80 >> y))) continue;
        Bloco b;
        b.largura = quantidade;
        b.linhas = 1;
        b.ampliacao = static_cast<uint8_t>(lm - 1);
        b.dados = linha.data();
        for (unsigned k = 0; k < altura; ++k) {
          // The lines are addressed directly and wrapped at the ring's capacity; the paper is not
          // advanced, so the digits land beside the guards on the same lines.
          b.posicao = (inicioLinha + (y * altura + k) * largura + static_cast<unsigned>(x)) % e.capacidade;
          e.desenharBloco(b);
        }
      }
    }
  }
  if (!acima && fonte == 1) e.avancarPapel(2 * multAltura);
  const unsigned base = e.inicioLinhaAtual();
  auto colocar = [&](int64_t col, char c) {
    // A character whose cell leaves the line is not drawn (it would wrap).
    if (col < 0 || col + cw > int64_t(largura)) return;
    if (static_cast<unsigned char>(c) > 127) return;
    e.linha.transbordou = false;
    e.posEscrita = base + static_cast<unsigned>(col);
    e.imprimirCaractere(static_cast<unsigned char>(c));
  };
  const int64_t o = dividir(7 * int64_t(lm) - cw, 2);
  if (foraEsquerda) colocar(x - (o + cw), hri_[0]);
  const size_t primeiro = foraEsquerda ? 1 : 0;
  for (int64_t i = 0; i < vagas; ++i) {
    // Each slot's end is computed from the whole span, so rounding does not add up, and the
    // character is centred in it. With vao = 246, 12 slots and cw = 12, the first starts at 20 -
    // 12 - 4 = 4 dots. The second half then skips the centre guard, whose 5 modules were taken out
    // of vao earlier.
    int64_t col = esquerda + vao * (i + 1) / vagas - cw - (vao / vagas - cw) / 2;
    if (guardaCentral && i >= vagas / 2) col += 5 * int64_t(lm);
    colocar(col, hri_[primeiro + static_cast<size_t>(i)]);
  }
  if (foraDireita) colocar(x + int64_t(quantidade) * lm + o, hri_.back());
  // The characters are only collected until this call, so the line must be rendered before the
  // paper moves on.
  e.renderizarLinha();
  e.avancarPapel((eanUpc ? 24 : 26) * multAltura);
  e.posEscrita = e.inicioLinhaAtual() + static_cast<unsigned>(x);
}

}  // namespace Printer
}  // namespace Tarvik
