/*
 * Encodes text with libqrencode and draws the symbol dot by dot into printer bit-image bands.
 * QRCodeEncodeString joins the two steps: it makes the symbol, lets QRCodePrintout append the
 * bands to the caller's string, and frees the symbol. No state is kept between calls.
 */
#include "Tags/Codigo_de_barras/qrCode_HRD.h"

#include <cstdint>
#include <cstring>

int qrCode_HRD::QRCodeEncodeString(char* text, int moduleSize, std::string* out, int, int version, QRecLevel level,
                                   QRencodeMode hint, bool caseSensitive) {
  // Null text or a failed encoding leaves symbol null, which QRCodePrintout turns into the result
  // 1.
  QRcode* symbol = text ? QRcode_encodeString(text, version, level, hint, caseSensitive ? 1 : 0) : nullptr;
  int r = QRCodePrintout(symbol, moduleSize, 1, out);
  if (symbol) QRcode_free(symbol);
  return r;
}

int qrCode_HRD::QRCodePrintout(QRcode* symbol, int moduleSize, int align, std::string* out) {
  if (!symbol || !out) return 1;
  // A negative size selects 3 dots per module.
  const int s = moduleSize < 0 ? 3 : moduleSize;
  // In 64 bits: a huge module size must not wrap into a narrow symbol.
  const int64_t largura = static_cast<int64_t>(s) * symbol->width;
  if (largura > LARGURA) return 1;
  const int W = static_cast<int>(largura);
  int offset = 0;
  if (align == 2)
    offset = LARGURA - W;
  else if (align == 3)
    offset = (LARGURA - W) / 2;
  if (W == 0) return 0;

  // Each band spans the offset plus the symbol. With 21 modules of 8 dots, centred, W is 168,
  // offset 204 and n 372, sent as 116 and 1.
  const int n = offset + W;
  unsigned char banda[5 + 3 * LARGURA + 1];
  for (int r = 0; r < W; ++r) {
    if (r % 24 == 0) {
      memset(banda, 0, sizeof banda);
      banda[0] = 0x1B;
      banda[1] = 0x2A;
      banda[2] = 0x21;
      banda[3] = static_cast<unsigned char>(n & 0xFF);
      banda[4] = static_cast<unsigned char>(n / 256);
    }
    // libqrencode keeps one byte per module, with black in bit 0. At 8 dots per module, dot row 30
    // reads module row 3 and sets bit 0x02 in the first byte of each column.
    const unsigned char* linha = symbol->data + static_cast<size_t>(r / s) * symbol->width;
    const unsigned char bit = static_cast<unsigned char>(0x80 >> (r % 8));
    // The 3 x offset bytes skipped here stay zero and form the white left margin.
    unsigned char* coluna = banda + 5 + 3 * offset + (r % 24) / 8;
    for (int c = 0; c < W; ++c)
      if (linha[c / s] & 1) coluna[3 * c] |= bit;
    // The last band may be short: 87 rows make three full bands and one of 15, whose other rows
    // stay white from the memset.
    if ((r + 1) % 24 == 0 || r + 1 == W) {
      banda[5 + 3 * n] = 0x0A;
      out->append(reinterpret_cast<const char*>(banda), static_cast<size_t>(3 * n + 6));
    }
  }
  return 0;
}

QRcode* qrCode_HRD::QRCodeEncodeStringPageMode(const char* text, int, int, int version, QRecLevel level,
                                               QRencodeMode hint, bool caseSensitive) {
  return text ? QRcode_encodeString(text, version, level, hint, caseSensitive ? 1 : 0) : nullptr;
}

void qrCode_HRD::QRCodeEncodeData(char* data, int size, int, int version, QRecLevel level) {
  if (!data || size <= 0) return;
  QRcode* symbol = QRcode_encodeData(size, reinterpret_cast<const unsigned char*>(data), version, level);
  if (symbol) QRcode_free(symbol);
}

int qrCode_HRD::QRCodePrintModePage(QRcode*, int, int, std::string*) { return 0; }
