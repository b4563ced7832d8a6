#pragma once
// What the fiscal receipts send to the fake printer, read back by means of
// their own: the Code 128 digits from GS k 73, the QR text from the QR
// commands' data (GS ( k on most models, the KVB-7000's own command) or, on
// the model without a QR command, decoded by zxing from the bit-image bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kv410dll/Codigo_de_barras/Barras.h"
#include "support/ByteText.h"

namespace kvtest {

inline size_t procurar(const Bytes& b, const Bytes& agulha, size_t de = 0) {
  if (agulha.empty() || b.size() < agulha.size()) return std::string::npos;
  for (size_t i = de; i + agulha.size() <= b.size(); ++i)
    if (std::equal(agulha.begin(), agulha.end(), b.begin() + static_cast<long>(i))) return i;
  return std::string::npos;
}

// Every Code 128 of the stream (GS k 73 n data), its code-set C pairs and
// code-set B characters written out as text.
inline std::vector<std::string> codigos128(const Bytes& b) {
  std::vector<std::string> out;
  for (size_t p = procurar(b, hex("1D 6B 49")); p != std::string::npos; p = procurar(b, hex("1D 6B 49"), p + 1)) {
    if (p + 4 > b.size()) break;
    const size_t n = b[p + 3];
    if (p + 4 + n > b.size()) break;
    std::string texto;
    char conjunto = 0;
    for (size_t i = p + 4; i < p + 4 + n; ++i) {
      if (b[i] == '{' && i + 1 < p + 4 + n) {
        conjunto = static_cast<char>(b[++i]);
        continue;
      }
      if (conjunto == 'C') {
        texto.push_back(static_cast<char>('0' + b[i] / 10));
        texto.push_back(static_cast<char>('0' + b[i] % 10));
      } else {
        texto.push_back(static_cast<char>(b[i]));
      }
    }
    out.push_back(texto);
  }
  return out;
}

// Every QR text of the stream, by the model's way of printing it.
inline std::vector<std::string> qrcodes(const Bytes& b, int tipo) {
  std::vector<std::string> out;
  if (tipo == 3) {
    for (size_t p = procurar(b, hex("1B 2A 21")); p != std::string::npos; p = procurar(b, hex("1B 2A 21"), p)) {
      size_t fim = 0;
      Raster img = bandsToRaster(b, p, &fim);
      if (img.width == 0 || fim <= p) break;
      out.push_back(decode(img, ZXing::BarcodeFormat::QRCode).value_or("<none>"));
      p = fim;
    }
    return out;
  }
  const Bytes marca = tipo == 2 ? hex("1D 70 01 01 51 00 42") : hex("1D 28 6B");
  for (size_t p = procurar(b, marca); p != std::string::npos; p = procurar(b, marca, p + 1)) {
    if (tipo == 2) {
      const size_t n = b[p + 7] | (b[p + 8] << 8);
      out.emplace_back(b.begin() + static_cast<long>(p + 9), b.begin() + static_cast<long>(p + 9 + n));
      continue;
    }
    // Only the store-data function (cn 31, fn 50) carries the text.
    if (p + 8 > b.size() || b[p + 5] != 0x31 || b[p + 6] != 0x50) continue;
    const size_t n = (b[p + 3] | (b[p + 4] << 8)) - 3;
    out.emplace_back(b.begin() + static_cast<long>(p + 8), b.begin() + static_cast<long>(p + 8 + n));
  }
  return out;
}

}  // namespace kvtest
