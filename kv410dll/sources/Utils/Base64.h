#pragma once
// Base64 with the standard alphabet, '=' padding and no line breaks.

class Base64 {
 public:
  Base64() {}
  ~Base64() {}

  // Upper bound of the decoded size of length bytes of text (pads counted).
  static bool Evaluate(int& size, unsigned char* text, int length);
  // Writes the text and a zero byte; capacity in: room in dst, out: the text
  // length, or the room needed (with the terminator) when false.
  static bool Encode(unsigned char* dst, int& capacity, unsigned char* src, int length);
  // Stores what fits in capacity bytes; capacity out: the full decoded count.
  // False on a malformed text or when the result did not fit. No terminator.
  static bool Decode(unsigned char* dst, int& capacity, unsigned char* src, int length);
};
