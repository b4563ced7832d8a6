#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <b></b>: bold on and off (ESC E n).
class Negrito : public TagFixa {
 public:
  Negrito();
};
