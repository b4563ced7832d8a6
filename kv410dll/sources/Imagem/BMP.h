#pragma once
// The library's colour image in memory and its Windows BMP reader and writer.
// Pixels are held column by column: pixel (x, y) is column x, row y, row 0
// the top row. Failures are told by results only; an image that could not be
// read is left a valid 1 x 1 white image, so a caller that ignores the result
// still has something to work with.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct RGBApixel {
  unsigned char blue;
  unsigned char green;
  unsigned char red;
  unsigned char alpha;  // 0 in every pixel this class creates
};

// File header, 14 bytes on disk.
struct BMFH {
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
  BMFH();
  void display();
  void SwitchEndianess();
};

// Info header, always taken as its first 40 bytes whatever biSize says.
struct BMIH {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
  BMIH();
  void display();
  void SwitchEndianess();
};

class FonteBMP;  // where the reader takes its bytes from

class BMP {
 public:
  // Sizes read from a file are trusted only up to these: anything larger is
  // refused before a byte of it is allocated.
  static constexpr int64_t MAX_LADO = 16384;       // dots a side
  static constexpr int64_t MAX_PONTOS = 8388608;   // dots in all

  BMP();
  BMP(BMP& source);  // deep copy; the source's unset resolutions become 3780
  BMP& operator=(const BMP&) = delete;
  ~BMP();

  // A regular file only, opened without blocking.
  bool ReadFromFile(const char* path);
  // The same steps on a stream the caller opened and closes.
  bool ReadFromFile(FILE* file);
  // The same steps on a buffer of `length` bytes; nothing past it is read.
  bool ReadFromFile1(const void* buffer, size_t length);
  bool WriteToFile(const char* path);

  // The pixel at (x, y), each coordinate held to the image; never fails.
  RGBApixel* operator()(int x, int y);
  RGBApixel GetPixel(int x, int y);
  bool SetPixel(int x, int y, RGBApixel pixel);

  int TellBitDepth();
  int TellWidth();
  int TellHeight();
  int TellNumberOfColors();
  int TellHorizontalDPI();
  int TellVerticalDPI();

  // w x h white pixels; false and nothing changed unless both are above 0
  // and within the limits above (or when the memory can't be had).
  bool SetSize(int w, int h);
  // Lowers the height seen by every access; the storage stays as it is.
  void forceNewHeight(int h);
  bool SetBitDepth(int bits);
  bool CreateStandardColorTable();
  bool SetColor(int index, RGBApixel colour);
  RGBApixel GetColor(int index);
  void SetDPI(int horizontal, int vertical);
  int FindClosestColor(RGBApixel& pixel);

 private:
  bool ler(FonteBMP& in);
  void reduzirAoMinimo();
  bool lerLinha(const unsigned char* row, int y);

  int bitDepth;
  int width;
  int height;
  std::vector<std::vector<RGBApixel>> pixels;
  std::vector<RGBApixel> colors;  // empty at 16, 24 and 32 bits
  int xPelsPerMeter;
  int yPelsPerMeter;
  std::vector<unsigned char> metaData1;
  int sizeOfMetaData1;
  std::vector<unsigned char> metaData2;
  int sizeOfMetaData2;
};

// Diagnostics on standard output; off unless a program turns them on.
void SetEasyBMPwarningsOn();
void SetEasyBMPwarningsOff();
bool GetEasyBMPwarningState();

int IntPow(int base, int exponent);
bool EasyBMPcheckDataSize();
bool SafeFread(char* buffer, int size, int number, FILE* fp);

BMFH GetBMFH(const char* path);
BMIH GetBMIH(const char* path);
int GetBitmapColorDepth(const char* path);
void DisplayBitmapInfo(const char* path);

void PixelToPixelCopy(BMP& From, int FromX, int FromY, BMP& To, int ToX, int ToY);
void PixelToPixelCopyTransparent(BMP& From, int FromX, int FromY, BMP& To, int ToX, int ToY, RGBApixel& Transparent);
void RangedPixelToPixelCopy(BMP& From, int FromL, int FromR, int FromB, int FromT, BMP& To, int ToX, int ToY);
void RangedPixelToPixelCopyTransparent(BMP& From, int FromL, int FromR, int FromB, int FromT, BMP& To, int ToX,
                                       int ToY, RGBApixel& Transparent);
bool CreateGrayscaleColorTable(BMP& InputImage);
bool Rescale(BMP& InputImage, char mode, int NewDimension);
