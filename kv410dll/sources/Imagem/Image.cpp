/*
 * Turns a BMP into a matrix of grey doubles and from it into a graphics command that goes to the
 * printer. The print calls check the path, then build the command through grafico, which
 * thresholds or dithers the matrix, and send it through PrinterController. The bmp, width, height
 * and pixels members are shared state: a conversion replaces the previous matrix, so a pointer
 * obtained earlier must not be used after it. A failure travels up as a null matrix, then as a
 * command of size 0, and ends as a return of 0.
 */
#include "Imagem/Image.h"

#include <cstring>
#include <new>

#include "Imagem/ComandosImagem.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Imagem/Image";

// Floyd-Steinberg over the matrix, rows from the top, each row left to right.
// Values are never clamped; error that would leave the image is dropped.
void pontilhar(double** m, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double v = m[x][y];
      // The shares are 7, 3, 5 and 1 sixteenths, so inside the image they add up to the whole
      // error. A value of 100 becomes 0 and leaves e = 100: right gets 43.75, below left 18.75,
      // below 31.25, below right 6.25.
      const double novo = v < 127 ? 0 : 255;
      const double e = v - novo;
      m[x][y] = novo;
      if (x + 1 < w) m[x + 1][y] += e * 7 * 0.0625;
      if (y + 1 < h) {
        if (x > 0) m[x - 1][y + 1] += e * 3 * 0.0625;
        m[x][y + 1] += e * 5 * 0.0625;
        if (x + 1 < w) m[x + 1][y + 1] += e * 0.0625;
      }
    }
  }
}
}  // namespace

Image::Image() : loaded(false), pixels(nullptr), height(0), sendBuffer(nullptr), width(0) {}

Image::~Image() {
  liberar();
  // Null except while imprimirGrafico is sending, and delete[] on null does nothing.
  delete[] sendBuffer;
}

// The column pointers go together with the columns they point into, so pixels never outlives its
// storage. The members width and height keep their values.
void Image::liberar() {
  colunas_.clear();
  ponteiros_.clear();
  pixels = nullptr;
}

// Starts by dropping the old matrix, so that one is lost even when the new allocation fails and
// false is returned.
bool Image::alocar(int w, int h) {
  liberar();
  width = w;
  height = h;
  try {
    colunas_.assign(static_cast<size_t>(w), std::vector<double>(static_cast<size_t>(h), 0.0));
    ponteiros_.resize(static_cast<size_t>(w));
  } catch (const std::bad_alloc&) {
    liberar();
    return false;
  }
  // Taken only once colunas_ has its final size: resizing it or its columns later could leave
  // these pointers dangling.
  for (int x = 0; x < w; ++x) ponteiros_[static_cast<size_t>(x)] = colunas_[static_cast<size_t>(x)].data();
  pixels = ponteiros_.data();
  return true;
}

bool Image::loadBitmap(char* path) { return bmp.ReadFromFile(path); }

bool Image::checkPathFile(char* path) {
  loaded = bmp.ReadFromFile(path);
  if (!loaded)
    logTag(LogLevel::ERROR, SRC, "checkPathFile", __LINE__,
           "Image->checkPathFile(): Falha ao carregar a imagem. Verifique o caminho.");
  return loaded;
}

bool Image::checkExtensionFile(char* path) {
  if (path != nullptr && std::strstr(path, ".bmp") != nullptr) return true;
  logTag(LogLevel::DEBUG, SRC, "checkExtensionFile", __LINE__, "ImagemPB: Formato de arquivo inválido.");
  return false;
}

int Image::getWidth(char*) { return bmp.TellWidth(); }
int Image::getHeight(char*) { return bmp.TellHeight(); }
int Image::getWidth(BMP image) { return image.TellWidth(); }
int Image::getHeight(BMP image) { return image.TellHeight(); }

double** Image::escalaDeCinza(BMP& image) {
  if (!alocar(image.TellWidth(), image.TellHeight())) return nullptr;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) pixels[x][y] = ComandoImagem::luminancia(*image(x, y));
  return pixels;
}

// Dithers in place, over the grey matrix just filled, so the plain grey values are gone
// afterwards.
double** Image::escalaDeCinzaPontilhada(BMP& image) {
  if (!escalaDeCinza(image)) return nullptr;
  pontilhar(pixels, width, height);
  return pixels;
}

// The matrix is sized before the path is read, so the same image must already be in bmp; grafico
// loads it first.
double** Image::getPixelsImage(char* path) {
  if (!alocar(bmp.TellWidth(), bmp.TellHeight())) return nullptr;
  bmp.ReadFromFile(path);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) pixels[x][y] = ComandoImagem::luminancia(*bmp(x, y));
  return pixels;
}

// Works on the copy passed in: bmp stays as it was, but pixels, width and height now describe this
// image.
double** Image::converToGrayScale(BMP image) { return escalaDeCinzaPontilhada(image); }

double** Image::converToGrayScale(char* path) {
  if (!checkPathFile(path) || !checkExtensionFile(path)) return nullptr;
  bmp.ReadFromFile(path);
  return escalaDeCinzaPontilhada(bmp);
}

// The size is set only at the very end, so any early return hands back a command that callers
// recognise as empty.
GraphicsCommand Image::grafico(char* path, bool dither, const char* funcao) {
  GraphicsCommand cmd;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Image: Nao foi possivel carregar a imagem.");
    return cmd;
  }
  width = bmp.TellWidth();
  height = bmp.TellHeight();
  if (width <= 7 || height <= 7) return cmd;
  double** m = dither ? converToGrayScale(path) : getPixelsImage(path);
  if (m == nullptr) return cmd;
  try {
    ComandoImagem::armazenarGrafico(cmd.bytes, width, height, [m](int x, int y) { return m[x][y] < 127; });
    // ESC @, which resets the printer's modes, goes between the store and the print command; a
    // line feed closes the sequence.
    cmd.bytes.insert(cmd.bytes.end(), {0x1B, 0x40});
    ComandoImagem::imprimirGrafico(cmd.bytes);
    cmd.bytes.push_back(0x0A);
  } catch (const std::bad_alloc&) {
    return GraphicsCommand();
  }
  cmd.size = static_cast<int>(cmd.bytes.size());
  return cmd;
}

GraphicsCommand Image::onlyCommand_GS8l(char* path) { return grafico(path, false, "onlyCommand_GS8l"); }
GraphicsCommand Image::command_GS8l(char* path) { return grafico(path, true, "command_GS8l"); }

int Image::imprimirGrafico(char* path, bool dither, const char* funcao) {
  if (!checkPathFile(path)) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Image: Nao foi possivel carregar a imagem.");
    return 0;
  }
  if (!checkExtensionFile(path)) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return 0;
  }
  GraphicsCommand cmd = dither ? command_GS8l(path) : onlyCommand_GS8l(path);
  if (cmd.size == 0) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Erro ao coverter a imagem para tons de cinza.");
    return 0;
  }
  // Held in a member while the send runs. It must be set to null after the delete, or the
  // destructor would free it twice.
  sendBuffer = new (std::nothrow) char[static_cast<size_t>(cmd.size)];
  if (sendBuffer == nullptr) return 0;
  std::memcpy(sendBuffer, cmd.bytes.data(), static_cast<size_t>(cmd.size));
  const int r = PrinterController::getInstance()->send(sendBuffer, cmd.size);
  delete[] sendBuffer;
  sendBuffer = nullptr;
  if (r < 1) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Image: Bytes da imagem nao foram enviados !");
    return 0;
  }
  Utils::sleep(600);
  // The ESC @ inside the graphic also resets the character table, so ESC t 16 selects it again
  // when the setting is on. The result of this send does not change the return value.
  if (chaveLigada(MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO))
    PrinterController::getInstance()->send("\x1B\x74\x10", 3);
  return 1;
}

int Image::printBitmap(char* path) { return imprimirGrafico(path, false, "printBitmap"); }
int Image::printColorBitmap(char* path) { return imprimirGrafico(path, true, "printColorBitmap"); }

std::vector<unsigned char> Image::matcommand_GS8l(double** matrix, int rows, int columns) {
  commandBytes.clear();
  for (int y = 0; y < rows; ++y) {
    for (int g = 0; g < columns; g += 8) {
      unsigned char b = 0;
      // The leftmost column is the highest bit. With 10 columns a row takes two bytes, and the
      // last 6 bits of the second stay 0.
      for (int j = 0; j < 8 && g + j < columns; ++j)
        if (matrix[g + j][y] < 127) b |= static_cast<unsigned char>(0x80 >> j);
      commandBytes.push_back(b);
    }
  }
  return commandBytes;
}

int Image::matcommand_GSAsterisco(char*) { return 0; }
// Low and high bytes of a 16-bit parameter: 600 splits into 88 and 2, as 2 * 256 + 88 = 600.
int Image::getXL(int n) { return n % 256; }
int Image::getYL(int n) { return n % 256; }
int Image::getXH(int n) { return n / 256; }
int Image::getYH(int n) { return n / 256; }
