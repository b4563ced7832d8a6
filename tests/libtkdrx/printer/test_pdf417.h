#pragma once
// Helpers shared by the PDF417 encoder tests.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "printer/PDF417.h"
#include "support/Symbols.h"

namespace pdf417test {

using Tarvik::Printer::PDF417;

class QuietStdout;

// An encoder state that frees its bitmap. Its encodes keep the segment lines
// off standard output (the test log), unless told to write them.
struct Encoder : PDF417 {
  Encoder() { init(); }
  ~Encoder() { free(); }
  inline void encodeQuiet();
  void encodeText(const std::string& s, bool quiet = true) {
    text = s.data();
    textLength = static_cast<int>(s.size());
    if (quiet)
      encodeQuiet();
    else
      encode();
  }
};

// The data codewords after the descriptor, without the padding (a data
// stream never ends in a text latch, so trailing 900s are padding).
inline std::vector<int> dataCodewords(const PDF417& p) {
  std::vector<int> v(p.codewords + 1, p.codewords + p.codewords[0]);
  while (!v.empty() && v.back() == 900) v.pop_back();
  return v;
}

// The symbol as printer raster, each module row repeated rowHeight times,
// inverted back when the encoder inverted it.
inline kvtest::Raster toRaster(const PDF417& p, int rowHeight = 3) {
  kvtest::Raster r;
  r.width = p.rowDots;
  r.height = p.rows * rowHeight;
  const int rowBytes = (p.rowDots + 7) / 8;
  for (int j = 0; j < p.rows; ++j)
    for (int k = 0; k < rowHeight; ++k)
      for (int b = 0; b < rowBytes; ++b) {
        unsigned char v = p.symbolBits[j * rowBytes + b];
        r.rows.push_back((p.options & PDF417::Inverted) ? static_cast<unsigned char>(~v) : v);
      }
  return r;
}

// Decoded by zxing-cpp, as the driver prints it: rows 3 high, scale 2.
inline std::optional<std::string> decoded(const PDF417& p) {
  return kvtest::decode(toRaster(p), ZXing::BarcodeFormat::PDF417, 40, 2);
}

// Sends standard output (the encoder's segment lines) to /dev/null while alive.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

inline void Encoder::encodeQuiet() {
  QuietStdout q;
  encode();
}

// Evaluates the codewords as a polynomial (first codeword highest) at 3^i,
// i = 1..k, over GF(929): all zero for a correct Reed-Solomon block.
inline bool syndromesZero(const int* cw, int n, int k) {
  int root = 1;
  for (int i = 1; i <= k; ++i) {
    root = root * 3 % 929;
    int acc = 0;
    for (int j = 0; j < n; ++j) acc = (acc * root + cw[j]) % 929;
    if (acc != 0) return false;
  }
  return true;
}

}  // namespace pdf417test
