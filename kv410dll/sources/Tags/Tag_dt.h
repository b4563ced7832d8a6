#pragma once
#include "Protocol/ProtocolGeneric.h"

// <dt></dt>: the local date as dd/mm/yy and a 0x00.
class DataAtual : public ProtocolGeneric {
 public:
  DataAtual();
  char* getBytes() override;
  char* getBytes2() override;
};
