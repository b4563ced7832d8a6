#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <ean8>data</ean8>: EAN-8, GS k 68, 7 or 8 characters.
class CodebarEan8 : public CodebarGeneric {
 public:
  CodebarEan8();
};
