#include "Utils/Utils.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "Utils/Log.h"
#include "Utils/Seams.h"

wchar_t* Utils::wc = nullptr;
const char* const Utils::ARQUIVO_NAO_EXISTE = "Erro : Arquivo nao existe";

Utils::Utils() : base64() {}

Utils::~Utils() {
  delete[] wc;
  wc = nullptr;
}

void Utils::sleep(unsigned long n) { Seams::sleepMs(n * 10); }

namespace {

// Shared by both folding forms: C2 xx and C3 xx with xx a continuation byte
// (80-BF) become one Latin-1 byte. Any other byte, a lead byte without its
// continuation included, is already Latin-1 text and passes unchanged.
std::string fold(const char* text) {
  std::string out;
  if (!text) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned char c = *p;
    unsigned char next = p[1];
    if ((c == 0xC2 || c == 0xC3) && next >= 0x80 && next <= 0xBF) {
      out.push_back(static_cast<char>(c == 0xC2 ? next : next + 0x40));
      p += 2;
      continue;
    }
    out.push_back(static_cast<char>(c));
    ++p;
  }
  return out;
}

}  // namespace

std::string Utils::utf8toascii(const char* text) { return fold(text); }

void Utils::utf8toascii(char* dst, const char* src, int len) {
  if (!dst || !src || !*src || len <= 0) return;
  std::string folded = fold(src);
  std::strncpy(dst, folded.c_str(), static_cast<size_t>(len));
}

std::string Utils::asciiToUtf8(std::string text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(c < 0xC0 ? 0xC2 : 0xC3));
      out.push_back(static_cast<char>((c & 0x3F) | 0x80));
    }
  }
  return out;
}

bool Utils::LerArqtxt(const std::string& path, std::string& content) {
  content.clear();
  // "rb": a read-only file is still readable.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    log(LogLevel::ERROR, "sources/Utils/Utils", "LerArqtxt", __LINE__,
        std::string("Utils::LerArqtxt(): ") + ARQUIVO_NAO_EXISTE + ": " + path);
    return false;
  }
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) content.append(buf, std::strlen(buf));
  std::fclose(f);
  return true;
}

std::string Utils::LerArqtxt(std::string path) {
  std::string content;
  LerArqtxt(path, content);
  return content;
}

namespace {

// Past this the cents no longer fit a double's precision; such values are
// returned as they are rather than overflowing the scaled integer.
const long double kLimit = 1e14L;

// The magnitude with the bias added, in extended precision.
long double biased(double value) {
  return static_cast<long double>(std::fabs(value)) + static_cast<long double>(1e-7);
}

int64_t scaled(double value, int64_t p) { return static_cast<int64_t>(biased(value) * p); }

}  // namespace

int Utils::valorCasaDecimal(double value, int n) {
  if (std::isnan(value)) return 0;
  long double v = biased(value);
  for (int i = 0; i < n; ++i) v *= 10;
  long double digit = std::fmod(std::trunc(v), 10.0L);
  if (!std::isfinite(digit)) return 0;
  int d = static_cast<int>(digit);
  return value < 0 ? -d : d;
}

double Utils::truncar2Casa(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kLimit) return value;
  int64_t cents = scaled(value, 100);
  return (value < 0 ? -static_cast<double>(cents) : static_cast<double>(cents)) / 100.0;
}

double Utils::arredondarAbnt(double value) {
  // Rounds the magnitude and puts the sign back, so -2.678 gives -2.68.
  if (!std::isfinite(value) || std::fabs(value) >= kLimit) return value;
  int64_t cents = scaled(value, 100);
  int d2 = static_cast<int>(cents % 10);
  int d3 = static_cast<int>(scaled(value, 1000) % 10);
  int d4 = static_cast<int>(scaled(value, 10000) % 10);
  bool up = d3 >= 6 || (d3 == 5 && (d4 != 0 || d2 % 2 == 1));
  if (up) ++cents;
  double r = static_cast<double>(cents) / 100.0;
  return value < 0 ? -r : r;
}

double Utils::Convert_StringtoDouble(std::string text) {
  std::istringstream in(text);
  // Documents write a decimal point whatever locale the host application set.
  in.imbue(std::locale::classic());
  double v = 0.0;
  if (!(in >> v)) return 0.0;
  return v;
}

int Utils::Filetoint(FILE* stream) { return stream ? fileno(stream) : -1; }

std::string Utils::string_to_hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0x0F]);
  }
  return out;
}

const wchar_t* Utils::getWchar(const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text) + 1;
  wchar_t* buf = new wchar_t[n];
  size_t r = std::mbstowcs(buf, text, n);
  if (r == static_cast<size_t>(-1)) buf[0] = L'\0';
  buf[n - 1] = L'\0';
  delete[] wc;
  wc = buf;
  return wc;
}

namespace {
bool toMultibyte(const wchar_t* w, char (&out)[1024]) {
  if (!w) return false;
  size_t r = std::wcstombs(out, w, sizeof out);
  if (r == static_cast<size_t>(-1) || r >= sizeof out) return false;
  return true;
}
}  // namespace

FILE* Utils::wfopen(const wchar_t* name, const wchar_t* mode) {
  char n[1024];
  char m[1024];
  if (!toMultibyte(name, n) || !toMultibyte(mode, m)) return nullptr;
  return std::fopen(n, m);
}

int Utils::GetSizeOfFile(const std::wstring& name) {
  char n[1024];
  if (!toMultibyte(name.c_str(), n)) return 0;
  struct stat st;
  if (stat(n, &st) != 0) return 0;
  return static_cast<int>(st.st_size);
}

std::string Utils::LoadUtf8FileToString(const std::wstring& name) {
  FILE* f = wfopen(name.c_str(), L"r");
  if (!f) return std::string();
  int size = GetSizeOfFile(name);
  std::string out;
  if (size >= static_cast<int>(sizeof(wchar_t))) {
    out.resize(static_cast<size_t>(size));
    size_t units = std::fread(&out[0], sizeof(wchar_t), static_cast<size_t>(size) / sizeof(wchar_t), f);
    out.resize(units * sizeof(wchar_t));
  }
  std::fclose(f);
  return out;
}
