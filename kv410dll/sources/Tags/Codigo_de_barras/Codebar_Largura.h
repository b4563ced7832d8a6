#pragma once
#include "Tags/Codigo_de_barras/Codebar_Altura.h"

// <largbarras>n</largbarras>: module width, GS w n.
class CodebarLargura : public CodebarMedida {
 public:
  CodebarLargura();
};
