#pragma once
// PDF417 encoder: a byte string in, the symbol out as a 1-bit bitmap with one
// bit per module (rows of (rowDots + 7) / 8 bytes, first module in the most
// significant bit, a set bit a bar). No quiet zone; rows are one module high.
//
//   Tarvik::Printer::PDF417 p;
//   p.init();
//   p.text = data; p.textLength = n;
//   p.encode();            // p.status == 0: p.symbolBits holds p.rows rows
//   p.free();
//
// The encoder writes one line per data segment ("%c%.*s\n": T text, N numeric,
// B byte) to standard output.
namespace Tarvik {
namespace Printer {

struct PDF417 {
  // Option bits.
  static constexpr int FixedRectangle = 1;  // both `columns` and `rows`
  static constexpr int FixedColumns = 2;
  static constexpr int FixedRows = 4;       // wins over FixedColumns
  static constexpr int GivenLevel = 16;     // `eccLevel` is the starting level
  static constexpr int RawCodewords = 64;   // caller filled `codewords`, `codewordCount`
  static constexpr int Inverted = 128;

  // Status values.
  static constexpr int Ok = 0;
  static constexpr int TextTooLong = 1;
  static constexpr int BadCodewords = 2;

  static constexpr int MaxCodewords = 928;
  static constexpr int MaxTextLength = 5420;

  unsigned char* symbolBits = nullptr;  // owned; released by free()
  int symbolBytes = 0;
  int rowDots = 0;                      // 17 * columns + 69
  int rows = 0;
  int columns = 0;
  int codewords[MaxCodewords] = {};
  int codewordCount = 0;
  int eccLevel = 0;
  const char* text = "";
  int textLength = -1;  // negative: up to the zero byte
  int options = 0;
  float heightToWidth = 0.5f;
  float moduleHeight = 3.0f;
  int status = Ok;

  PDF417() = default;
  // The bitmap has one owner.
  PDF417(const PDF417&) = delete;
  PDF417& operator=(const PDF417&) = delete;

  void init();
  void encode();
  void free();
};

}  // namespace Printer
}  // namespace Tarvik
