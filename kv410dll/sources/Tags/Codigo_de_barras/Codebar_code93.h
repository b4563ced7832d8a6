#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <code93>data</code93>: Code 93, GS k 72, 1 to 255 characters.
class CodebarCode93 : public CodebarGeneric {
 public:
  CodebarCode93();
};
