#pragma once
#include "Tags/Codigo_de_barras/Codebar_SemSaida.h"

// <msi>: no printer output; the content prints as text.
class CodebarMsi : public CodebarSemSaida {
 public:
  CodebarMsi();
};
