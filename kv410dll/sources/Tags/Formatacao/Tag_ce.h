#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <ce></ce>: centred text; the closing keyword returns to left alignment.
class Centralizar : public TagFixa {
 public:
  Centralizar();
};
