#pragma once
#include "Protocol/ProtocolGeneric.h"

// <confgui></confgui>: recognised and removed, no output.
class Tag_configui : public ProtocolGeneric {
 public:
  Tag_configui();
  char* getBytes() override;
  char* getBytes2() override;
};
