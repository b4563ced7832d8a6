#pragma once
// Reads image commands back into dots, each from the command's own layout,
// and the test's own threshold and dithering of a fixture to compare with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/BmpFixture.h"
#include "support/Bytes.h"

namespace kvtest {

struct Dots {
  int w = 0, h = 0;
  std::vector<std::vector<bool>> on;  // [y][x]
  bool at(int x, int y) const { return y < h && x < w && on[size_t(y)][size_t(x)]; }
};

// The test's own grey value: the weights applied in the same order.
inline double grey(const Rgb& c) { return (0.299 * c.r + 0.587 * c.g) + 0.114 * c.b; }

// Dots of a fixture under a threshold, at the fixture's size.
inline Dots threshold(int w, int h, const std::function<Rgb(int, int)>& colour, bool inclusive) {
  Dots d;
  d.w = w;
  d.h = h;
  d.on.assign(size_t(h), std::vector<bool>(size_t(w)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = grey(colour(x, y));
      d.on[size_t(y)][size_t(x)] = inclusive ? g <= 127 : g < 127;
    }
  return d;
}

inline uint32_t le(const Bytes& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

// GS 8 L fn 112 store from `at`; `end` gets the offset after its data.
inline Dots decodeGs8lStore(const Bytes& b, size_t at, size_t* end) {
  Dots d;
  if (b.size() < at + 17) {
    ADD_FAILURE() << "GS 8 L header cut short";
    return d;
  }
  EXPECT_BYTES(hex("1D 38 4C"), Bytes(b.begin() + long(at), b.begin() + long(at) + 3));
  const uint32_t k = le(b, at + 3, 4);
  EXPECT_BYTES(hex("30 70 30 01 01 31"), Bytes(b.begin() + long(at) + 7, b.begin() + long(at) + 13));
  const int w8 = int(le(b, at + 13, 2)), h = int(le(b, at + 15, 2));
  EXPECT_EQ(0, w8 % 8);
  EXPECT_EQ(uint32_t(w8 / 8 * h + 10), k) << "announced size";
  const size_t data = at + 17;
  *end = data + size_t(w8 / 8) * size_t(h);
  if (*end > b.size()) {
    ADD_FAILURE() << "GS 8 L data cut short";
    return d;
  }
  d.w = w8;
  d.h = h;
  d.on.assign(size_t(h), std::vector<bool>(size_t(w8)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w8; ++x) d.on[size_t(y)][size_t(x)] = (b[data + size_t(y) * size_t(w8 / 8) + size_t(x / 8)] >> (7 - x % 8)) & 1;
  return d;
}

// GS 8 L store, then exactly `trailer`, which ends the bytes.
inline Dots decodeGs8l(const Bytes& b, const Bytes& trailer = hex("1B 40 1D 28 4C 02 00 30 02 0A"), size_t at = 0) {
  size_t end = 0;
  Dots d = decodeGs8lStore(b, at, &end);
  if (end <= b.size()) {
    EXPECT_BYTES(trailer, Bytes(b.begin() + long(end), b.end()));
  }
  return d;
}

// Successive GS v 0 commands from `at` to the end, stacked; each announces
// exactly the bytes that follow it.
inline Dots decodeRaster(const Bytes& b, size_t at = 0, std::vector<int>* rowsPerCommand = nullptr) {
  Dots d;
  size_t p = at;
  while (p < b.size()) {
    if (b.size() < p + 8) {
      ADD_FAILURE() << "GS v 0 header cut short at " << p;
      return d;
    }
    EXPECT_BYTES(hex("1D 76 30 00"), Bytes(b.begin() + long(p), b.begin() + long(p) + 4));
    const int k = int(le(b, p + 4, 2)), rows = int(le(b, p + 6, 2));
    if (rowsPerCommand) rowsPerCommand->push_back(rows);
    if (d.w && d.w != 8 * k) ADD_FAILURE() << "width changes between commands";
    d.w = 8 * k;
    p += 8;
    if (b.size() < p + size_t(k) * size_t(rows)) {
      ADD_FAILURE() << "GS v 0 data cut short";
      return d;
    }
    for (int y = 0; y < rows; ++y) {
      std::vector<bool> row(size_t(8 * k));
      for (int x = 0; x < 8 * k; ++x) row[size_t(x)] = (b[p + size_t(y) * size_t(k) + size_t(x / 8)] >> (7 - x % 8)) & 1;
      d.on.push_back(row);
    }
    d.h += rows;
    p += size_t(k) * size_t(rows);
  }
  return d;
}

// ESC * 33 bands from `at`, each ended by LF; `end` gets the offset after the
// last band (where any padding starts).
inline Dots decodeBands(const Bytes& b, size_t at, size_t* end) {
  Dots d;
  size_t p = at;
  while (p + 5 <= b.size() && b[p] == 0x1B && b[p + 1] == 0x2A && b[p + 2] == 0x21) {
    const int n = int(le(b, p + 3, 2));
    if (d.w && d.w != n) ADD_FAILURE() << "band width changes";
    d.w = n;
    p += 5;
    if (b.size() < p + 3 * size_t(n) + 1) {
      ADD_FAILURE() << "band cut short";
      break;
    }
    for (int r = 0; r < 24; ++r) {
      std::vector<bool> row(static_cast<size_t>(n));
      for (int x = 0; x < n; ++x) row[size_t(x)] = (b[p + 3 * size_t(x) + size_t(r / 8)] >> (7 - r % 8)) & 1;
      d.on.push_back(row);
    }
    d.h += 24;
    p += 3 * size_t(n);
    EXPECT_EQ(0x0A, b[p]) << "band ends with LF";
    ++p;
  }
  *end = p;
  return d;
}

// FS q 1 from `at`; `end` gets the offset after its data.
inline Dots decodeStored(const Bytes& b, size_t at, size_t* end) {
  Dots d;
  if (b.size() < at + 7) {
    ADD_FAILURE() << "FS q header cut short";
    return d;
  }
  EXPECT_BYTES(hex("1C 71 01"), Bytes(b.begin() + long(at), b.begin() + long(at) + 3));
  const int x = int(le(b, at + 3, 2)), y = int(le(b, at + 5, 2));
  const size_t data = at + 7;
  *end = data + size_t(x) * size_t(y) * 8;
  if (*end > b.size()) {
    ADD_FAILURE() << "FS q data cut short";
    return d;
  }
  d.w = 8 * x;
  d.h = 8 * y;
  d.on.assign(size_t(d.h), std::vector<bool>(size_t(d.w)));
  for (int c = 0; c < d.w; ++c)
    for (int r = 0; r < d.h; ++r)
      d.on[size_t(r)][size_t(c)] = (b[data + size_t(c) * size_t(y) + size_t(r / 8)] >> (7 - r % 8)) & 1;
  return d;
}

// Every dot of `got` equals the fixture's dot inside w x h and is white
// outside it (the padding of rows and columns).
inline ::testing::AssertionResult SameDots(const Dots& want, const Dots& got) {
  if (got.w < want.w || got.h < want.h)
    return ::testing::AssertionFailure() << "got " << got.w << " x " << got.h << ", want at least " << want.w << " x "
                                         << want.h;
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x)
      if (got.on[size_t(y)][size_t(x)] != want.at(x, y))
        return ::testing::AssertionFailure() << "dot " << x << "," << y << " is " << got.on[size_t(y)][size_t(x)];
  return ::testing::AssertionSuccess();
}

}  // namespace kvtest
