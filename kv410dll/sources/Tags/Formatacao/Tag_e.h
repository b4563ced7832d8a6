#pragma once
#include "Tags/Formatacao/TagFixa.h"

// <e></e>: double width (ESC ! 0x20), closed by ESC ! 0.
class Expandido : public TagFixa {
 public:
  Expandido();
};
