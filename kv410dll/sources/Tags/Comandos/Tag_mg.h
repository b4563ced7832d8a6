#pragma once
#include "Protocol/ProtocolGeneric.h"

// <mg>L|R</mg>: left margin GS L (12 x L dots) and printing width GS W
// (512 - 12 x L - 12 x R dots); ';' may stand for '|'.
class Tag_mg : public ProtocolGeneric {
 public:
  Tag_mg();
  char* getBytes() override;
  char* getBytes2() override;

  // Most numbers the argument may store, and most characters of one field.
  static const int MAX_NUMEROS = 2;
  static const int MAX_CAMPO = 4;

  // Splits the argument into its non-zero numbers (at most MAX_NUMEROS, into
  // values); true when the last field held a non-zero number. More numbers, or
  // a longer field, are refused.
  static bool validaConteudo(const char* text, int* values);
};
