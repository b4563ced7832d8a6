#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <tb></tb>: horizontal tab; the closing keyword sends nothing.
class Tabulacao : public TagFixa {
 public:
  Tabulacao();
};
