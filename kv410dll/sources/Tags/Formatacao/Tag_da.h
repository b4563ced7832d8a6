#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <da></da>: double height (ESC ! 0x10), closed by ESC ! 0.
class DuplaAltura : public TagFixa {
 public:
  DuplaAltura();
};
