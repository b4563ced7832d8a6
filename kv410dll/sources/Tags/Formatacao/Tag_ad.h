#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <ad></ad>: right-aligned text; the closing keyword returns to left alignment.
class AlinharDireita : public TagFixa {
 public:
  AlinharDireita();
};
