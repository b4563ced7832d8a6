/*
 * Walks a printer's byte stream with one cursor, either to describe it as text lines or to copy it
 * without its queries. Both walks ask the same parser for the length of the command at the cursor,
 * then move past it themselves. A length of 0 means unknown or cut short, and the walk then takes
 * a single byte, so it always moves forward and ends on any input.
 */
#include "EscPosText.h"

#include <cstdio>

namespace {

std::string num(unsigned v) { return std::to_string(v); }

void latin1(std::string& out, uint8_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    // Code points 0x80 to 0xFF take two UTF-8 bytes: 0xE3 gives 0xC3 0xA3.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A cursor over bytes it does not own, so the vector must outlive it. at() checks no bounds: call
// has(k + 1) before at(k).
struct Reader {
  const std::vector<uint8_t>& b;
  size_t i = 0;
  bool has(size_t n) const { return i + n <= b.size(); }
  uint8_t at(size_t k) const { return b[i + k]; }
};

// Length and name of the ESC/POS command at r.i, or 0 when unknown.
size_t command(const Reader& r, std::string& name) {
  const uint8_t c = r.at(0);
  // Turns a length into 0 when the buffer ends before the command does. The name may already be
  // set by then, so callers must go by the length and not by the name.
  auto need = [&](size_t n) { return r.has(n) ? n : 0; };
  if (c == 0x1B && r.has(2)) {
    const uint8_t k = r.at(1);
    switch (k) {
      case '@': name = "ESC @ init"; return 2;
      case '2': name = "ESC 2 default spacing"; return 2;
      case 'E': name = "ESC E " + num(r.has(3) ? r.at(2) : 0) + " bold"; return need(3);
      case '!': name = "ESC ! " + num(r.has(3) ? r.at(2) : 0) + " mode"; return need(3);
      case '-': name = "ESC - " + num(r.has(3) ? r.at(2) : 0) + " underline"; return need(3);
      case 'a': name = "ESC a " + num(r.has(3) ? r.at(2) : 0) + " align"; return need(3);
      case 'd': name = "ESC d " + num(r.has(3) ? r.at(2) : 0) + " feed lines"; return need(3);
      case 'J': name = "ESC J " + num(r.has(3) ? r.at(2) : 0) + " feed dots"; return need(3);
      case 't': name = "ESC t " + num(r.has(3) ? r.at(2) : 0) + " code page"; return need(3);
      case 'M': name = "ESC M " + num(r.has(3) ? r.at(2) : 0) + " font"; return need(3);
      case '3': name = "ESC 3 " + num(r.has(3) ? r.at(2) : 0) + " spacing"; return need(3);
      case 'G': name = "ESC G " + num(r.has(3) ? r.at(2) : 0) + " double strike"; return need(3);
      case 'L': name = "ESC L page mode"; return 2;
      case '$':
        if (r.has(4)) {
          name = "ESC $ " + num(r.at(2) | (r.at(3) << 8)) + " position";
          return 4;
        }
        return 0;
      case 'p': name = "ESC p drawer pulse"; return need(5);
      case '*':
        if (r.has(5)) {
          const unsigned m = r.at(2), n = r.at(3) | (r.at(4) << 8);
          // Modes 32 and 33 send three bytes per column, the others one. With m = 33 and n = 258
          // (bytes 2, 1) the data is 774 bytes and the command 779.
          const size_t data = (m == 32 || m == 33) ? 3u * n : n;
          name = "ESC * bit image " + num(n) + " columns";
          return need(5 + data);
        }
        return 0;
      default: return 0;
    }
  }
  if (c == 0x1D && r.has(2)) {
    const uint8_t k = r.at(1);
    switch (k) {
      case 'V':
        // Cut modes 65 and 66 carry one more byte, the feed; left out of the length, it would show
        // up as text.
        if (r.has(3) && (r.at(2) == 65 || r.at(2) == 66)) { name = "GS V cut"; return need(4); }
        name = "GS V cut"; return need(3);
      case '!': name = "GS ! " + num(r.has(3) ? r.at(2) : 0) + " size"; return need(3);
      case 'I': name = "GS I " + num(r.has(3) ? r.at(2) : 0) + " identify"; return need(3);
      case 'h': name = "GS h " + num(r.has(3) ? r.at(2) : 0) + " barcode height"; return need(3);
      case 'w': name = "GS w " + num(r.has(3) ? r.at(2) : 0) + " barcode width"; return need(3);
      case 'H': name = "GS H " + num(r.has(3) ? r.at(2) : 0) + " barcode text"; return need(3);
      case 'B': name = "GS B " + num(r.has(3) ? r.at(2) : 0) + " reverse"; return need(3);
      case 'L': name = "GS L left margin"; return need(4);
      case 'W': name = "GS W print width"; return need(4);
      case 'k':
        if (r.has(4)) {
          const unsigned m = r.at(2);
          if (m >= 65) {
            name = "GS k barcode " + num(m) + " (" + num(r.at(3)) + " bytes)";
            return need(4 + r.at(3));
          }
          // Below 65 the data has no length byte and runs to a NUL. 1D 6B 02 31 32 00 stops at j =
          // 5 and gives 6. Without a NUL the loop stops at the end of the buffer, and need(j + 1)
          // gives 0.
          size_t j = 3;
          while (r.has(j + 1) && r.at(j) != 0) ++j;
          name = "GS k barcode " + num(m);
          return need(j + 1);
        }
        return 0;
      case '(':
        if (r.has(5)) {
          const size_t len = r.at(3) | (r.at(4) << 8);
          name = std::string("GS ( ") + static_cast<char>(r.at(2)) + " (" + num(static_cast<unsigned>(len)) + " bytes)";
          return need(5 + len);
        }
        return 0;
      case 'v':
        if (r.has(8) && r.at(2) == '0') {
          // x counts bytes per row, not dots: x = 48 and y = 24 is a 384x24 raster with 1152 data
          // bytes, 1160 in all.
          const size_t x = r.at(4) | (r.at(5) << 8), y = r.at(6) | (r.at(7) << 8);
          name = "GS v 0 raster " + num(static_cast<unsigned>(x * 8)) + "x" + num(static_cast<unsigned>(y));
          return need(8 + x * y);
        }
        return 0;
      default: return 0;
    }
  }
  if (c == 0x10 && r.has(3) && (r.at(1) == 0x04 || r.at(1) == 0x05)) {
    name = std::string(r.at(1) == 0x04 ? "DLE EOT " : "DLE ENQ ") + num(r.at(2)) + " status";
    return 3;
  }
  return 0;
}

}  // namespace

std::vector<std::string> escPosToLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines(1);
  Reader r{bytes};
  while (r.i < bytes.size()) {
    const uint8_t c = r.at(0);
    std::string name;
    if (c == '\n') {
      lines.emplace_back();
      ++r.i;
    } else if (c == '\r') {
      ++r.i;
    } else if (c == '\t') {
      lines.back() += "    ";
      ++r.i;
    } else if (c >= 0x20) {
      latin1(lines.back(), c);
      // Tried only for control bytes left over from the tests above, so text never reaches the
      // parser.
      ++r.i;
    } else if (size_t n = command(r, name)) {
      lines.back() += "[" + name + "]";
      r.i += n;
    } else {
      // Only this byte is consumed; the parameters of an unknown command are then read as ordinary
      // input.
      char h[8];
      snprintf(h, sizeof h, "<%02X>", c);
      lines.back() += h;
      ++r.i;
    }
  }
  // A final line feed opens a line that stays empty; it is dropped here, so empty input gives no
  // lines. Blank lines before it are kept.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<uint8_t> withoutQueries(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> job;
  Reader r{bytes};
  while (r.i < bytes.size()) {
    std::string name;
    // The parser checks just the lengths it needs, so a command cut short by the end of the stream
    // also gives 0 and is copied byte by byte.
    const size_t n = r.at(0) < 0x20 ? command(r, name) : 0;
    if (n == 0) {
      job.push_back(r.at(0));
      ++r.i;
      continue;
    }
    // A nonzero length proves at least two bytes, so at(1) is in range. The parser accepts 0x10
    // only as a status request, hence no second byte to test.
    const bool query = (r.at(0) == 0x1D && r.at(1) == 'I') || r.at(0) == 0x10;
    if (!query) job.insert(job.end(), bytes.begin() + static_cast<std::ptrdiff_t>(r.i),
                           bytes.begin() + static_cast<std::ptrdiff_t>(r.i + n));
    r.i += n;
  }
  return job;
}
