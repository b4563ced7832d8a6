#pragma once
#include "Tags/Codigo_de_barras/Codebar_SemSaida.h"

// <s2of5>: no printer output; the content prints as text.
class CodebarS2of5 : public CodebarSemSaida {
 public:
  CodebarS2of5();
};
