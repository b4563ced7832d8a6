#pragma once
// Constant tables of PDF417 (ISO/IEC 15438).
#include <cstdint>

namespace Tarvik {
namespace Printer {
namespace PDF417Tables {

// Symbol character of codeword k in clusters 0, 3 and 6: 17 modules, the first
// (leftmost) in bit 16, a set bit being a bar.
extern const uint32_t clusters[3][929];

// Start (17 modules) and stop (18 modules) patterns, first module highest.
constexpr uint32_t startPattern = 0x1fea8;
constexpr int startModules = 17;
constexpr uint32_t stopPattern = 0x3fa29;
constexpr int stopModules = 18;

// Bytes of the mixed (values 0-24) and punctuation (values 0-28) sub-modes of
// text compaction; the values past them are latches and shifts.
inline constexpr unsigned char mixed[25] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '&', '\r', '\t',
    ',', ':', '#', '-', '.', '$', '/', '+', '%', '*', '=', '^'};
inline constexpr unsigned char punctuation[29] = {
    ';', '<', '>', '@', '[', '\\', ']', '_', '`', '~', '!', '\r', '\t', ',', ':',
    '\n', '-', '.', '$', '/', '"', '|', '*', '(', ')', '?', '{', '}', '\''};

// Generator coefficients of every error level, level after level; level L has
// 2^(L+1) of them, the coefficient of x^j at j (the leading 1 left out).
extern const int16_t rsCoefficients[1022];
inline const int16_t* rsLevel(int level) { return rsCoefficients + (2 << level) - 2; }

}  // namespace PDF417Tables
}  // namespace Printer
}  // namespace Tarvik
