#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <i2of5>data</i2of5>: Interleaved 2 of 5, GS k 70, 1 to 255 characters.
class CodebarItf : public CodebarGeneric {
 public:
  CodebarItf();
};
