#pragma once
#include "Tags/Codigo_de_barras/Codebar.h"

// <pdf>data</pdf>: one PDF417 symbol by the GS ( k commands (cn 48), 1 to
// 1,990 characters, the same on every model.
class CodebarPdf : public CodebarGeneric {
 public:
  CodebarPdf();
  char* getBytes() override;

  static const int MAX_CONTEUDO = 1990;

 private:
  char copia[2000];
  int pL;
  int pH;
};
