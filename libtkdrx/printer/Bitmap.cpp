/*
 * Decodes BMP data into four bytes per pixel (red, green, blue, alpha), top row first, and reworks
 * the pixels: grey, black and white, dithering, resizing and flips. carregar opens the file and
 * gives its stream to lerBMP, which empties the object, runs decodificar and empties it again on
 * failure. The raw headers stay beside the pixels, and width, height and depth are read from them,
 * so a change of size must update both. Resizing and the flips do nothing when the pixel count
 * differs from width times height.
 */
#include "printer/Bitmap.h"

#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "misc/ArquivoRegular.h"

namespace Tarvik {
namespace Printer {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// One channel of a bit-field pixel widened (or narrowed) to 8 bits.
uint8_t canal(uint32_t v, uint32_t mascara) {
  // An absent channel reads 0; __builtin_ctz is undefined for 0, so this must come first.
  if (mascara == 0) return 0;
  const unsigned deslocamento = static_cast<unsigned>(__builtin_ctz(mascara));
  const unsigned b = static_cast<unsigned>(__builtin_popcount(mascara));
  const uint32_t bits = (v & mascara) >> deslocamento;
  if (b > 8) return static_cast<uint8_t>(bits >> (b - 8));
  uint32_t r = bits << (8 - b);
  // Fills the low bits with ones so that full scale reaches 255: for a 5-bit channel 31 gives 248
  // | 7 = 255 and 1 gives 8 | 7 = 15, while 0 stays 0.
  if (r != 0) r |= (1u << (8 - b)) - 1;
  return static_cast<uint8_t>(r);
}

void pintar(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

// Reads exactly n bytes; false when the stream ends first.
bool lerExato(std::istream& in, void* destino, size_t n) {
  in.read(static_cast<char*>(destino), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

Bitmap::Bitmap() {
  memset(cabecalhoArquivo_, 0, sizeof cabecalhoArquivo_);
  memset(cabecalhoInfo_, 0, sizeof cabecalhoInfo_);
}

Bitmap::Bitmap(const Bitmap& o) : quantidadePixels_(o.quantidadePixels_), caminho_(o.caminho_) {
  memcpy(cabecalhoArquivo_, o.cabecalhoArquivo_, sizeof cabecalhoArquivo_);
  memcpy(cabecalhoInfo_, o.cabecalhoInfo_, sizeof cabecalhoInfo_);
  if (o.pixels_) {
    pixels_.reset(new uint8_t[static_cast<size_t>(quantidadePixels_) * 4]);
    memcpy(pixels_.get(), o.pixels_.get(), static_cast<size_t>(quantidadePixels_) * 4);
  }
}

Bitmap& Bitmap::operator=(const Bitmap& o) {
  if (this != &o) {
    // The copy is made first, so a failed allocation leaves this bitmap unchanged.
    Bitmap copia(o);
    *this = std::move(copia);
  }
  return *this;
}

Bitmap::Bitmap(Bitmap&& o) noexcept
    : pixels_(std::move(o.pixels_)), quantidadePixels_(o.quantidadePixels_), caminho_(std::move(o.caminho_)) {
  memcpy(cabecalhoArquivo_, o.cabecalhoArquivo_, sizeof cabecalhoArquivo_);
  memcpy(cabecalhoInfo_, o.cabecalhoInfo_, sizeof cabecalhoInfo_);
  // Moving the pointer doesn't clear the count or headers; left alone, they would describe pixels
  // the source no longer has.
  o.esvaziar();
}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
  if (this != &o) {
    memcpy(cabecalhoArquivo_, o.cabecalhoArquivo_, sizeof cabecalhoArquivo_);
    memcpy(cabecalhoInfo_, o.cabecalhoInfo_, sizeof cabecalhoInfo_);
    pixels_ = std::move(o.pixels_);
    quantidadePixels_ = o.quantidadePixels_;
    caminho_ = std::move(o.caminho_);
    o.esvaziar();
  }
  return *this;
}

Bitmap::~Bitmap() = default;

void Bitmap::esvaziar() {
  memset(cabecalhoArquivo_, 0, sizeof cabecalhoArquivo_);
  memset(cabecalhoInfo_, 0, sizeof cabecalhoInfo_);
  pixels_.reset();
  quantidadePixels_ = 0;
  caminho_.clear();
}

uint32_t Bitmap::info32(unsigned offset) const { return le32(cabecalhoInfo_ + offset); }

// Stores the value little-endian, the order info32 reads back.
void Bitmap::definirInfo32(unsigned offset, uint32_t v) {
  for (unsigned i = 0; i < 4; ++i) cabecalhoInfo_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Bitmap::definirBitsPorPixel(unsigned bits) {
  cabecalhoInfo_[14] = static_cast<uint8_t>(bits);
  cabecalhoInfo_[15] = static_cast<uint8_t>(bits >> 8);
}

// A negative width is stored in the header as it came, so callers get the magnitude. INT32_MIN has
// no positive counterpart in 32 bits and answers 0.
int Bitmap::largura() const {
  const int32_t w = static_cast<int32_t>(info32(4));
  return w == INT32_MIN ? 0 : (w < 0 ? -w : w);
}

int Bitmap::altura() const {
  const int32_t h = static_cast<int32_t>(info32(8));
  return h == INT32_MIN ? 0 : (h < 0 ? -h : h);
}

// The depth in the header, not that of the buffer: after a conversion it says 1 while each pixel
// still takes four bytes.
int Bitmap::bitsPorPixel() const { return le16(cabecalhoInfo_ + 14); }

// ---- Reading ----

bool Bitmap::carregar(const char* caminho) {
  // A null path or a failed open leaves the current image in place; once lerBMP has begun, the old
  // image is lost even if decoding fails.
  if (!caminho) return false;
  const int fd = Misc::abrirArquivoRegular(caminho);
  if (fd < 0) return false;
  // The buffer owns the descriptor and closes it.
  __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
  if (!buffer.is_open()) {
    // The buffer didn't take the descriptor, so it must be closed here.
    close(fd);
    return false;
  }
  std::istream in(&buffer);
  if (!lerBMP(in)) return false;
  // Set only after lerBMP, which clears the path along with the old image.
  caminho_ = caminho;
  return true;
}

bool Bitmap::lerBMP(std::istream& in) {
  if (!in) return false;
  esvaziar();
  bool ok = false;
  try {
    // The image may start in mid-stream: the current position becomes the base that the offsets in
    // its header are counted from.
    ok = decodificar(in, static_cast<int64_t>(in.tellg()));
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) esvaziar();
  return ok;
}

bool Bitmap::decodificar(std::istream& in, int64_t base) {
  // tellg answers -1 on a failed or unseekable stream.
  if (base < 0) return false;
  in.seekg(0, std::ios::end);
  const int64_t fim = static_cast<int64_t>(in.tellg());
  if (!in || fim < base) return false;
  const int64_t tamanho = fim - base;
  in.seekg(base);
  if (tamanho < 14 || !lerExato(in, cabecalhoArquivo_, 14)) return false;
  if (le16(cabecalhoArquivo_) != 0x4D42) return false;
  // The header may be shorter than the 108 bytes kept (a 66-byte one-bit
  // file has a 40-byte one): read what the stream holds of it.
  const size_t disponivel = static_cast<size_t>(std::min<int64_t>(108, tamanho - 14));
  // Bytes the stream doesn't have stay zero from esvaziar(), so later reads of the masks in a
  // short file give 0.
  if (disponivel < 40 || !lerExato(in, cabecalhoInfo_, disponivel)) return false;
  // Held in 64 bits so that the sums below can't wrap on a huge header size.
  const int64_t biSize = info32(0);
  // A 12-byte core header would read as garbage sizes.
  if (biSize < 40 || 14 + biSize > tamanho) return false;
  const int32_t w32 = static_cast<int32_t>(info32(4)), h32 = static_cast<int32_t>(info32(8));
  if (w32 == INT32_MIN || h32 == INT32_MIN) return false;
  const int64_t W = w32 < 0 ? -int64_t(w32) : w32, H = h32 < 0 ? -int64_t(h32) : h32;
  const unsigned bpp = le16(cabecalhoInfo_ + 14);
  const uint32_t compressao = info32(16);
  const int64_t total = W * H;
  // An image with no columns or no rows has nothing to print, and walking
  // millions of empty rows would stall the caller.
  if (total == 0 || total > kMaxPixels) return false;
  if (compressao != 0 && compressao != 1 && compressao != 3) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Run-length data has no fixed size to compare with the file, so its pixel count has a limit of
  // its own.
  if (compressao == 1 && (bpp != 8 || total > kMaxPixelsRLE8)) return false;
  const int64_t offBits = le32(cabecalhoArquivo_ + 10);
  if (offBits > tamanho) return false;

  // Palette: a count that fills the room before the pixels is the full one.
  const int64_t maiorPaleta = bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0;
  int64_t usadas = info32(32);
  // A one-bit file with a 40-byte header and pixels at 62 has (62 - 40 - 14) / 4 = 2 entries, so
  // both are read even if the header's count is 0.
  if ((offBits - biSize - 14) / 4 == maiorPaleta) {
    usadas = maiorPaleta;
    definirInfo32(32, static_cast<uint32_t>(maiorPaleta));
  }
  // Indices beyond the file's entries read black.
  uint8_t paleta[256][4] = {};
  const int64_t lidas = std::min(usadas, maiorPaleta);
  if (lidas > 0) {
    if (14 + biSize + 4 * lidas > tamanho) return false;
    in.seekg(base + 14 + biSize);
    uint8_t bruto[256 * 4];
    if (!lerExato(in, bruto, static_cast<size_t>(4 * lidas))) return false;
    // The file stores blue, green, red and a fourth byte; entries are turned to the buffer's order
    // here, so pixels can copy them whole.
    for (int64_t i = 0; i < lidas; ++i)
      pintar(paleta[i], bruto[4 * i + 2], bruto[4 * i + 1], bruto[4 * i], bruto[4 * i + 3]);
  }
  // A set bit is black, unless a (dark, light) palette says otherwise.
  bool setadoPreto = true;
  if (usadas == 2 && cinza(paleta[0][0], paleta[0][1], paleta[0][2]) < cinza(paleta[1][0], paleta[1][1], paleta[1][2]))
    setadoPreto = false;

  // Rows are padded to four bytes: 10 pixels of 24 bits need 30 bytes and take (240 + 31) / 32 * 4
  // = 32.
  const int64_t passo = (static_cast<int64_t>(bpp) * W + 31) / 32 * 4;
  // Checked before allocating, so a short file with a large claimed size costs no memory.
  if (compressao != 1 && offBits + passo * H > tamanho) return false;

  pixels_.reset(new uint8_t[static_cast<size_t>(total) * 4]);
  quantidadePixels_ = static_cast<int>(total);
  uint8_t* px = pixels_.get();
  in.seekg(base + offBits);

  if (compressao == 1) {
    // Pixels no run covers stay white.
    memset(px, 0xFF, static_cast<size_t>(total) * 4);
    // x and y follow the file's row order; posicao counts bytes from the start of the image, for
    // the alignment test below.
    int64_t x = 0, y = 0, posicao = offBits;
    auto escrever = [&](int64_t cx, unsigned indice) {
      // Runs may pass the right edge or the last row; those pixels are dropped, not wrapped. x and
      // y only grow, so no lower bound is needed.
      if (cx < W && y < H) memcpy(px + 4 * (y * W + cx), paleta[indice], 4);
    };
    for (;;) {
      // If the first read meets the end, so does the second, and testing v covers both.
      const int c = in.get(), v = in.get();
      if (v == std::char_traits<char>::eof()) break;
      posicao += 2;
      // An encoded run: bytes 3, 5 write palette entry 5 three times. A zero count makes the
      // second byte a command: 0 ends the row, 1 ends the image, 2 moves the position, and 3 or
      // more announces that many literal indices.
      if (c > 0) {
        for (int k = 0; k < c; ++k) escrever(x + k, static_cast<unsigned>(v));
        x += c;
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        const int dx = in.get(), dy = in.get();
        if (dy == std::char_traits<char>::eof()) break;
        posicao += 2;
        x += dx;
        y += dy;
      } else {
        bool acabou = false;
        for (int k = 0; k < v; ++k) {
          const int indice = in.get();
          if (indice == std::char_traits<char>::eof()) {
            acabou = true;
            break;
          }
          ++posicao;
          escrever(x + k, static_cast<unsigned>(indice));
        }
        if (acabou) break;
        x += v;
        // Literal runs are padded to an even position: from an even start, the two command bytes
        // and 3 indices end at an odd one, so a filler byte is skipped.
        if (posicao % 2) {
          in.get();
          ++posicao;
        }
      }
    }
  } else {
    std::vector<uint8_t> linha(static_cast<size_t>(passo));
    // A 40-byte header is followed by three masks only: the alpha mask is
    // part of headers of 56 bytes and more.
    const uint32_t mR = info32(40), mG = info32(44), mB = info32(48), mA = biSize >= 56 ? info32(52) : 0;
    for (int64_t y = 0; y < H; ++y) {
      if (!lerExato(in, linha.data(), linha.size())) return false;
      uint8_t* destino = px + 4 * y * W;
      const uint8_t* l = linha.data();
      for (int64_t x = 0; x < W; ++x, destino += 4) {
        if (compressao == 3) {
          // Masks apply to 16 and 32 bits only; at other depths the pixel value is 0 and every
          // channel comes out 0.
          const uint32_t v = bpp == 16 ? le16(l + 2 * x) : bpp == 32 ? le32(l + 4 * x) : 0;
          pintar(destino, canal(v, mR), canal(v, mG), canal(v, mB), canal(v, mA));
          continue;
        }
        switch (bpp) {
          case 1: {
            // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
            const bool setado = (l[x / 8] >> (7 - x % 8)) & 1;
            const uint8_t nivel = setado == setadoPreto ? 0 : 255;
            pintar(destino, nivel, nivel, nivel, 0);
            break;
          }
          // Two pixels per byte, the even column in the high half.
          case 4: memcpy(destino, paleta[(l[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F], 4); break;
          case 8: memcpy(destino, paleta[l[x]], 4); break;
          case 16: {
            const unsigned v = le16(l + 2 * x);
            // Five bits per channel, the top bit unused; times 8, the levels run from 0 to 248.
            pintar(destino, static_cast<uint8_t>(((v >> 10) & 31) * 8), static_cast<uint8_t>(((v >> 5) & 31) * 8),
                   static_cast<uint8_t>((v & 31) * 8), 255);
            break;
          }
          case 24: pintar(destino, l[3 * x + 2], l[3 * x + 1], l[3 * x], 255); break;
          default: pintar(destino, l[4 * x + 2], l[4 * x + 1], l[4 * x], l[4 * x + 3]); break;
        }
      }
    }
  }
  // Rows were stored in file order. A positive height means the file runs bottom to top, so it is
  // turned over; a negative one is already top first.
  if (w32 < 0) espelharHorizontal();
  if (h32 > 0) inverterVertical();
  return true;
}

// ---- Tests and conversions ----

bool Bitmap::ehCinza() const {
  // With no pixels the loop never runs, so the null pointer isn't read and the answer is true.
  const uint8_t* p = pixels_.get();
  for (int i = 0; i < quantidadePixels_; ++i, p += 4)
    if (p[0] != p[1] || p[1] != p[2]) return false;
  return true;
}

bool Bitmap::ehPretoBranco() const {
  const uint8_t* p = pixels_.get();
  for (int i = 0; i < quantidadePixels_; ++i, p += 4)
    if (p[0] != p[1] || p[1] != p[2] || (p[0] != 0 && p[0] != 255)) return false;
  return true;
}

// The threshold picks the result: 0 keeps the grey level in all four bytes, 255 stores it as one
// 32-bit integer, and any other value gives pure black or white, with a level equal to the
// threshold turning white. Alpha is overwritten in each case.
Bitmap& Bitmap::converterCinza(unsigned limiar) {
  uint8_t* p = pixels_.get();
  for (int i = 0; i < quantidadePixels_; ++i, p += 4) {
    const unsigned g = cinza(p[0], p[1], p[2]);
    if (limiar == 0) {
      memset(p, static_cast<int>(g), 4);
    } else if (limiar == 255) {
      const int32_t v = static_cast<int32_t>(g);
      memcpy(p, &v, 4);
    } else {
      memset(p, g >= limiar ? 0xFF : 0, 4);
    }
  }
  definirBitsPorPixel(1);
  return *this;
}

// Floyd-Steinberg dithering: each pixel becomes black or white and its error goes to neighbours
// not yet visited. The first step leaves a signed integer in each pixel's four bytes, since the
// sums can leave the range 0 to 255.
void Bitmap::aplicarPontilhado(int forca) {
  converterCinza(255);
  const int64_t W = largura(), H = altura();
  if (W * H != quantidadePixels_) return;
  uint8_t* p = pixels_.get();
  auto valor = [p](int64_t i) {
    // Goes through memcpy because the buffer is an array of bytes, not of integers.
    int32_t v;
    memcpy(&v, p + 4 * i, 4);
    return v;
  };
  auto somar = [p, &valor](int64_t i, int32_t d) {
    const int32_t v = valor(i) + d;
    memcpy(p + 4 * i, &v, 4);
  };
  for (int64_t i = 0; i < quantidadePixels_; ++i) {
    // A strength of 128 keeps the level, 0 doubles it and 256 makes it 0; at 200 a level of 100
    // becomes 100 * 56 / 128 = 43.
    int64_t v = int64_t(valor(i)) * (256 - int64_t(forca)) / 128;
    // Far below black is black: the floor keeps the diffused sums in range.
    v = std::max<int64_t>(std::min<int64_t>(v, 255), -65536);
    const int32_t v32 = static_cast<int32_t>(v);
    memcpy(p + 4 * i, &v32, 4);
  }
  // Must run left to right and top to bottom: error may reach only pixels that still hold
  // integers, as finished ones hold colour bytes.
  for (int64_t y = 0; y < H; ++y)
    for (int64_t x = 0; x < W; ++x) {
      const int64_t i = y * W + x;
      const int32_t e = valor(i);
      const bool branco = e > 127;
      memset(p + 4 * i, branco ? 0xFF : 0, 4);
      // A level of 100 turns black with error 100 and gives 43 to the right, 31 below, 18 below
      // left and 6 below right; 200 turns white with error -55, which darkens its neighbours.
      const int32_t erro = branco ? e - 255 : e;
      if (x + 1 < W) somar(i + 1, erro * 7 / 16);
      if (y + 1 < H) {
        somar(i + W, erro * 5 / 16);
        if (x > 0) somar(i + W - 1, erro * 3 / 16);
        if (x + 1 < W) somar(i + W + 1, erro / 16);
      }
    }
  definirBitsPorPixel(1);
}

void Bitmap::redimensionar(unsigned novaLargura, unsigned novaAltura) {
  const int64_t w = largura(), h = altura();
  if (w == 0 || h == 0 || quantidadePixels_ != w * h) return;
  const int64_t W = novaLargura;
  // A height of 0 keeps the proportions: 800 x 600 taken to width 400 gets height 300.
  const int64_t H = novaAltura ? int64_t(novaAltura) : W * h / w;
  // Past the pixel limit (or to nothing) the bitmap stays as it is.
  if (W == 0 || H == 0 || W * H > kMaxPixels || W > INT32_MAX || H > INT32_MAX) return;
  std::unique_ptr<uint8_t[]> novo(new uint8_t[static_cast<size_t>(W * H) * 4]);
  memset(novo.get(), 0xFF, static_cast<size_t>(W * H) * 4);
  const uint8_t* origem = pixels_.get();
  for (int64_t y = 0; y < H; ++y) {
    // Nearest source row, rounded down: from 4 rows to 2, rows 0 and 2 are taken. As y stays below
    // H, sy stays below h.
    const int64_t sy = h * y / H;
    for (int64_t x = 0; x < W; ++x) memcpy(novo.get() + 4 * (y * W + x), origem + 4 * (sy * w + w * x / W), 4);
  }
  pixels_ = std::move(novo);
  quantidadePixels_ = static_cast<int>(W * H);
  // The header must follow the new buffer, or the size checks in the other methods would no longer
  // match.
  definirInfo32(4, static_cast<uint32_t>(W));
  definirInfo32(8, static_cast<uint32_t>(H));
}

void Bitmap::espelharHorizontal() {
  const int64_t W = largura(), H = altura();
  if (W * H != quantidadePixels_) return;
  uint8_t* p = pixels_.get();
  // Swaps pixels in pairs from both ends inward; with an odd width the middle column stays.
  for (int64_t y = 0; y < H; ++y)
    for (int64_t j = 0; j < W / 2; ++j) std::swap_ranges(p + 4 * (y * W + j), p + 4 * (y * W + j + 1), p + 4 * (y * W + W - 1 - j));
}

void Bitmap::inverterVertical() {
  const int64_t W = largura(), H = altura();
  if (W * H != quantidadePixels_) return;
  uint8_t* p = pixels_.get();
  // Swaps whole rows in place: with 5 rows, 0 and 4 change places, then 1 and 3, and row 2 stays.
  for (int64_t j = 0; j < H / 2; ++j)
    std::swap_ranges(p + 4 * j * W, p + 4 * (j + 1) * W, p + 4 * (H - 1 - j) * W);
}

}  // namespace Printer
}  // namespace Tarvik
