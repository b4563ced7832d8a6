/*
 * Keeps one-bit images as rows packed eight pixels to a byte, the leftmost in the high bit, and
 * builds them from text through libqrencode. The QR symbol is written at one pixel a module and
 * then enlarged as a whole by the general scaling. Pixel reads and writes share one byte index;
 * past the buffer a read gives an unset pixel and a write does nothing.
 */
#include <qrencode.h>

#include "printer/Driver.h"

namespace Tarvik {
namespace Printer {

bool Raster::ponto(unsigned x, unsigned y) const {
  const size_t i = static_cast<size_t>(y) * ((largura + 7) / 8) + x / 8;
  return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & (0x80 >> (x % 8)));
}

void Raster::marcar(unsigned x, unsigned y) {
  const size_t i = static_cast<size_t>(y) * ((largura + 7) / 8) + x / 8;
  if (i < bytes.size()) bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) | (0x80 >> (x % 8)));
}

Raster& Raster::redimensionar(unsigned w, unsigned h) {
  if ((w == largura && h == altura) || w == 0) return *this;
  // An empty raster has nothing to scale (and its width would divide by zero).
  if (largura == 0 || altura == 0) return *this;
  // A zero height keeps the proportions: 200 x 100 taken to width 50 gives 100 * 50 / 200 = 25.
  if (h == 0) h = static_cast<unsigned>(static_cast<uint64_t>(altura) * w / largura);
  Raster novo;
  novo.largura = w;
  novo.altura = h;
  novo.bytes.assign(static_cast<size_t>((w + 7) / 8) * h, '\0');
  for (unsigned y = 0; y < h; ++y) {
    const unsigned sy = static_cast<unsigned>(static_cast<uint64_t>(altura) * y / h);
    for (unsigned x = 0; x < w; ++x) {
      const unsigned sx = static_cast<unsigned>(static_cast<uint64_t>(largura) * x / w);
      if (ponto(sx, sy)) novo.marcar(x, y);
    }
  }
  *this = std::move(novo);
  return *this;
}

Raster gerarRasterQRCode(const ConfiguracaoQRCode& qr) {
  static const QRecLevel kNiveis[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  const QRecLevel nivel = kNiveis[qr.nivelCorrecao >= 0 && qr.nivelCorrecao <= 3 ? qr.nivelCorrecao : 0];
  Raster r;
  if (qr.texto.empty()) return r;
  // Version 0 lets the library choose the smallest symbol that holds the text; when it returns
  // null, as for too much data, the caller gets an empty raster.
  QRcode* simbolo = QRcode_encodeData(static_cast<int>(qr.texto.size()),
                                      reinterpret_cast<const unsigned char*>(qr.texto.data()), 0, nivel);
  if (!simbolo) return r;
  const unsigned n = static_cast<unsigned>(simbolo->width);
  r.largura = n;
  r.altura = n;
  r.bytes.assign(static_cast<size_t>((n + 7) / 8) * n, '\0');
  for (unsigned y = 0; y < n; ++y)
    for (unsigned x = 0; x < n; ++x)
      if (simbolo->data[static_cast<size_t>(y) * n + x] & 1) r.marcar(x, y);
  QRcode_free(simbolo);
  if (qr.tamanhoModulo > 0) r.redimensionar(n * qr.tamanhoModulo, n * qr.tamanhoModulo);
  return r;
}

}  // namespace Printer
}  // namespace Tarvik
