#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <code39>data</code39>: Code 39, GS k 69, 1 to 255 characters.
class CodebarCode39 : public CodebarGeneric {
 public:
  CodebarCode39();
};
