#pragma once
// Makes a printer model current without a printer, through the factory and
// the identification text of that model.
#include <gtest/gtest.h>

#include "Communication/Abstract_Printer.h"

namespace kvtest {

// An identification reply that makes each model type current.
inline const char* respostaDoModelo(int tipo) {
  switch (tipo) {
    case 0: return "KV-410";
    case 1: return "KV210";
    case 2: return "RX-7720";
    case 3: return "(";
    case 4: return "_OMBRA75";
  }
  return "nenhum";
}

inline void usarModelo(int tipo) {
  Type_Printer::GetInstance(respostaDoModelo(tipo));
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  ASSERT_EQ(tipo, Type_Printer::GetInstance()->getType());
}

}  // namespace kvtest
