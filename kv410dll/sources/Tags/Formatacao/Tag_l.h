#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <l></l>: one line feed.
class PularUmaLinha : public TagFixa {
 public:
  PularUmaLinha();
};
