#pragma once
// Small shared operations: the 10 ms pause, UTF-8 <-> Latin-1 folding, file
// reading, ABNT rounding and number parsing.
#include <cstdio>
#include <string>

#include "Utils/Base64.h"

class Utils {
 public:
  Utils();
  ~Utils();

  // Pauses n x 10 ms.
  static void sleep(unsigned long n);

  // Folds the two-byte UTF-8 forms of Latin-1 (C2 xx, C3 xx) into one byte.
  static std::string utf8toascii(const char* text);
  // Same, copied into dst with strncpy semantics (at most len bytes, no
  // terminator when the result fills them); dst untouched when src is empty.
  static void utf8toascii(char* dst, const char* src, int len);
  static std::string asciiToUtf8(std::string text);

  // The whole file; empty when it can't be opened. Use the two-argument form
  // to tell a missing file from an empty one.
  static std::string LerArqtxt(std::string path);
  // true and the content, or false (content empty) when it can't be opened.
  static bool LerArqtxt(const std::string& path, std::string& content);
  // The text older callers got in place of a file that could not be opened.
  static const char* const ARQUIVO_NAO_EXISTE;

  // Two decimals by the ABNT rule (symmetric for negative amounts).
  static double arredondarAbnt(double value);
  static double truncar2Casa(double value);
  // The n-th decimal digit of |value| (sign of value).
  static int valorCasaDecimal(double value, int n);
  // The number at the start of the text, 0.0 when there is none.
  static double Convert_StringtoDouble(std::string text);
  static int Filetoint(FILE* stream);

  // Sends ESC t 16 (on) or ESC t 0 (off); 1 sent, 0 not.
  static int setCodePageAutomatico(bool on);
  // Two upper-case hex digits per byte.
  static std::string string_to_hex(const std::string& bytes);
  // The text as wide characters in a buffer owned by the class (Utils::wc),
  // valid until the next call.
  static const wchar_t* getWchar(const char* text);
  static FILE* wfopen(const wchar_t* name, const wchar_t* mode);
  static int GetSizeOfFile(const std::wstring& name);
  static std::string LoadUtf8FileToString(const std::wstring& name);

  static wchar_t* wc;

 private:
  Base64 base64;
};
