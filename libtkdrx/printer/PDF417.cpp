/*
 * Turns a byte string into a PDF417 bitmap in stages that must run in order: split the text into
 * segments, compact each into codewords, pick correction level and shape, pad, append the
 * correction codewords, paint. The PDF417 object holds both the inputs and the results, and the
 * stages share it through a small work record whose data count is the next free codeword. Length,
 * padding and correction depend on the final shape, so they are settled only after rows and
 * columns are. A text or codeword list that does not fit sets the status and ends the encoding
 * before a bitmap is allocated.
 */
#include "printer/PDF417.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "printer/PDF417Tables.h"

namespace Tarvik {
namespace Printer {

namespace {

// Data codewords, descriptor included, that leave room for the two correction
// codewords of level 0.
constexpr int kMaxData = 926;
// Text compaction values: two for each byte of the longest text.
constexpr int kMaxTextValues = 10840;

// The pad has the same value as the text latch, so padding reads as repeated switches to text and
// adds no characters.
constexpr int kLatchText = 900;
constexpr int kLatchByte = 901;
constexpr int kLatchNumeric = 902;
constexpr int kShiftByte = 913;
constexpr int kLatchByte6 = 924;
constexpr int kPad = 900;

// Half-open range of the text. Segments lie end to end in text order and are not empty; merging
// and the room checks rely on both.
struct Segment {
  char type;  // 'T', 'B' or 'N'
  int start;
  int end;    // one past the last byte
  int length() const { return end - start; }
};

// Cursors of one encoding. dataCount is both the number of codewords used and the index of the
// next one; bitPos is an absolute bit index into symbolBits.
struct Work {
  PDF417& state;
  int bitPos = 0;
  int dataCount = 1;  // codeword 0 is the symbol length descriptor
};

// Text compaction classes of a byte.
enum : uint8_t { kUpper = 1, kLower = 2, kMixed = 4, kPunct = 8 };
enum Submode { Upper, Lower, Mixed, Punct };

// Class bits and submode values per byte. A value of 0 is also a real value, so the value tables
// mean something only where the matching class bit is set; a class of 0 marks a byte that text
// compaction can only shift in.
struct ByteInfo {
  uint8_t cls[256] = {};
  uint8_t mixedValue[256] = {};
  uint8_t punctValue[256] = {};
};

constexpr ByteInfo makeByteInfo() {
  ByteInfo b{};
  for (int c = 'A'; c <= 'Z'; ++c) b.cls[c] |= kUpper;
  for (int c = 'a'; c <= 'z'; ++c) b.cls[c] |= kLower;
  b.cls[' '] |= kUpper | kLower | kMixed;
  for (int i = 0; i < 25; ++i) {
    b.cls[PDF417Tables::mixed[i]] |= kMixed;
    b.mixedValue[PDF417Tables::mixed[i]] = static_cast<uint8_t>(i);
  }
  for (int i = 0; i < 29; ++i) {
    b.cls[PDF417Tables::punctuation[i]] |= kPunct;
    b.punctValue[PDF417Tables::punctuation[i]] = static_cast<uint8_t>(i);
  }
  return b;
}

constexpr ByteInfo kBytes = makeByteInfo();

// Needs a byte that belongs to submode m; the class is not checked here. In Upper 'C' gives 2; a
// space gives 26 in the three submodes other than Punct.
int valueIn(Submode m, unsigned char c) {
  if (c == ' ' && m != Punct) return 26;
  switch (m) {
    case Upper: return c - 'A';
    case Lower: return c - 'a';
    case Mixed: return kBytes.mixedValue[c];
    default: return kBytes.punctValue[c];
  }
}

uint8_t submodeBit(Submode m) {
  switch (m) {
    case Upper: return kUpper;
    case Lower: return kLower;
    case Mixed: return kMixed;
    default: return kPunct;
  }
}

bool isTextByte(unsigned char c) { return (c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

void addSegment(std::vector<Segment>& list, char type, int start, int end) {
  if (list.size() == list.capacity()) list.reserve(list.capacity() * 2);
  list.push_back(Segment{type, start, end});
}

// Splits text[from, to) into maximal runs of text bytes and of other bytes.
void splitTextAndBytes(const unsigned char* text, int from, int to, std::vector<Segment>& list) {
  // An empty range adds nothing, so digit runs at the start or end of the text leave no empty
  // segment beside them.
  int i = from;
  while (i < to) {
    const bool t = isTextByte(text[i]);
    int j = i + 1;
    while (j < to && isTextByte(text[j]) == t) ++j;
    addSegment(list, t ? 'T' : 'B', i, j);
    i = j;
  }
}

// Replaces segments first..last by one segment of the given type.
void merge(std::vector<Segment>& list, size_t first, size_t last, char type) {
  // Only the last end is copied, which is enough because the segments touch: T[0,5) B[5,6) T[6,9)
  // becomes T[0,9).
  list[first].type = type;
  list[first].end = list[last].end;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(first) + 1, list.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// One merge step: scans from the first segment and rescans after each merge.
// A merge at i changes only the neighbourhood of i, so the segments before
// i - 2 stay unmergeable and the scan resumes there.
template <typename TryMerge>
void mergeStep(std::vector<Segment>& list, TryMerge tryMerge) {
  // tryMerge may return true only after it has shortened the list; that is what ends the loop.
  size_t i = 0;
  while (i < list.size()) {
    if (tryMerge(list, i))
      i = i >= 2 ? i - 2 : 0;
    else
      ++i;
  }
}

// Digit runs of 13 or more become N first, and no later step merges them. The three merge steps
// then run from the most specific to the broadest: text takes lone bytes before bytes take short
// text, and another order would give other segments.
void segmentText(const unsigned char* text, int n, std::vector<Segment>& list) {
  int pending = 0;
  int i = 0;
  while (i < n) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && isDigit(text[j])) ++j;
    if (j - i >= 13) {
      splitTextAndBytes(text, pending, i, list);
      addSegment(list, 'N', i, j);
      pending = j;
    }
    i = j;
  }
  splitTextAndBytes(text, pending, n, list);

  // A lone byte inside enough text is shifted into the text.
  mergeStep(list, [](std::vector<Segment>& l, size_t i) {
    if (i == 0 || i + 1 >= l.size()) return false;
    if (l[i].type != 'B' || l[i].length() != 1 || l[i - 1].type != 'T' || l[i + 1].type != 'T') return false;
    // One character on each side is too little: T1 B1 T1 stays apart here, while T2 B1 T1 becomes
    // one T of 4.
    if (l[i - 1].length() + l[i + 1].length() <= 2) return false;
    merge(l, i - 1, i + 1, 'T');
    return true;
  });
  // A long text takes in lone bytes and other text beside it.
  mergeStep(list, [](std::vector<Segment>& l, size_t i) {
    // Long means 5 or more, the complement of the "shorter than 5" test in the byte step below.
    if (l[i].type != 'T' || l[i].length() <= 4) return false;
    auto joins = [](const Segment& s) { return s.type == 'T' || (s.type == 'B' && s.length() == 1); };
    if (i > 0 && joins(l[i - 1])) {
      merge(l, i - 1, i, 'T');
      return true;
    }
    if (i + 1 < l.size() && joins(l[i + 1])) {
      merge(l, i, i + 1, 'T');
      return true;
    }
    return false;
  });
  // Bytes take in short text and other bytes beside them.
  mergeStep(list, [](std::vector<Segment>& l, size_t i) {
    // For example T3 B2 T4 ends as one B of 9. An N neighbour stops the growth.
    if (l[i].type != 'B') return false;
    auto joins = [](const Segment& s) { return s.type == 'B' || (s.type == 'T' && s.length() < 5); };
    if (i > 0 && joins(l[i - 1])) {
      merge(l, i - 1, i, 'B');
      return true;
    }
    if (i + 1 < l.size() && joins(l[i + 1])) {
      merge(l, i, i + 1, 'B');
      return true;
    }
    return false;
  });

  // Catches texts of 8 to 12 digits, too short for the run test above. Eight digits take a latch
  // and 3 codewords as N, against 5 codewords as text; at 7 digits both take 4.
  if (list.size() == 1 && list[0].type == 'T' && list[0].length() > 7) {
    bool digits = true;
    for (int k = list[0].start; k < list[0].end && digits; ++k) digits = isDigit(text[k]);
    if (digits) list[0].type = 'N';
  }
}

// Collects submode values first and packs them in pairs at the end, so nothing is written to the
// codewords on failure. "Ab" gives 0, 27, 1 and the filler 29, packed as 30*0+27 = 27 and 30*1+29
// = 59.
bool compactText(Work& w, const unsigned char* s, int n) {
  int16_t values[kMaxTextValues];
  int count = 0;
  int shifts = 0;  // byte shifts: 913 and the byte, two whole codewords each
  const int room = kMaxData - w.dataCount;
  // Codewords the list takes so far, never more than at the end.
  auto needed = [&] { return 2 * shifts + (count - 2 * shifts) / 2; };
  bool over = false;  // past the room (or the list)
  auto put = [&](int v) {
    if (count == kMaxTextValues) {
      over = true;
      return;
    }
    values[count++] = static_cast<int16_t>(v);
  };

  // Text starts in Upper, both at the start of the symbol and after a text latch, so the submode
  // is not carried from one segment to the next.
  Submode mode = Upper;
  for (int i = 0; i < n && !over; ++i) {
    const unsigned char c = s[i];
    const uint8_t cls = kBytes.cls[c];
    // Past the end the class is 0, so the tests for two following bytes fail there and a shift is
    // preferred to a latch.
    const uint8_t next1 = i + 1 < n ? kBytes.cls[s[i + 1]] : 0;
    const uint8_t next2 = i + 2 < n ? kBytes.cls[s[i + 2]] : 0;
    const bool twoUpper = (next1 & kUpper) && (next2 & kUpper);
    const bool twoPunct = (next1 & kPunct) && (next2 & kPunct);
    const bool punctOnly = (cls & kPunct) && !(cls & kMixed);
    // A latch changes the submode for what follows; a shift for this byte only.
    auto latch = [&](int cw, Submode to) {
      put(cw);
      put(valueIn(to, c));
      mode = to;
    };
    auto shift = [&](int cw, Submode to) {
      put(cw);
      put(valueIn(to, c));
    };
    for (;;) {
      if (cls & submodeBit(mode)) {
        put(valueIn(mode, c));
      } else if (cls == 0) {
        // The shift and its byte must start on an even index, because the packing below looks for
        // 913 only there. The filler 29 is a latch back to Upper when in Punct, hence the mode
        // change.
        if (count % 2 == 1) {
          put(29);
          if (mode == Punct) mode = Upper;
        }
        put(kShiftByte);
        put(c);
        ++shifts;
      } else if (mode == Upper) {
        if (cls & kLower) {
          latch(27, Lower);
        } else if (cls & kMixed) {
          latch(28, Mixed);
        } else if (punctOnly && twoPunct) {
          // Punct has no direct latch from Upper: 28 goes to Mixed and 25 from there to Punct.
          put(28);
          latch(25, Punct);
        } else {
          shift(29, Punct);
        }
      } else if (mode == Lower) {
        if ((cls & kUpper) && twoUpper) {
          put(28);
          latch(28, Upper);
        } else if (cls & kUpper) {
          shift(27, Upper);
        } else if (cls & kMixed) {
          latch(28, Mixed);
        } else if (punctOnly && twoPunct) {
          put(28);
          latch(25, Punct);
        } else {
          shift(29, Punct);
        }
      } else if (mode == Mixed) {
        if (cls & kLower) {
          latch(27, Lower);
        } else if (cls & kUpper) {
          latch(28, Upper);
        } else if (twoPunct) {
          latch(25, Punct);
        } else {
          shift(29, Punct);
        }
      } else {
        // Back to upper, then the same byte again.
        put(29);
        // The byte has not been put yet. The second pass runs in Upper, where each branch puts it,
        // so the loop repeats at most once per byte.
        mode = Upper;
        continue;
      }
      break;
    }
    if (needed() > room) over = true;
  }
  // This filler can add a codeword that the rounded-down count in the loop did not see, so the
  // room is tested again after it.
  if (!over && count % 2 == 1) put(29);
  if (over || needed() > room) {
    w.state.status = PDF417::TextTooLong;
    return false;
  }
  int* cw = w.state.codewords;
  for (int k = 0; k < count; k += 2) {
    if (values[k] == kShiftByte) {
      cw[w.dataCount++] = kShiftByte;
      cw[w.dataCount++] = values[k + 1];
    } else {
      cw[w.dataCount++] = 30 * values[k] + values[k + 1];
    }
  }
  return true;
}

// Packs 44 digits into 15 codewords and a shorter rest of len digits into len / 3 + 1. For 50
// digits that is 15 + 3 = 18, checked before anything is written.
bool compactNumeric(Work& w, const unsigned char* s, int n) {
  const int needed = 15 * (n / 44) + (n % 44 ? n % 44 / 3 + 1 : 0);
  if (w.dataCount + needed > kMaxData) {
    w.state.status = PDF417::TextTooLong;
    return false;
  }
  int* cw = w.state.codewords;
  for (int g = 0; g < n; g += 44) {
    const int len = n - g < 44 ? n - g : 44;
    // The group behind a leading 1, in decimal digits, divided by 900 once
    // per codeword.
    uint8_t digits[45];
    // The leading 1 keeps leading zeros: "000" becomes 1000, stored as the codewords 1 and 100.
    digits[0] = 1;
    for (int k = 0; k < len; ++k) digits[k + 1] = static_cast<uint8_t>(s[g + k] - '0');
    const int out = len / 3 + 1;
    // Each division's remainder is the lowest base-900 digit still left, so the codewords are
    // filled from last to first.
    for (int k = out - 1; k >= 0; --k) {
      int rem = 0;
      for (int d = 0; d <= len; ++d) {
        const int v = rem * 10 + digits[d];
        digits[d] = static_cast<uint8_t>(v / 900);
        rem = v % 900;
      }
      cw[w.dataCount + k] = rem;
    }
    w.dataCount += out;
  }
  return true;
}

// Six bytes, read as one 48-bit number, fit five base-900 digits; leftover bytes take one codeword
// each. Eight bytes need 5 + 2 = 7. The caller's latch must match: 924 for exact multiples of six,
// 901 otherwise.
bool compactBytes(Work& w, const unsigned char* s, int n) {
  const int needed = 5 * (n / 6) + n % 6;
  if (w.dataCount + needed > kMaxData) {
    w.state.status = PDF417::TextTooLong;
    return false;
  }
  int* cw = w.state.codewords;
  int i = 0;
  for (; n - i >= 6; i += 6) {
    uint64_t v = 0;
    for (int k = 0; k < 6; ++k) v = v << 8 | s[i + k];
    for (int k = 4; k >= 0; --k) {
      cw[w.dataCount + k] = static_cast<int>(v % 900);
      v /= 900;
    }
    w.dataCount += 5;
  }
  for (; i < n; ++i) cw[w.dataCount++] = s[i];
  return true;
}

// Level n costs 2 << n codewords: with 100 free, level 5 (64) fits and level 6 (128) does not.
// Level 0 is returned without a test, so callers must have 2 free.
int maxLevelFor(int freeCodewords) {
  for (int level = 8; level >= 1; --level)
    if ((2 << level) <= freeCodewords) return level;
  return 0;
}

// Both shapes hold exactly 928 cells (16 * 58 and 29 * 32), which is why callers can set t to
// MaxCodewords afterwards.
void largestShape(PDF417& p) {
  if (p.columns < 22) {
    p.columns = 16;
    p.rows = 58;
  } else {
    p.columns = 29;
    p.rows = 32;
  }
}

// Rounds rows up so that t cells fit: t = 100 in 8 columns gives 13 rows. Past 90 rows the column
// count gives way: t = 200 in 2 columns becomes 90 rows of 3.
void shapeFromColumns(PDF417& p, int t) {
  p.rows = (t - 1) / p.columns + 1;
  if (p.rows < 3) p.rows = 3;
  if (p.rows > 90) {
    p.rows = 90;
    p.columns = (t - 1) / 90 + 1;
  }
}

// The mirror case: 928 cells in 3 rows would need 310 columns, so it becomes 30 columns and 31
// rows.
void shapeFromRows(PDF417& p, int t) {
  p.columns = (t - 1) / p.rows + 1;
  if (p.columns > 30) {
    p.columns = 30;
    p.rows = (t - 1) / 30 + 1;
  }
}

// Appends the correction codewords of `level` to codewords[0, dataEnd).
void reedSolomon(int* cw, int dataEnd, int level) {
  if (level < 0 || level > 8) level = 0;
  const int k = 2 << level;
  const int16_t* a = PDF417Tables::rsLevel(level);
  // The division register lives directly behind the data, so the array needs 2 << level more
  // places there. It is cleared first because an earlier encoding may have left values in it.
  int* e = cw + dataEnd;
  std::memset(e, 0, sizeof(int) * static_cast<size_t>(k));
  for (int i = 0; i < dataEnd; ++i) {
    const int t = (cw[i] + e[0]) % 929;
    // (next + 929 - t * a mod 929) mod 929 with one reduction: the added
    // multiple of 929 keeps the sum positive.
    for (int j = 0; j < k - 1; ++j) e[j] = (e[j + 1] + 929 * 929 - t * a[k - 1 - j]) % 929;
    e[k - 1] = (929 * 929 - t * a[0]) % 929;
  }
  // The correction codewords are the negated remainder modulo 929; the outer modulo turns 929 back
  // into 0.
  for (int j = 0; j < k; ++j) e[j] = (929 - e[j]) % 929;
}

// Writes the pattern from its highest module down. It only sets bits, so the target must start
// zeroed.
void putModules(Work& w, uint32_t pattern, int modules) {
  unsigned char* bits = w.state.symbolBits;
  for (int m = modules - 1; m >= 0; --m, ++w.bitPos)
    if (pattern >> m & 1) bits[w.bitPos >> 3] |= static_cast<unsigned char>(0x80 >> (w.bitPos & 7));
}

// Reads exactly rows * columns codewords, so the shape and the final codeword total must agree by
// now. Each row starts on a byte boundary: 4 columns give 137 dots in 18 bytes.
void paint(Work& w) {
  PDF417& p = w.state;
  p.rowDots = 17 * p.columns + 69;
  const int rowBytes = (p.rowDots - 1) / 8 + 1;
  p.symbolBytes = p.rows * rowBytes;
  p.symbolBits = new unsigned char[static_cast<size_t>(p.symbolBytes)]();
  const int level = p.eccLevel;
  int next = 0;
  for (int j = 0; j < p.rows; ++j) {
    w.bitPos = j * 8 * rowBytes;
    const uint32_t* cluster = PDF417Tables::clusters[j % 3];
    // The indicators spread row count, level and column count over three successive rows, and the
    // right side carries a different one from the left. With 10 rows, 4 columns and level 2, row 4
    // has left 30 + 6 + 0 = 36 and right 30 + 3 = 33.
    const int base = 30 * (j / 3);
    int left, right;
    switch (j % 3) {
      case 0:
        left = base + (p.rows - 1) / 3;
        right = base + p.columns - 1;
        break;
      case 1:
        left = base + 3 * level + (p.rows - 1) % 3;
        right = base + (p.rows - 1) / 3;
        break;
      default:
        left = base + p.columns - 1;
        right = base + 3 * level + (p.rows - 1) % 3;
        break;
    }
    putModules(w, PDF417Tables::startPattern, PDF417Tables::startModules);
    putModules(w, cluster[left], 17);
    for (int c = 0; c < p.columns; ++c) putModules(w, cluster[p.codewords[next++]], 17);
    putModules(w, cluster[right], 17);
    putModules(w, PDF417Tables::stopPattern, PDF417Tables::stopModules);
  }
  if (p.options & PDF417::Inverted)
    for (int i = 0; i < p.symbolBytes; ++i) p.symbolBits[i] = static_cast<unsigned char>(~p.symbolBits[i]);
}

}  // namespace

// Clears the bitmap pointer without releasing it, so a state that holds a bitmap needs free()
// first. Columns, rows, level and codewords keep their values.
void PDF417::init() {
  options = 0;
  symbolBits = nullptr;
  symbolBytes = 0;
  status = Ok;
  textLength = -1;
  text = "";
  moduleHeight = 3.0f;
  heightToWidth = 0.5f;
}

void PDF417::free() {
  delete[] symbolBits;
  symbolBits = nullptr;
  symbolBytes = 0;
}

// Columns, rows, eccLevel, codewords and codewordCount are overwritten with the results, so a
// caller who reuses the state must set its inputs again. After a raw encoding codewordCount
// includes the correction codewords and no longer equals codewords[0]; a repeat without refilling
// ends in BadCodewords.
void PDF417::encode() {
  status = Ok;
  // A second encode on the same state must not leak the first bitmap.
  free();
  Work w{*this};

  if (options & RawCodewords) {
    if (codewordCount < 1 || codewordCount > kMaxData || codewords[0] != codewordCount) {
      status = BadCodewords;
      return;
    }
    // Only codeword values have patterns.
    for (int i = 0; i < codewordCount; ++i)
      if (codewords[i] < 0 || codewords[i] >= 929) {
        status = BadCodewords;
        return;
      }
    w.dataCount = codewordCount;
  } else {
    // No text at all is the empty text, whatever length comes with it.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text ? text : "");
    // A negative length scans one byte past the limit, just enough to tell a text of 5420 bytes
    // from one that is too long.
    int n = textLength;
    if (!text)
      n = 0;
    else if (n < 0)
      n = static_cast<int>(strnlen(text, MaxTextLength + 1));
    if (n > MaxTextLength) {
      status = TextTooLong;
      return;
    }
    std::vector<Segment> segments;
    segments.reserve(20);
    segmentText(s, n, segments);
    for (const Segment& g : segments) std::printf("%c%.*s\n", g.type, g.length(), reinterpret_cast<const char*>(s + g.start));
    // The latch is written before the room is tested. With 926 codewords used it lands at index
    // 926, still inside the array, and the compaction after it then reports the overflow because a
    // segment has at least one byte.
    bool first = true;
    for (const Segment& g : segments) {
      bool ok;
      if (g.type == 'N') {
        codewords[w.dataCount++] = kLatchNumeric;
        ok = compactNumeric(w, s + g.start, g.length());
      } else if (g.type == 'T') {
        if (!first) codewords[w.dataCount++] = kLatchText;
        ok = compactText(w, s + g.start, g.length());
      } else {
        codewords[w.dataCount++] = g.length() % 6 == 0 ? kLatchByte6 : kLatchByte;
        ok = compactBytes(w, s + g.start, g.length());
      }
      if (!ok) return;
      first = false;
    }
    codewords[0] = w.dataCount;
  }
  const int data = w.dataCount;

  int level;
  if (options & GivenLevel)
    level = eccLevel;
  else
    level = data <= 40 ? 2 : data <= 160 ? 3 : data <= 320 ? 4 : 5;
  if (level < 0) level = 0;
  // The data takes at most 926 codewords, so at least 2 are free and the capped level keeps data
  // plus correction within 928.
  const int maxLevel = maxLevelFor(MaxCodewords - data);
  if (level > maxLevel) level = maxLevel;

  if (columns < 1) columns = 1;
  if (columns > 30) columns = 30;
  if (rows < 3) rows = 3;
  if (rows > 90) rows = 90;
  int t = data + (2 << level);

  // A fixed rectangle is kept only if it holds the wanted total. 5 columns by 10 rows for 60
  // codewords falls through to the reshape, which keeps the 5 columns and gives 12 rows, or keeps
  // the rows if FixedRows is set as well.
  bool reshape = true;
  if (options & FixedRectangle) {
    const int wanted = t;
    t = columns * rows;
    if (t > MaxCodewords) {
      largestShape(*this);
      t = MaxCodewords;
    }
    if (t < wanted)
      t = wanted;
    else
      reshape = false;
  } else if (!(options & (FixedColumns | FixedRows))) {
    double r = heightToWidth;
    if (!(r >= 0.001)) r = 0.001;  // NaN too
    if (r > 1000) r = 1000;
    const double b = 73 * r - 4;
    // Positive root of 17r*c*c + (73r - 4)*c - t*moduleHeight = 0, which sets the height t / c *
    // moduleHeight + 4 to r times the width 17c + 73. The 0.5 rounds to the nearest column count:
    // r = 0.5, height 3 and t = 40 give 2.8, so 2 columns.
    double c = (-b + std::sqrt(b * b + 68 * r * t * static_cast<double>(moduleHeight))) / (34 * r) + 0.5;
    // Clamped before the conversion: a NaN or huge value has no int.
    if (!(c >= 1)) c = 1;
    if (c > 30) c = 30;
    columns = static_cast<int>(c);
  }
  if (reshape) {
    if (options & FixedRows)
      shapeFromRows(*this, t);
    else
      shapeFromColumns(*this, t);
    t = rows * columns;
  }
  // Rounding up to whole rows and columns can pass the limit, as 90 rows of 11 do with 990 cells.
  if (t > MaxCodewords) {
    largestShape(*this);
    t = MaxCodewords;
  }

  // Cells gained by rounding go to a higher level if one fits, and to padding otherwise. With 30
  // data codewords, level 2 and 3 columns, t grows from 38 to 39: level 2 stays and one pad is
  // added.
  level = maxLevelFor(t - data);
  eccLevel = level;
  const int dataEnd = t - (2 << level);
  for (int i = data; i < dataEnd; ++i) codewords[i] = kPad;
  // The descriptor counts itself, the data and the pads but not the correction. It must be set
  // before reedSolomon, which covers it too.
  codewords[0] = dataEnd;
  reedSolomon(codewords, dataEnd, level);
  codewordCount = t;

  paint(w);
}

}  // namespace Printer
}  // namespace Tarvik
