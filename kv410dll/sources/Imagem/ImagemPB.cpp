/*
 * Converts BMP files into printer commands without dithering, except in Down_Bitmap, and sends
 * them through PrinterController. There are three routes: GS v 0 raster strings, a stored graphic
 * followed by its print command, and an image kept in the printer for later printing. The file
 * methods check the extension first, then read the file, and only then build and send, so a bad
 * path sends nothing. The current printer model decides the raster width limit and how many rows
 * one raster command carries.
 */
#include "Imagem/ImagemPB.h"

#include <cstring>
#include <new>

#include "Communication/Abstract_Printer.h"
#include "Imagem/ComandosImagem.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/PrinterController.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemPB";

int tipoDoModelo() {
  Type_Printer* modelo = Type_Printer::GetInstance();
  // With no model set, -1 matches none of the types compared here, so the general limits apply.
  return modelo ? modelo->getType() : -1;
}

bool temBmp(const char* path) { return path != nullptr && std::strstr(path, ".bmp") != nullptr; }

// Rows a GS v 0 command of model type 2 may announce.
const unsigned MAX_LINHAS_TIPO2 = 1279;

// Only bytes that went out count: a transport's -1 is a failure too.
int enviado(int r) { return r > 0 ? 1 : 0; }

template <class Saida>
int enviar(const Saida& bytes) {
  return enviado(PrinterController::getInstance()->send(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<int>(bytes.size())));
}
}  // namespace

// Data must hold heightDots rows of k bytes, where k is the width rounded up to whole bytes. A
// mode above 3 gives an empty string.
std::string PrintRasterBitImage(BitImageMode mode, unsigned widthDots, unsigned heightDots, const void* data) {
  const int tipo = tipoDoModelo();
  if (mode > 3) return std::string();
  const unsigned k = (widthDots + 7) / 8;
  // On type 2 a tall image is split into consecutive commands: 3000 rows go out as 1279, 1279 and
  // 442. Other types get a single command.
  const unsigned porComando = tipo == 2 ? MAX_LINHAS_TIPO2 : heightDots;
  const char* p = static_cast<const char*>(data);
  std::string out;
  unsigned feitas = 0;
  // Runs at least once, so a height of 0 still gives a header, announcing 0 rows and followed by
  // no data.
  do {
    const unsigned linhas = std::min(heightDots - feitas, porComando);
    out += {'\x1D', '\x76', '\x30', static_cast<char>(mode), static_cast<char>(k % 256), static_cast<char>(k / 256),
            static_cast<char>(linhas % 256), static_cast<char>(linhas / 256)};
    if (linhas && k) out.append(p + size_t(feitas) * k, size_t(linhas) * k);
    feitas += linhas;
  } while (feitas < heightDots);
  return out;
}

void getRasterBitImage(unsigned& width, unsigned& height, std::string& out, BMP bmp) {
  width = static_cast<unsigned>(bmp.TellWidth());
  height = static_cast<unsigned>(bmp.TellHeight());
  const unsigned limite = tipoDoModelo() == 2 ? 568 : 512;
  // Both limits are multiples of 8, so the width always ends as whole bytes: 100 becomes 104,
  // while anything above the limit is cropped on the right.
  width = width <= limite ? (width + 7) / 8 * 8 : limite;
  // Room is rounded up to a multiple of 8 rows, but height is not: at width 104, 20 rows get 312
  // bytes, of which the raster command reads 260.
  out.assign(size_t((height + 7) / 8 * 8) * width / 8, '\0');
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x)
      if (ComandoImagem::luminancia(*bmp(static_cast<int>(x), static_cast<int>(y))) < 127) {
        // As rows are whole bytes, one running bit index is enough: x = 10, y = 2 at width 104 is
        // bit 218, which is byte 27, mask 0x20.
        const size_t bit = x + size_t(y) * width;
        out[bit / 8] = static_cast<char>(out[bit / 8] | (0x80 >> (bit % 8)));
      }
}

std::string PrintRasterBitImage(BMP bmp) {
  unsigned w = 0, h = 0;
  std::string rows;
  getRasterBitImage(w, h, rows, bmp);
  return PrintRasterBitImage(BITIMAGE_NORMAL, w, h, rows.data());
}

ImagemPB::ImagemPB() {}
ImagemPB::~ImagemPB() {}

// Draws a checkerboard band between start and end rather than a solid line. Fewer rows than asked
// for come back when the fixed buffer fills up.
std::string ImagemPB::DrawHorizontalLine(unsigned start, unsigned end, unsigned rows) {
  const unsigned area = 2048;
  const unsigned k = (end + 7) / 8;  // bytes per row
  if (k == 0) return std::string();
  std::vector<unsigned char> bits(area, 0);
  unsigned desenhadas = 0;
  // The next row must fit before it is drawn. With end = 512 a row takes 64 bytes, so at most 31
  // rows are drawn, using 1984 bytes.
  while (desenhadas < rows && (desenhadas + 1) * k <= area - 1) {
    const unsigned r = desenhadas;
    for (unsigned i = start; i < end; ++i) {
      // Dots print where column and row have the same parity, so neighbouring rows are shifted by
      // one dot.
      if ((i % 2) == (r % 2)) bits[r * k + i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
    }
    ++desenhadas;
  }
  if (desenhadas == 0) return std::string();
  return PrintRasterBitImage(BITIMAGE_NORMAL, k * 8, desenhadas, bits.data());
}

// Indexed column first, then row. An empty matrix is the failure signal that callers test for.
MatrizCinza ImagemPB::GetBytesBMP(BMP bmp) {
  MatrizCinza m;
  try {
    m.assign(static_cast<size_t>(bmp.TellWidth()), std::vector<double>(static_cast<size_t>(bmp.TellHeight())));
  } catch (const std::bad_alloc&) {
    return MatrizCinza();
  }
  for (int x = 0; x < bmp.TellWidth(); ++x)
    for (int y = 0; y < bmp.TellHeight(); ++y) m[size_t(x)][size_t(y)] = ComandoImagem::luminancia(*bmp(x, y));
  return m;
}

// Only builds the command and leaves sending to the caller; every failure gives an empty string.
std::string ImagemPB::iImprime_tag_Imbp(char* path) {
  if (!temBmp(path)) {
    logTag(LogLevel::ERROR, SRC, "iImprime_tag_Imbp", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return std::string();
  }
  BMP bmp;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::DEBUG, SRC, "iImprime_tag_Imbp", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return std::string();
  }
  try {
    return PrintRasterBitImage(bmp);
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

// Returns 1 when sent, 0 when not sent or out of memory, -1 without ".bmp" in the path and -8 when
// the file can't be read.
int ImagemPB::iImprime_WindowsMode(char* path) {
  if (!temBmp(path)) {
    logTag(LogLevel::ERROR, SRC, "iImprime_WindowsMode", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  BMP bmp;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::DEBUG, SRC, "iImprime_WindowsMode", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return -8;
  }
  std::string cmd;
  try {
    cmd = PrintRasterBitImage(bmp);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return enviado(PrinterController::getInstance()->sendImage(cmd.data(), static_cast<int>(cmd.size())));
}

int ImagemPB::SelectPDF_or_BMP(char* path) {
  if (path != nullptr && std::strstr(path, ".pdf") != nullptr) return ImprimePDF(path);
  return imprimeBitmap(path);
}

int ImagemPB::Down_Bitmap(char* path, int mode) {
  if (!temBmp(path)) {
    logTag(LogLevel::ERROR, SRC, "Down_Bitmap", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  BMP bmp;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::DEBUG, SRC, "Down_Bitmap", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return -8;
  }
  const int w = bmp.TellWidth(), h = bmp.TellHeight();
  // Counts dots, not bytes: 640 x 600 is exactly 384000 and still passes. The product is taken in
  // 64 bits so that it can't overflow an int.
  if (int64_t(w) * h > 384000) {
    logTag(LogLevel::ERROR, SRC, "Down_Bitmap", __LINE__, "ImagemPB: Tamanho da imagem excede a 384 kb.");
    return -8;
  }
  // Mode 1 thresholds the grey value; any other dithers it to 0 and 255.
  MatrizCinza plano;
  double** pontilhado = nullptr;
  if (mode == 1)
    plano = GetBytesBMP(bmp);
  else
    pontilhado = image.escalaDeCinzaPontilhada(bmp);
  if (mode == 1 ? plano.empty() : pontilhado == nullptr) {
    logTag(LogLevel::ERROR, SRC, "Down_Bitmap", __LINE__, "Cabecalho: Erro na conversao para tons de cinza.");
    return -27;
  }
  // Limits the height in units of 8 rows: 3072 rows give 384 and pass, 3073 give 385 and are
  // refused.
  if ((h + 7) / 8 > 384) {
    logTag(LogLevel::ERROR, SRC, "Down_Bitmap", __LINE__, "ImagemPB: Tamanho do arquivo maior que o suportado.");
    return -1;
  }
  std::vector<unsigned char> cmd;
  try {
    if (mode == 1)
      ComandoImagem::imagemGuardada(cmd, w, h, [&plano](int x, int y) { return plano[size_t(x)][size_t(y)] <= 127; });
    else
      ComandoImagem::imagemGuardada(cmd, w, h, [pontilhado](int x, int y) { return pontilhado[x][y] <= 127; });
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return enviar(cmd);
}

int ImagemPB::imprime_BitMap_Memoria() {
  // FS p with image number 1 and mode 0: prints an image already stored in the printer, at normal
  // size.
  static const char cmd[4] = {0x1C, 0x70, 0x01, 0x00};
  return enviado(PrinterController::getInstance()->sendImage(cmd, 4));
}

int ImagemPB::imprimeBitmap(char* path) {
  if (!temBmp(path)) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmap", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  BMP bmp;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::DEBUG, SRC, "imprimeBitmap", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return -8;
  }
  const int w = bmp.TellWidth(), h = bmp.TellHeight();
  // Images under 8 dots in either direction are not sent and give 0, the same code as a failed
  // send.
  if (w <= 7 || h <= 7) return 0;
  std::vector<unsigned char> cmd;
  try {
    ComandoImagem::armazenarGrafico(cmd, w, h,
                                    [&bmp](int x, int y) { return ComandoImagem::luminancia(*bmp(x, y)) < 127; });
    cmd.insert(cmd.end(), {0x1B, 0x40});
    ComandoImagem::imprimirGrafico(cmd);
    cmd.push_back(0x0A);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return enviar(cmd);
}
