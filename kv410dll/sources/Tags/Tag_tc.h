#pragma once
#include "Protocol/ProtocolGeneric.h"

// <tc>X</tc>: a line of the character X across the model's width.
class Tagtc : public ProtocolGeneric {
 public:
  Tagtc();
  char* getBytes() override;
  char* getBytes2() override;

  // Characters per line of a model type; 0 for none.
  static int larguraLinha(int tipo);
};
