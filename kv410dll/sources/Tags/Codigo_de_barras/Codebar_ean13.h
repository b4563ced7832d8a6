#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <ean13>data</ean13>: EAN-13, GS k 67, 12 or 13 characters.
class CodebarEan13 : public CodebarGeneric {
 public:
  CodebarEan13();
};
