#pragma once
#include "Protocol/ProtocolGeneric.h"

// <s2of5>: no printer output; the content prints as text.
class CodebarS2of5 : public ProtocolTagGeneric {
 public:
  CodebarS2of5();
  char* getBytes() override;
  char* getBytes2() override;

 private:
  const char* conteudo;
  int tamConteudo;
};
