#pragma once
// Amounts written out in upper-case Portuguese words, Latin-1 bytes: the
// amount-in-words lines of the cheque.
#include <cstdint>
#include <string>

// A group name in the singular and in the plural.
typedef const char* const MedidaExtenso[2];

class Extenso {
 public:
  Extenso() {}
  ~Extenso() {}

  // The amount in value (digits; the first ',' starts the decimals, any
  // other character is skipped) with `decimals` places, in words with the
  // currency names. Zero reads as a single blank.
  std::string extenso(std::string value, int decimals, std::string singular, std::string plural);
};

// The words of n for 0..999; "" for any other n.
std::string aux(int n);
// n in words, group of three digits by group, each named from `names` (the
// lowest group first), at most `groups` groups.
std::string processa(uint64_t n, const MedidaExtenso* names, int groups);

// Group names: the integer part (7 groups), decimals other than cents
// (3 groups) and cents (1 group).
extern const MedidaExtenso medida_inteiros[7];
extern const MedidaExtenso medida_decimais[3];
extern const MedidaExtenso medida_centavos[1];
