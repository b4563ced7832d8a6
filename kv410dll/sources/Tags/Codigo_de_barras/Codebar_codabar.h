#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <codabar>data</codabar>: Codabar, GS k 71, 1 to 255 characters.
class CodebarCodabar : public CodebarGeneric {
 public:
  CodebarCodabar();
};
