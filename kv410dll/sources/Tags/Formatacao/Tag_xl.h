#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <xl></xl>: large print: the double-width mode (ESC ! 0x20), closed by ESC ! 0.
class ExtraGrande : public TagFixa {
 public:
  ExtraGrande();
};
