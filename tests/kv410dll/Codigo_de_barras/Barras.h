#pragma once
// Barcode markup in, bytes out: the interpreter's scan with a chosen printer
// model and QR module size, and the bit-image bands of the model without a
// QR command turned back into an image for the decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ImprimeTexto.h"
#include "RQ/MasterController.h"
#include "support/Bytes.h"
#include "kv410dll/Comum/ModeloAtual.h"
#include "support/Symbols.h"

namespace kvtest {

// The QR tag rereads "CONVERSOR.ini" when an interpreter is built, so the
// module size is set in the file; the other keys keep their values.
inline void writeQrSize(int size) {
  std::ofstream f("CONVERSOR.ini", std::ios::trunc);
  f << "[KV410]\nTAMANHO_QRCODE = " << size << "\n";
}

struct Converted {
  int rc;
  Bytes bytes;
};

inline Converted convert(const std::string& markup) {
  ImprimeTexto it;
  std::vector<char> text(markup.begin(), markup.end());
  text.push_back('\0');
  std::string out;
  int rc = it.converterTexto(text.data(), static_cast<int>(markup.size()), &out);
  return {rc, Bytes(out.begin(), out.end())};
}

inline Bytes rep(size_t n, char c) { return Bytes(n, static_cast<uint8_t>(c)); }
inline std::string repStr(size_t n, char c) { return std::string(n, c); }
// Digits 0123456789 repeated to n characters.
inline std::string digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + i % 10));
  return s;
}

// The printer's line spacing at power-on and after ESC 2 or ESC @: 1/6 inch
// in the 180-dot vertical unit of the 24-dot bit image.
constexpr int kDefaultLineSpacing = 30;

// The line spacing in force at `at`: the last ESC 3 n, ESC 2 or ESC @ before it.
inline int lineSpacingAt(const Bytes& b, size_t at) {
  for (size_t p = std::min(at, b.size()); p >= 2; --p) {
    if (p >= 3 && b[p - 3] == 0x1B && b[p - 2] == 0x33) return b[p - 1];
    if (b[p - 2] == 0x1B && (b[p - 1] == 0x32 || b[p - 1] == 0x40)) return kDefaultLineSpacing;
  }
  return kDefaultLineSpacing;
}

// Bit-image bands (ESC * 33 nL nH, three bytes a column, LF) as the printer
// lays them on paper, starting at `from`: each LF moves the paper by the line
// spacing in force (ESC 3 n and ESC 2 before, between and right after the
// bands are followed; lineSpacing >= 0 imposes one instead). Stops at the
// first byte that begins no band; *end gets that offset. Empty raster when no
// band is found.
inline Raster bandsToRaster(const Bytes& b, size_t from = 0, size_t* end = nullptr, int lineSpacing = -1) {
  Raster r;
  std::vector<std::pair<int, std::vector<uint8_t>>> bands;  // top row, columns
  int spacing = lineSpacing >= 0 ? lineSpacing : lineSpacingAt(b, from);
  size_t p = from;
  int n = -1, y = 0;
  for (;;) {
    if (p + 3 <= b.size() && b[p] == 0x1B && b[p + 1] == 0x33) {
      if (lineSpacing < 0) spacing = b[p + 2];
      p += 3;
      continue;
    }
    if (p + 2 <= b.size() && b[p] == 0x1B && b[p + 1] == 0x32) {
      if (lineSpacing < 0) spacing = kDefaultLineSpacing;
      p += 2;
      if (!bands.empty()) break;  // the spacing put back after the symbol
      continue;
    }
    if (!(p + 5 <= b.size() && b[p] == 0x1B && b[p + 1] == 0x2A && b[p + 2] == 0x21)) break;
    int cols = b[p + 3] | (b[p + 4] << 8);
    if (n >= 0 && cols != n) break;
    n = cols;
    size_t len = 5 + 3 * static_cast<size_t>(cols) + 1;
    if (p + len > b.size() || b[p + len - 1] != 0x0A) break;
    bands.emplace_back(y, std::vector<uint8_t>(b.begin() + static_cast<long>(p) + 5, b.begin() + static_cast<long>(p + len) - 1));
    y += spacing;
    p += len;
  }
  if (end) *end = p;
  if (bands.empty()) return r;
  r.width = n;
  r.height = bands.back().first + 24;
  const int stride = (r.width + 7) / 8;
  r.rows.assign(static_cast<size_t>(stride) * r.height, 0);
  for (const auto& band : bands)
    for (int x = 0; x < n; ++x)
      for (int dy = 0; dy < 24; ++dy)
        if (band.second[3 * x + dy / 8] & (0x80 >> (dy % 8))) {
          int row = band.first + dy;
          r.rows[static_cast<size_t>(row) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
  return r;
}

// A 400-character consultation QR text of a consumer receipt: the query URL,
// its parameters and a SHA-1 hexadecimal digest, padded to the length.
inline std::string fiscalQrText() {
  std::string s =
      "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?"
      "chNFe=35150300822602000124650010000001231000001235&nVersao=100&tpAmb=2&cDest=12345678909"
      "&dhEmi=323031352d30332d31385431303a35353a33332d30333a3030&vNF=60.00&vICMS=0.00"
      "&digVal=6d7a4c5a6b5a6f436f37794a4f3751303874426b4755366d4c7a733d&cIdToken=000001";
  s += "&cHashQRCode=";
  s += "3f2c1e0d9a8b7c6d5e4f30211203f4e5d6c7b8a9";
  while (s.size() < 400) s += "0";
  return s;
}

}  // namespace kvtest
