#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <upc-a>data</upc-a>: UPC-A, GS k 65, 11 or 12 characters.
class CodebarUpca : public CodebarGeneric {
 public:
  CodebarUpca();
};
