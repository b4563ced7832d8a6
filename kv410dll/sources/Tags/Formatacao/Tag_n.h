#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <n></n>: every print mode off (ESC ! 0), both keywords.
class Normal : public TagFixa {
 public:
  Normal();
};
