#pragma once
// The library's in-memory colour image: read from Windows BMP files and BMP
// byte streams (1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8 and
// bit fields), 4 bytes per pixel (red, green, blue, alpha), rows top-down.
// It offers what the conversion to a printable raster needs: grey, threshold,
// Floyd-Steinberg dithering and nearest-neighbour scaling.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace Tarvik {
namespace Printer {

class Bitmap {
 public:
  // Images of more pixels are refused before anything is allocated.
  static constexpr int64_t kMaxPixels = (int64_t(1) << 29) - 1;
  // RLE8 data bounds nothing by its length: its images are kept smaller.
  static constexpr int64_t kMaxPixelsRLE8 = int64_t(1) << 24;

  Bitmap();
  Bitmap(const Bitmap& o);
  Bitmap& operator=(const Bitmap& o);
  Bitmap(Bitmap&& o) noexcept;
  Bitmap& operator=(Bitmap&& o) noexcept;
  ~Bitmap();

  // Regular files only, opened without blocking; on success the path is kept.
  bool carregar(const char* caminho);
  // One BMP from a seekable stream at its first byte. Offsets count from that
  // position. False (the bitmap then empty) for anything refused or cut short.
  bool lerBMP(std::istream& entrada);

  int largura() const;
  int altura() const;
  int bitsPorPixel() const;
  uint8_t* pixels() { return pixels_.get(); }
  const uint8_t* pixels() const { return pixels_.get(); }
  int quantidadePixels() const { return quantidadePixels_; }
  const std::string& caminho() const { return caminho_; }

  bool ehCinza() const;
  bool ehPretoBranco() const;
  // Threshold t: 0 grey levels, 255 each pixel's grey as one int (the
  // dithering's working value), else white at grey >= t and black below.
  Bitmap& converterCinza(unsigned limiar);
  void aplicarPontilhado(int forca);
  // Nearest neighbour; height 0 keeps the aspect ratio.
  void redimensionar(unsigned largura, unsigned altura);
  void espelharHorizontal();
  void inverterVertical();

  // (299 R + 587 G + 114 B) / 1000.
  static unsigned cinza(unsigned r, unsigned g, unsigned b) { return (299 * r + 587 * g + 114 * b) / 1000; }

 private:
  void esvaziar();
  uint32_t info32(unsigned offset) const;
  void definirInfo32(unsigned offset, uint32_t v);
  void definirBitsPorPixel(unsigned bits);
  bool decodificar(std::istream& in, int64_t base);

  uint8_t cabecalhoArquivo_[14];
  uint8_t cabecalhoInfo_[108];
  std::unique_ptr<uint8_t[]> pixels_;
  int quantidadePixels_ = 0;
  std::string caminho_;
};

}  // namespace Printer
}  // namespace Tarvik
