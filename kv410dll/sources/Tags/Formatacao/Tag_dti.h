#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <dti></dti>: recognised and removed, no output.
class iDataAtual : public TagFixa {
 public:
  iDataAtual();
};
