/*
 * Reads, holds, edits and writes uncompressed Windows bitmaps. Input comes through a FonteBMP,
 * over a file or a memory buffer, and is taken strictly forward: headers, colour table or masks, a
 * skip to the pixel data, then rows from the bottom up. Pixels are kept by column, pixels[x][y],
 * with y 0 at the top; the colour table is filled only at 1, 4 and 8 bits. SetBitDepth replaces
 * that table and SetSize blanks the pixels, so both must come before colours and pixels are set.
 * The free functions at the end copy areas and rescale through the public methods.
 */
#include "Imagem/BMP.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "Utils/ArquivoRegular.h"

namespace {

// One switch for the whole process, shared by all images; it changes only what is printed, not any
// result.
bool avisos = false;

void aviso(const std::string& text) {
  if (avisos) std::cout << "BMP: " << text << std::endl;
}

const RGBApixel BRANCO = {255, 255, 255, 0};
const double POLEGADA_EM_METROS = 39.37007874015748;

bool profundidadeValida(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool comTabela(int bits) { return bits == 1 || bits == 4 || bits == 8; }

// Bytes of one stored row, padding included, in 64 bits so no width can wrap.
int64_t bytesDaLinha(int64_t width, int bits) {
  // Bits are rounded up to bytes, then bytes to a multiple of four: 10 pixels at 1 bit take 2
  // bytes and are stored as 4; 5 pixels at 24 bits take 15 and are stored as 16.
  const int64_t dados = (width * bits + 7) / 8;
  return (dados + 3) / 4 * 4;
}

std::vector<RGBApixel> tabelaPadrao(int bits) {
  std::vector<RGBApixel> t;
  // RGBApixel lists blue first, as the file does, so this lambda lets the tables below be written
  // in red, green, blue order.
  auto rgb = [](int r, int g, int b) {
    return RGBApixel{static_cast<unsigned char>(b), static_cast<unsigned char>(g), static_cast<unsigned char>(r), 0};
  };
  if (bits == 1) {
    t = {rgb(0, 0, 0), rgb(255, 255, 255)};
  } else if (bits == 4) {
    t = {rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
         rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(128, 128, 128),
         rgb(192, 192, 192), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
         rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255)};
  } else if (bits == 8) {
    t.resize(256);
    // Builds a colour cube with 8 levels of red and green and 4 of blue; r=1, g=2, b=3 lands at
    // index 64*3 + 8*2 + 1 = 209.
    for (int b = 0; b < 4; ++b)
      for (int g = 0; g < 8; ++g)
        for (int r = 0; r < 8; ++r) t[64 * b + 8 * g + r] = rgb(32 * r, 32 * g, 64 * b);
    const struct {
      int i, r, g, b;
    } fixas[] = {{0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},
                 {4, 0, 0, 128},       {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},
                 {8, 192, 220, 192},   {9, 166, 202, 240},   {246, 255, 251, 240}, {247, 160, 160, 164},
                 {248, 128, 128, 128}, {249, 255, 0, 0},     {250, 0, 255, 0},     {251, 255, 255, 0},
                 {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},   {255, 255, 255, 255}};
    // Must run after the cube, because it overwrites the first ten and last ten entries with fixed
    // colours. Entry 255, for instance, changes from (224, 224, 192) to white.
    for (const auto& f : fixas) t[f.i] = rgb(f.r, f.g, f.b);
  }
  return t;
}

// Returns the index with the smallest squared RGB distance; alpha is ignored, the lowest index
// wins a tie and an empty table gives 0. Against black and white, grey 128 is 49152 from black and
// 48387 from white, so it becomes white.
int maisProxima(const std::vector<RGBApixel>& tabela, const RGBApixel& p) {
  int melhor = 0;
  long menor = -1;
  for (size_t i = 0; i < tabela.size(); ++i) {
    const long dr = long(tabela[i].red) - p.red, dg = long(tabela[i].green) - p.green,
               db = long(tabela[i].blue) - p.blue;
    const long d = dr * dr + dg * dg + db * db;
    if (menor < 0 || d < menor) {
      menor = d;
      melhor = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return melhor;
}

// Values are put together from single bytes, so the result doesn't depend on the byte order of the
// machine.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void poe16(std::vector<unsigned char>& v, uint32_t x) {
  v.push_back(static_cast<unsigned char>(x));
  v.push_back(static_cast<unsigned char>(x >> 8));
}
void poe32(std::vector<unsigned char>& v, uint32_t x) {
  poe16(v, x & 0xFFFF);
  poe16(v, x >> 16);
}

uint16_t troca16(uint16_t x) { return static_cast<uint16_t>((x >> 8) | (x << 8)); }
uint32_t troca32(uint32_t x) {
  return (x >> 24) | ((x >> 8) & 0xFF00) | ((x << 8) & 0xFF0000) | (x << 24);
}

}  // namespace

// Where the reader takes its bytes from: a file or a caller's buffer. A read
// is all or nothing; one that would pass the end copies nothing, fails and
// leaves the source at its end.
class FonteBMP {
 public:
  virtual ~FonteBMP() {}
  virtual bool ler(void* dst, size_t n) = 0;
  virtual void pular(uint64_t n) = 0;
};

namespace {

class FonteArquivo : public FonteBMP {
 public:
  explicit FonteArquivo(FILE* f) : f_(f) {}
  bool ler(void* dst, size_t n) override {
    if (n == 0) return true;
    // Reads into its own buffer first, so a short read leaves dst untouched. The reader relies on
    // this to keep default masks and colours when data runs out.
    buf_.resize(n);
    if (std::fread(buf_.data(), 1, n, f_) != n) return false;
    std::memcpy(dst, buf_.data(), n);
    return true;
  }
  void pular(uint64_t n) override {
    while (n > 0) {
      // Steps of at most 1 GiB fit in a long even where that has 32 bits, while the distance
      // itself is a 64-bit value.
      const long passo = static_cast<long>(std::min<uint64_t>(n, 1u << 30));
      if (std::fseek(f_, passo, SEEK_CUR) != 0) break;
      n -= static_cast<uint64_t>(passo);
    }
    // A stream that can't seek (a caller's pipe) is read past instead.
    char lixo[4096];
    while (n > 0) {
      const size_t got = std::fread(lixo, 1, static_cast<size_t>(std::min<uint64_t>(n, sizeof lixo)), f_);
      if (got == 0) return;
      n -= got;
    }
  }

 private:
  FILE* f_;
  std::vector<unsigned char> buf_;
};

class FonteMemoria : public FonteBMP {
 public:
  FonteMemoria(const unsigned char* p, size_t n) : p_(p), n_(n) {}
  bool ler(void* dst, size_t n) override {
    // Compares with what is left rather than adding n to pos_, which could wrap. This holds
    // because pos_ never exceeds n_.
    if (n > n_ - pos_) {
      pos_ = n_;
      return false;
    }
    if (n) std::memcpy(dst, p_ + pos_, n);
    pos_ += n;
    return true;
  }
  void pular(uint64_t n) override { pos_ = n >= n_ - pos_ ? n_ : pos_ + static_cast<size_t>(n); }

 private:
  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
};

}  // namespace

// ---- headers ---------------------------------------------------------------

BMFH::BMFH() : bfType(19778), bfSize(0), bfReserved1(0), bfReserved2(0), bfOffBits(0) {}

// Reverses the bytes of every field in place, so a second call restores them. Headers read by
// lerCabecalhos are already in the machine's order.
void BMFH::SwitchEndianess() {
  bfType = troca16(bfType);
  bfSize = troca32(bfSize);
  bfReserved1 = troca16(bfReserved1);
  bfReserved2 = troca16(bfReserved2);
  bfOffBits = troca32(bfOffBits);
}

void BMFH::display() {
  std::cout << "bfType: " << bfType << "\n"
            << "bfSize: " << bfSize << "\n"
            << "bfReserved1: " << bfReserved1 << "\n"
            << "bfReserved2: " << bfReserved2 << "\n"
            << "bfOffBits: " << bfOffBits << "\n"
            << std::endl;
}

BMIH::BMIH()
    : biSize(0), biWidth(0), biHeight(0), biPlanes(1), biBitCount(0), biCompression(0), biSizeImage(0),
      biXPelsPerMeter(3780), biYPelsPerMeter(3780), biClrUsed(0), biClrImportant(0) {}

void BMIH::SwitchEndianess() {
  biSize = troca32(biSize);
  biWidth = static_cast<int32_t>(troca32(static_cast<uint32_t>(biWidth)));
  biHeight = static_cast<int32_t>(troca32(static_cast<uint32_t>(biHeight)));
  biPlanes = troca16(biPlanes);
  biBitCount = troca16(biBitCount);
  biCompression = troca32(biCompression);
  biSizeImage = troca32(biSizeImage);
  biXPelsPerMeter = static_cast<int32_t>(troca32(static_cast<uint32_t>(biXPelsPerMeter)));
  biYPelsPerMeter = static_cast<int32_t>(troca32(static_cast<uint32_t>(biYPelsPerMeter)));
  biClrUsed = troca32(biClrUsed);
  biClrImportant = troca32(biClrImportant);
}

void BMIH::display() {
  std::cout << "biSize: " << biSize << "\n"
            << "biWidth: " << biWidth << "\n"
            << "biHeight: " << biHeight << "\n"
            << "biPlanes: " << biPlanes << "\n"
            << "biBitCount: " << biBitCount << "\n"
            << "biCompression: " << biCompression << "\n"
            << "biSizeImage: " << biSizeImage << "\n"
            << "biXPelsPerMeter: " << biXPelsPerMeter << "\n"
            << "biYPelsPerMeter: " << biYPelsPerMeter << "\n"
            << "biClrUsed: " << biClrUsed << "\n"
            << "biClrImportant: " << biClrImportant << "\n"
            << std::endl;
}

namespace {

// Both headers, field by field; false when any field is not all there.
bool lerCabecalhos(FonteBMP& in, BMFH& fh, BMIH& ih, bool& tipoLido) {
  // Takes exactly 54 bytes on success: 2 for the type, 12 for the rest of the file header and 40
  // for the info header. The offset arithmetic in BMP::ler depends on that position.
  unsigned char b[52];
  tipoLido = false;
  if (!in.ler(b, 2)) return false;
  fh.bfType = le16(b);
  // Set before the type is compared, so the caller can tell a file of another kind from one too
  // short to have a type.
  tipoLido = true;
  // 19778 is 0x4D42, the letters "BM" read with the low byte first.
  if (fh.bfType != 19778) return false;
  if (!in.ler(b, 12)) return false;
  fh.bfSize = le32(b);
  fh.bfReserved1 = le16(b + 4);
  fh.bfReserved2 = le16(b + 6);
  fh.bfOffBits = le32(b + 8);
  if (!in.ler(b, 40)) return false;
  ih.biSize = le32(b);
  ih.biWidth = static_cast<int32_t>(le32(b + 4));
  ih.biHeight = static_cast<int32_t>(le32(b + 8));
  ih.biPlanes = le16(b + 12);
  ih.biBitCount = le16(b + 14);
  ih.biCompression = le32(b + 16);
  ih.biSizeImage = le32(b + 20);
  ih.biXPelsPerMeter = static_cast<int32_t>(le32(b + 24));
  ih.biYPelsPerMeter = static_cast<int32_t>(le32(b + 28));
  ih.biClrUsed = le32(b + 32);
  ih.biClrImportant = le32(b + 36);
  return true;
}

}  // namespace

// ---- the image -------------------------------------------------------------

BMP::BMP()
    : bitDepth(24), width(1), height(1), pixels(1, std::vector<RGBApixel>(1, BRANCO)), xPelsPerMeter(0),
      yPelsPerMeter(0), sizeOfMetaData1(0), sizeOfMetaData2(0) {}

// Starts as a 1 by 1 image and goes through the setters in order: depth first, because it installs
// the standard table that the copied colours then replace. The loops use this image's own size, so
// they stay in bounds even if SetSize fails. The source isn't const because reading its DPI may
// fill in an unset resolution.
BMP::BMP(BMP& source) : BMP() {
  SetBitDepth(source.TellBitDepth());
  SetSize(source.TellWidth(), source.TellHeight());
  SetDPI(source.TellHorizontalDPI(), source.TellVerticalDPI());
  if (comTabela(bitDepth)) {
    for (int i = 0; i < TellNumberOfColors(); ++i) SetColor(i, source.GetColor(i));
  }
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) pixels[x][y] = *source(x, y);
}

BMP::~BMP() {}

// Never fails: coordinates outside the image are moved to the nearest edge pixel. On a 10 by 10
// image, (12, -3) gives pixel (9, 0). The pointer goes into the pixel storage, so it is no longer
// valid after SetSize or a new read.
RGBApixel* BMP::operator()(int x, int y) {
  if (x < 0 || x >= width || y < 0 || y >= height) aviso("pixel fora da imagem");
  x = std::max(0, std::min(x, width - 1));
  y = std::max(0, std::min(y, height - 1));
  return &pixels[x][y];
}

RGBApixel BMP::GetPixel(int x, int y) { return *(*this)(x, y); }

// Unlike operator(), refuses coordinates outside the image instead of moving them to the edge.
bool BMP::SetPixel(int x, int y, RGBApixel pixel) {
  if (x < 0 || x >= width || y < 0 || y >= height) return false;
  pixels[x][y] = pixel;
  return true;
}

int BMP::TellBitDepth() { return bitDepth; }
int BMP::TellWidth() { return width; }
int BMP::TellHeight() { return height; }
int BMP::TellNumberOfColors() { return bitDepth >= 24 ? 16777216 : IntPow(2, bitDepth); }

namespace {
// An unset resolution reads as 96 dots per inch and is set to its 3780.
int dpi(int& pelsPerMeter) {
  if (pelsPerMeter == 0) {
    pelsPerMeter = 3780;
    return 96;
  }
  return static_cast<int>(pelsPerMeter / POLEGADA_EM_METROS);
}
}  // namespace

// Calling this can change the image: an unset resolution is stored as 3780 on the first query.
int BMP::TellHorizontalDPI() { return dpi(xPelsPerMeter); }
int BMP::TellVerticalDPI() { return dpi(yPelsPerMeter); }

void BMP::SetDPI(int horizontal, int vertical) {
  // Fractions are dropped: 96 dots per inch comes to 3779.5 and is stored as 3779.
  xPelsPerMeter = static_cast<int>(horizontal * POLEGADA_EM_METROS);
  yPelsPerMeter = static_cast<int>(vertical * POLEGADA_EM_METROS);
}

bool BMP::SetSize(int w, int h) {
  // The area is multiplied in 64 bits, so two large sides can't overflow int and slip under
  // MAX_PONTOS.
  if (w <= 0 || h <= 0 || w > MAX_LADO || h > MAX_LADO || int64_t(w) * h > MAX_PONTOS) {
    aviso("tamanho recusado");
    return false;
  }
  try {
    // The new grid is built in full before the swap, so running out of memory leaves the old image
    // and its size intact. On success every pixel is white; nothing of the old picture is carried
    // over.
    std::vector<std::vector<RGBApixel>> novo(static_cast<size_t>(w), std::vector<RGBApixel>(static_cast<size_t>(h), BRANCO));
    pixels.swap(novo);
  } catch (const std::bad_alloc&) {
    aviso("sem memoria para a imagem");
    return false;
  }
  width = w;
  height = h;
  return true;
}

void BMP::forceNewHeight(int h) { height = h; }

bool BMP::SetBitDepth(int bits) {
  if (!profundidadeValida(bits)) {
    aviso("profundidade recusada");
    return false;
  }
  bitDepth = bits;
  // Any custom colours are lost, even when the depth stays the same. The pixels keep their full
  // RGB values and are matched to the table only when the image is written.
  colors.clear();
  if (comTabela(bits)) colors = tabelaPadrao(bits);
  return true;
}

bool BMP::CreateStandardColorTable() {
  if (!comTabela(bitDepth)) {
    aviso("sem tabela de cores nesta profundidade");
    return false;
  }
  colors = tabelaPadrao(bitDepth);
  return true;
}

bool BMP::SetColor(int index, RGBApixel colour) {
  if (!comTabela(bitDepth) || colors.empty() || index < 0 || index >= TellNumberOfColors() ||
      index >= static_cast<int>(colors.size())) {
    aviso("indice de cor recusado");
    return false;
  }
  colors[static_cast<size_t>(index)] = colour;
  return true;
}

RGBApixel BMP::GetColor(int index) {
  if (!comTabela(bitDepth) || colors.empty() || index < 0 || index >= TellNumberOfColors() ||
      index >= static_cast<int>(colors.size())) {
    aviso("indice de cor recusado");
    return BRANCO;
  }
  return colors[static_cast<size_t>(index)];
}

// Without a table, as at 16, 24 and 32 bits, the answer is 0.
int BMP::FindClosestColor(RGBApixel& pixel) { return maisProxima(colors, pixel); }

// The state left by a failed read: one white pixel at 1 bit, so later calls still find a valid
// image.
void BMP::reduzirAoMinimo() {
  SetBitDepth(1);
  SetSize(1, 1);
}

bool BMP::ReadFromFile(const char* path) {
  if (!EasyBMPcheckDataSize()) return false;
  FILE* f = ArquivoRegular::abrirLeitura(path);
  if (f == nullptr) {
    aviso("arquivo nao pode ser aberto");
    reduzirAoMinimo();
    return false;
  }
  // The FILE overload leaves the stream open for its caller, so the file opened here is closed
  // here whatever the result.
  const bool ok = ReadFromFile(f);
  std::fclose(f);
  return ok;
}

bool BMP::ReadFromFile(FILE* file) {
  if (!EasyBMPcheckDataSize()) return false;
  if (file == nullptr) {
    reduzirAoMinimo();
    return false;
  }
  FonteArquivo in(file);
  return ler(in);
}

bool BMP::ReadFromFile1(const void* buffer, size_t length) {
  if (!EasyBMPcheckDataSize()) return false;
  if (buffer == nullptr) {
    reduzirAoMinimo();
    return false;
  }
  FonteMemoria in(static_cast<const unsigned char*>(buffer), length);
  return ler(in);
}

// Decodes one stored row into image row y. It expects size and depth to be set already, and for
// indexed depths a table with 2^bits entries, since the indices are used unchecked.
bool BMP::lerLinha(const unsigned char* row, int y) {
  for (int x = 0; x < width; ++x) {
    RGBApixel& p = pixels[static_cast<size_t>(x)][static_cast<size_t>(y)];
    switch (bitDepth) {
      // The leftmost pixel is the highest bit: x=10 is read from byte 1, bit 5.
      case 1: p = colors[(row[x / 8] >> (7 - x % 8)) & 1]; break;
      // Two pixels share a byte, the even x in the upper half.
      case 4: p = colors[x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F]; break;
      case 8: p = colors[row[x]]; break;
      case 24: p = {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0}; break;
      case 32: p = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]}; break;
      default: return false;
    }
  }
  return true;
}

bool BMP::ler(FonteBMP& in) {
  BMFH fh;
  BMIH ih;
  bool tipoLido = false;
  if (!lerCabecalhos(in, fh, ih, tipoLido)) {
    // A file that isn't a BMP at all leaves the image as it was.
    if (tipoLido && fh.bfType != 19778) {
      aviso("nao e um arquivo BMP");
      return false;
    }
    aviso("cabecalho incompleto");
    reduzirAoMinimo();
    return false;
  }
  xPelsPerMeter = ih.biXPelsPerMeter;
  yPelsPerMeter = ih.biYPelsPerMeter;

  const uint32_t comp = ih.biCompression;
  const int bits = ih.biBitCount;
  // Accepts plain data (0) at any valid depth and colour masks (3) only at 16 bits; the run-length
  // forms 1 and 2 are refused.
  if (comp == 1 || comp == 2 || comp > 3 || (comp == 3 && bits != 16) || !profundidadeValida(bits)) {
    aviso("compressao ou profundidade nao suportada");
    reduzirAoMinimo();
    return false;
  }
  // Has to precede the colour table below, which writes into the entries this creates.
  SetBitDepth(bits);
  // Top-down and empty images are refused; so is any size past the limits,
  // before its pixels are allocated.
  const int64_t w = ih.biWidth, h = ih.biHeight;
  if (w <= 0 || h <= 0 || w > MAX_LADO || h > MAX_LADO || w * h > MAX_PONTOS ||
      !SetSize(static_cast<int>(w), static_cast<int>(h))) {
    aviso("tamanho recusado");
    reduzirAoMinimo();
    return false;
  }

  // Bytes between the 54 header bytes and the pixel data. Signed 64 bits let an offset below 54
  // come out negative, which later means no skip, instead of wrapping to a huge one.
  const int64_t extra = int64_t(fh.bfOffBits) - 54;
  int64_t pular = extra;
  if (bits < 16) {
    const int64_t cores = IntPow(2, bits);
    // Takes no more entries than the gap can hold. An 8-bit file with offset 1078 has a gap of
    // 1024 and gives all 256; with offset 118 the gap is 64, so 16 are read and the other 240
    // become white.
    const int64_t entradas = std::max<int64_t>(0, std::min<int64_t>(extra / 4, cores));
    for (int64_t i = 0; i < entradas; ++i) {
      unsigned char e[4];
      if (in.ler(e, 4)) colors[static_cast<size_t>(i)] = {e[0], e[1], e[2], e[3]};
    }
    for (int64_t i = entradas; i < cores; ++i) colors[static_cast<size_t>(i)] = BRANCO;
    pular -= 4 * cores;
  } else if (bits == 16 && comp == 3) {
    // The three masks, 4 bytes each, are read below before the skip, so they are taken off it
    // here.
    pular -= 12;
  }
  pular = std::max<int64_t>(0, pular);

  if (bits != 16) {
    in.pular(static_cast<uint64_t>(pular));
    std::vector<unsigned char> row(static_cast<size_t>(bytesDaLinha(width, bits)));
    // Rows are stored bottom first. If the data ends early, the rows not reached, those at the
    // top, stay white from SetSize and the read still reports success.
    for (int y = height - 1; y >= 0; --y) {
      if (!in.ler(row.data(), row.size())) {
        aviso("dados de pixel incompletos");
        break;
      }
      if (!lerLinha(row.data(), y)) break;
    }
    return true;
  }

  // The 5-5-5 layout, used when the file brings no masks of its own.
  uint32_t mascaras[3] = {0x7C00, 0x03E0, 0x001F};  // red, green, blue
  if (comp == 3) {
    for (uint32_t& m : mascaras) {
      unsigned char b[4];
      if (in.ler(b, 4)) m = le32(b) & 0xFFFF;
    }
  }
  in.pular(static_cast<uint64_t>(pular));
  int desloca[3];
  for (int c = 0; c < 3; ++c) {
    uint32_t m = mascaras[c];
    desloca[c] = 0;
    // Finds the shift that brings each mask down to five bits. 0x7C00 needs 10; a six-bit green
    // such as 0x07E0 needs 6, which drops its lowest bit.
    while (m > 31) {
      m >>= 1;
      ++desloca[c];
    }
  }
  // Row bytes needed to reach a multiple of four: width 3 uses 6 bytes and gets 2 more, width 4
  // gets none.
  const int preenchimento = (4 - (2 * width) % 4) % 4;
  uint16_t palavra = 0;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      unsigned char b[2];
      // When the data runs out, palavra keeps the last word read, so the remaining pixels repeat
      // it.
      if (in.ler(b, 2)) palavra = le16(b);
      RGBApixel& p = pixels[static_cast<size_t>(x)][static_cast<size_t>(y)];
      // Five bits times 8 gives 0 to 248, so full intensity in the file reads as 248, not 255.
      p.red = static_cast<unsigned char>(((palavra & mascaras[0]) >> desloca[0]) * 8);
      p.green = static_cast<unsigned char>(((palavra & mascaras[1]) >> desloca[1]) * 8);
      p.blue = static_cast<unsigned char>(((palavra & mascaras[2]) >> desloca[2]) * 8);
    }
    unsigned char lixo[4];
    in.ler(lixo, static_cast<size_t>(preenchimento));
  }
  return true;
}

bool BMP::WriteToFile(const char* path) {
  if (!EasyBMPcheckDataSize() || path == nullptr) return false;
  const std::vector<RGBApixel> tabela =
      comTabela(bitDepth) ? (colors.empty() ? tabelaPadrao(bitDepth) : colors) : std::vector<RGBApixel>();
  const int64_t linha = bytesDaLinha(width, bitDepth);
  uint32_t offBits = 54;
  // The pixel offset covers a full table whatever the number of colours in use: 54 + 4 * 256 =
  // 1078 at 8 bits. At 16 bits it is 66, for the three masks.
  if (comTabela(bitDepth)) offBits = 54 + 4 * static_cast<uint32_t>(IntPow(2, bitDepth));
  if (bitDepth == 16) offBits = 66;
  const uint32_t sizeImage = static_cast<uint32_t>(linha * height);

  std::vector<unsigned char> cab;
  poe16(cab, 19778);
  poe32(cab, offBits + sizeImage);
  poe16(cab, 0);
  poe16(cab, 0);
  poe32(cab, offBits);
  poe32(cab, 40);
  poe32(cab, static_cast<uint32_t>(width));
  poe32(cab, static_cast<uint32_t>(height));
  poe16(cab, 1);
  poe16(cab, static_cast<uint32_t>(bitDepth));
  // 16-bit images are written as 5-6-5 with explicit masks, which plain compression 0 would not
  // describe, so the type has to be 3. The masks added below, the offset 66 and the packing in the
  // row loop must all agree with it.
  poe32(cab, bitDepth == 16 ? 3 : 0);
  poe32(cab, sizeImage);
  poe32(cab, static_cast<uint32_t>(xPelsPerMeter ? xPelsPerMeter : 3780));
  poe32(cab, static_cast<uint32_t>(yPelsPerMeter ? yPelsPerMeter : 3780));
  poe32(cab, 0);
  poe32(cab, 0);
  if (comTabela(bitDepth)) {
    for (int i = 0; i < IntPow(2, bitDepth); ++i) {
      const RGBApixel c = i < static_cast<int>(tabela.size()) ? tabela[static_cast<size_t>(i)] : BRANCO;
      cab.insert(cab.end(), {c.blue, c.green, c.red, c.alpha});
    }
  }
  if (bitDepth == 16) {
    poe32(cab, 0xF800);
    poe32(cab, 0x07E0);
    poe32(cab, 0x001F);
  }

  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    aviso("arquivo nao pode ser criado");
    return false;
  }
  bool ok = std::fwrite(cab.data(), 1, cab.size(), f) == cab.size();
  std::vector<unsigned char> row(static_cast<size_t>(linha));
  for (int y = height - 1; ok && y >= 0; --y) {
    // Cleared for each row because the 1-bit and 4-bit cases OR into the bytes, and so that the
    // padding is written as zeros.
    std::fill(row.begin(), row.end(), 0);
    for (int x = 0; x < width; ++x) {
      const RGBApixel& p = pixels[static_cast<size_t>(x)][static_cast<size_t>(y)];
      switch (bitDepth) {
        case 1: row[x / 8] |= static_cast<unsigned char>((maisProxima(tabela, p) & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<unsigned char>((maisProxima(tabela, p) & 0x0F) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = static_cast<unsigned char>(maisProxima(tabela, p)); break;
        case 16: {
          // Green keeps six bits, red and blue five: (255, 128, 0) packs to 31<<11 | 32<<5 =
          // 0xFC00, stored low byte first.
          const unsigned w16 = ((p.red / 8u) << 11) | ((p.green / 4u) << 5) | (p.blue / 8u);
          row[2 * x] = static_cast<unsigned char>(w16);
          row[2 * x + 1] = static_cast<unsigned char>(w16 >> 8);
          break;
        }
        case 24:
          row[3 * x] = p.blue;
          row[3 * x + 1] = p.green;
          row[3 * x + 2] = p.red;
          break;
        default:
          row[4 * x] = p.blue;
          row[4 * x + 1] = p.green;
          row[4 * x + 2] = p.red;
          row[4 * x + 3] = p.alpha;
          break;
      }
    }
    ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  // Buffered bytes may reach the disk only on closing, so an error here also makes the write fail.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) aviso("falha ao gravar o arquivo");
  return ok;
}

// ---- free functions --------------------------------------------------------

void SetEasyBMPwarningsOn() { avisos = true; }
void SetEasyBMPwarningsOff() { avisos = false; }
bool GetEasyBMPwarningState() { return avisos; }

int IntPow(int base, int exponent) {
  int r = 1;
  for (int i = 0; i < exponent; ++i) r *= base;
  return r;
}

bool EasyBMPcheckDataSize() { return sizeof(RGBApixel) == 4 && sizeof(uint16_t) == 2 && sizeof(uint32_t) == 4; }

bool SafeFread(char* buffer, int size, int number, FILE* fp) {
  // A number of 0 succeeds without reading; a stream already at its end fails even then.
  if (fp == nullptr || size <= 0 || number < 0 || std::feof(fp)) return false;
  return std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(number), fp) ==
         static_cast<size_t>(number);
}

BMFH GetBMFH(const char* path) {
  BMFH fh;
  BMIH ih;
  FILE* f = ArquivoRegular::abrirLeitura(path);
  if (f == nullptr) {
    // The constructor presets the BMP type, so it is zeroed here to show that no file was opened.
    fh.bfType = 0;
    return fh;
  }
  FonteArquivo in(f);
  bool tipo;
  lerCabecalhos(in, fh, ih, tipo);
  std::fclose(f);
  return fh;
}

BMIH GetBMIH(const char* path) {
  BMFH fh;
  BMIH ih;
  FILE* f = ArquivoRegular::abrirLeitura(path);
  if (f == nullptr) return ih;
  FonteArquivo in(f);
  bool tipo;
  BMIH lido;
  // Copied only when both headers were complete; otherwise the caller gets the defaults, whose bit
  // count of 0 is what GetBitmapColorDepth returns for an unreadable file.
  if (lerCabecalhos(in, fh, lido, tipo)) ih = lido;
  std::fclose(f);
  return ih;
}

int GetBitmapColorDepth(const char* path) { return GetBMIH(path).biBitCount; }

void DisplayBitmapInfo(const char* path) {
  BMFH fh = GetBMFH(path);
  BMIH ih = GetBMIH(path);
  std::cout << "File information for file " << (path ? path : "") << ":\n\n"
            << "BITMAPFILEHEADER:\n";
  fh.display();
  std::cout << "BITMAPINFOHEADER:\n";
  ih.display();
}

// Goes through operator(), so coordinates outside either image fall on the nearest edge pixel. The
// ranged copies skip such pixels instead.
void PixelToPixelCopy(BMP& From, int FromX, int FromY, BMP& To, int ToX, int ToY) {
  *To(ToX, ToY) = *From(FromX, FromY);
}

void PixelToPixelCopyTransparent(BMP& From, int FromX, int FromY, BMP& To, int ToX, int ToY, RGBApixel& Transparent) {
  const RGBApixel p = *From(FromX, FromY);
  if (p.red == Transparent.red && p.green == Transparent.green && p.blue == Transparent.blue) return;
  *To(ToX, ToY) = p;
}

namespace {
// Copies an area with both ends included, skipping each pixel that lies outside either image.
// FromB and FromT may come in either order, and the smaller lands on ToY; FromL greater than FromR
// copies nothing. With a transparent colour given, pixels matching its RGB leave the target as it
// was.
void copiarFaixa(BMP& From, int FromL, int FromR, int FromB, int FromT, BMP& To, int ToX, int ToY,
                 const RGBApixel* transparente) {
  const int y0 = std::min(FromB, FromT), y1 = std::max(FromB, FromT);
  for (int x = FromL; x <= FromR; ++x) {
    const int tx = ToX + (x - FromL);
    if (x < 0 || x >= From.TellWidth() || tx < 0 || tx >= To.TellWidth()) continue;
    for (int y = y0; y <= y1; ++y) {
      const int ty = ToY + (y - y0);
      if (y < 0 || y >= From.TellHeight() || ty < 0 || ty >= To.TellHeight()) continue;
      const RGBApixel p = *From(x, y);
      if (transparente && p.red == transparente->red && p.green == transparente->green &&
          p.blue == transparente->blue)
        continue;
      *To(tx, ty) = p;
    }
  }
}
}  // namespace

void RangedPixelToPixelCopy(BMP& From, int FromL, int FromR, int FromB, int FromT, BMP& To, int ToX, int ToY) {
  copiarFaixa(From, FromL, FromR, FromB, FromT, To, ToX, ToY, nullptr);
}

void RangedPixelToPixelCopyTransparent(BMP& From, int FromL, int FromR, int FromB, int FromT, BMP& To, int ToX,
                                       int ToY, RGBApixel& Transparent) {
  copiarFaixa(From, FromL, FromR, FromB, FromT, To, ToX, ToY, &Transparent);
}

bool CreateGrayscaleColorTable(BMP& InputImage) {
  const int bits = InputImage.TellBitDepth();
  if (!comTabela(bits)) return false;
  const int cores = InputImage.TellNumberOfColors();
  // Spreads the greys evenly from black to white: steps of 17 for 16 colours and of 1 for 256.
  const int passo = bits == 1 ? 255 : 255 / (cores - 1);
  for (int i = 0; i < cores; ++i) {
    const unsigned char g = static_cast<unsigned char>(i * passo);
    InputImage.SetColor(i, RGBApixel{g, g, g, 0});
  }
  return true;
}

// Resizes in place with bilinear blending. P takes a percentage, W and H fix one side and F fixes
// the longer one, so 400 by 200 with F and 100 becomes 100 by 50. The result is at 24 bits,
// because blended colours need not be in any table. An unknown mode or a size past the limits
// returns false with the image unchanged.
bool Rescale(BMP& InputImage, char mode, int NewDimension) {
  const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(mode)));
  const int64_t w = InputImage.TellWidth(), h = InputImage.TellHeight();
  int64_t nw, nh;
  switch (m) {
    case 'P':
      nw = w * NewDimension / 100;
      nh = h * NewDimension / 100;
      break;
    case 'W':
      nw = NewDimension;
      nh = h * NewDimension / w;
      break;
    case 'H':
      nh = NewDimension;
      nw = w * NewDimension / h;
      break;
    case 'F':
      if (w >= h) {
        nw = NewDimension;
        nh = h * NewDimension / w;
      } else {
        nh = NewDimension;
        nw = w * NewDimension / h;
      }
      break;
    default: return false;
  }
  // A very flat or narrow image could round down to 0 on one side, which SetSize refuses.
  nw = std::max<int64_t>(1, nw);
  nh = std::max<int64_t>(1, nh);
  if (nw > BMP::MAX_LADO || nh > BMP::MAX_LADO || nw * nh > BMP::MAX_PONTOS) return false;
  // The copy is needed because SetSize blanks the image that the loops below read from.
  BMP copia(InputImage);
  if (!InputImage.SetBitDepth(24) || !InputImage.SetSize(static_cast<int>(nw), static_cast<int>(nh))) return false;
  auto coord = [](int64_t i, int64_t novo, int64_t velho) {
    // Maps the first and last pixels onto each other: going from 3 to 5 pixels samples 0, 0.5, 1,
    // 1.5 and 2. A single new pixel samples 0, which also avoids dividing by zero.
    return novo > 1 ? double(i) * double(velho - 1) / double(novo - 1) : 0.0;
  };
  for (int64_t j = 0; j < nh; ++j) {
    const double sy = coord(j, nh, h);
    const int y0 = static_cast<int>(sy);
    const double fy = sy - y0;
    for (int64_t i = 0; i < nw; ++i) {
      const double sx = coord(i, nw, w);
      const int x0 = static_cast<int>(sx);
      const double fx = sx - x0;
      // At the last column or row the neighbour lies one past the edge; operator() moves it back
      // inside, and its weight is 0 there.
      const RGBApixel a = *copia(x0, y0), b = *copia(x0 + 1, y0), c = *copia(x0, y0 + 1), d = *copia(x0 + 1, y0 + 1);
      auto mistura = [&](unsigned char RGBApixel::*canal) {
        // Each corner weighs by its closeness, and the four weights add up to 1. Halfway between 0
        // and 255 on one row gives 127.5, which rounds to 128.
        const double v = (1 - fx) * (1 - fy) * (a.*canal) + fx * (1 - fy) * (b.*canal) + (1 - fx) * fy * (c.*canal) +
                         fx * fy * (d.*canal);
        return static_cast<unsigned char>(std::min(255.0, std::floor(v + 0.5)));
      };
      InputImage.SetPixel(static_cast<int>(i), static_cast<int>(j),
                          RGBApixel{mistura(&RGBApixel::blue), mistura(&RGBApixel::green), mistura(&RGBApixel::red), 0});
    }
  }
  return true;
}
