#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <s></s>: underline on and off (ESC - n).
class Sublinhar : public TagFixa {
 public:
  Sublinhar();
};
