#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <hri></hri>: recognised and removed, no output.
class iHoraAtual : public TagFixa {
 public:
  iHoraAtual();
};
