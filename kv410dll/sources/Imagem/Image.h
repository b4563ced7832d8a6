#pragma once
// A BMP file as a matrix of grey values, plain or dithered to black and white
// by Floyd-Steinberg, and the GS 8 L graphics commands built from it. A matrix
// answered by this class belongs to the object: it stays valid until the next
// conversion on it or its destruction, and is indexed column first, then row.
#include <string>
#include <vector>

#include "Imagem/BMP.h"

// A GS 8 L store-and-print sequence; empty (size 0) when none could be built.
struct GraphicsCommand {
  std::vector<unsigned char> bytes;
  int size = 0;
};

class Image {
 public:
  Image();
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool loadBitmap(char* path);
  // Reads the file into bmp; the outcome is also kept in `loaded`.
  bool checkPathFile(char* path);
  // ".bmp" anywhere in the path, exact bytes.
  bool checkExtensionFile(char* path);

  // Size of the image held now: the path is not read.
  int getWidth(char* path);
  int getHeight(char* path);
  int getWidth(BMP image);
  int getHeight(BMP image);

  // Grey values of the file, no dithering; sized from the image held on entry.
  double** getPixelsImage(char* path);
  // Dithered to 0 and 255; null only when the memory can't be had.
  double** converToGrayScale(BMP image);
  // Null when the file can't be read or its path holds no ".bmp".
  double** converToGrayScale(char* path);

  // Store and print of the plain threshold (below 127 prints), or of the
  // dithered image. Smaller than 8 x 8 dots gives an empty command.
  GraphicsCommand onlyCommand_GS8l(char* path);
  GraphicsCommand command_GS8l(char* path);

  int printBitmap(char* path);
  int printColorBitmap(char* path);
  // Rows of 1-bit dots (below 127 prints) of a matrix, eight columns a byte.
  std::vector<unsigned char> matcommand_GS8l(double** matrix, int rows, int columns);
  int matcommand_GSAsterisco(char* path);
  int getXL(int n);
  int getYL(int n);
  int getXH(int n);
  int getYH(int n);

  // The same conversions on an image already in memory, without copying it.
  double** escalaDeCinza(BMP& image);
  double** escalaDeCinzaPontilhada(BMP& image);

  BMP bmp;
  std::vector<unsigned char> commandBytes;
  bool loaded;
  double** pixels;
  int height;
  char* sendBuffer;
  int width;

 private:
  bool alocar(int w, int h);
  void liberar();
  GraphicsCommand grafico(char* path, bool pontilhar, const char* funcao);
  int imprimirGrafico(char* path, bool pontilhar, const char* funcao);

  std::vector<std::vector<double>> colunas_;
  std::vector<double*> ponteiros_;
};
