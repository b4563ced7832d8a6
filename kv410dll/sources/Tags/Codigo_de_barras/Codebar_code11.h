#pragma once
#include "Tags/Codigo_de_barras/Codebar_SemSaida.h"

// <code11>: a keyword the printers have no command for.
class CodebarCode11 : public CodebarSemSaida {
 public:
  CodebarCode11();
};
