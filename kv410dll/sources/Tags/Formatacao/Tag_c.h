#pragma once
#include "Protocol/ProtocolGeneric.h"

// <c></c>: condensed print (ESC M 1 / ESC M 0; ESC 0x16 n on model type 3).
class Condensado : public ProtocolGeneric {
 public:
  Condensado();
  char* getBytes() override;
  char* getBytes2() override;

 private:
  char* comando(const char* funcao, bool ligar);
};
