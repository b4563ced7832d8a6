/*
 * Converts between bytes and Base64 text in buffers the caller owns. Evaluate gives a size to
 * allocate before Decode; Encode and Decode report through capacity how much they wrote or how
 * much room they need. No state is kept between calls. Reading skips LF and CR LF, and writing
 * adds no line breaks.
 */
#include "Utils/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The ranges follow kAlphabet's order, so 'a' is 26 and '0' is 52; -1 marks anything outside it,
// '=' included.
int valueOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool Base64::Evaluate(int& size, unsigned char* text, int length) {
  if (length <= 0 || !text) return false;
  long count = 0;
  int pads = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char c = text[i];
    if (c == '\n') continue;
    if (c == '\r' && i + 1 < length && text[i + 1] == '\n') continue;
    if (c > 127) return false;
    if (c == '=' && ++pads > 2) return false;
    ++count;
  }
  if (count == 0) return false;
  // Six bits a character, rounded up to whole bytes: "TQ==" gives (4 * 6 + 7) / 8 = 3, though it
  // decodes to 1.
  size = static_cast<int>((count * 6 + 7) / 8);
  return true;
}

bool Base64::Encode(unsigned char* dst, int& capacity, unsigned char* src, int length) {
  if (!src || !dst || length <= 0) return false;
  // 4 * ceil(length / 3), kept in 64 bits so a huge length can't wrap.
  long long need = 4LL * ((static_cast<long long>(length) + 2) / 3);
  if (need >= 0x7FFFFFFFLL) return false;
  // The terminator needs room too: 3 source bytes make need 4, so a capacity of 4 is refused and
  // set to 5.
  if (capacity <= need) {
    capacity = static_cast<int>(need + 1);
    return false;
  }
  int o = 0;
  int i = 0;
  for (; i + 2 < length; i += 3) {
    unsigned v = (src[i] << 16) | (src[i + 1] << 8) | src[i + 2];
    dst[o++] = kAlphabet[(v >> 18) & 63];
    dst[o++] = kAlphabet[(v >> 12) & 63];
    dst[o++] = kAlphabet[(v >> 6) & 63];
    dst[o++] = kAlphabet[v & 63];
  }
  int rest = length - i;
  if (rest > 0) {
    // One leftover byte becomes two characters and "==", two become three and "="; the bits that
    // are missing count as zeros.
    unsigned v = src[i] << 16;
    if (rest == 2) v |= src[i + 1] << 8;
    dst[o++] = kAlphabet[(v >> 18) & 63];
    dst[o++] = kAlphabet[(v >> 12) & 63];
    dst[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    dst[o++] = '=';
  }
  dst[o] = 0;
  capacity = o;
  return true;
}

bool Base64::Decode(unsigned char* dst, int& capacity, unsigned char* src, int length) {
  if (!src || !dst) return false;
  int room = capacity;
  int count = 0;
  int pads = 0;
  unsigned acc = 0;
  int bits = 0;
  for (int i = 0; i < length; ++i) {
    unsigned char c = src[i];
    if (c == '\n') continue;
    if (c == '\r') {
      if (i + 1 < length && src[i + 1] == '\n') continue;
      return false;
    }
    if (c == '=') {
      if (++pads > 2) return false;
      continue;
    }
    int v = valueOf(c);
    // Once a pad has been seen, a further alphabet character makes the text malformed.
    if (v < 0 || pads > 0) return false;
    // Fewer than 8 bits are left over from earlier rounds, so the 24 kept hold all that is still
    // needed.
    acc = ((acc << 6) | static_cast<unsigned>(v)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Keeps counting when dst is full, so the caller learns the size.
      if (count < room) dst[count] = static_cast<unsigned char>((acc >> bits) & 0xFF);
      ++count;
    }
  }
  // Bits that don't fill a byte are dropped: "TQ" is 12 bits, giving one byte and 4 unused.
  capacity = count;
  return count <= room;
}
