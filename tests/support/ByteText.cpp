/*
 * Converts between byte vectors and readable hex, joins byte vectors, and reads and writes whole
 * files in binary mode, so that line ends are left as they are.
 */
#include "support/ByteText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace kvtest {

Bytes hex(const std::string& text) {
  Bytes out;
  // Holds the first digit of a pair, or -1 when none is pending. Skipped characters don't reset
  // it, so "1 B" gives 1B, and a lone last digit is dropped.
  int hi = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

Bytes bytes(const std::string& raw) { return Bytes(raw.begin(), raw.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string dump(const Bytes& b, size_t from, size_t max) {
  std::string s;
  char buf[8];
  size_t end = std::min(b.size(), from + max);
  for (size_t i = from; i < end; ++i) {
    snprintf(buf, sizeof buf, "%02X ", b[i]);
    s += buf;
  }
  // The dots follow the blank after the last byte, as in "1B 40 ..."; the trailing blank is
  // removed when nothing was cut off.
  if (end < b.size()) s += "...";
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Bytes readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << content;
}

}  // namespace kvtest
