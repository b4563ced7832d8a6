#pragma once
// Barcode keywords the printers have no command for: both keywords answer
// nothing and the characters between them print as text. Each class gives
// its keywords and log lines as one row; the procedure is written once.
#include "Protocol/ProtocolGeneric.h"
#include "Utils/Log.h"

class CodebarSemSaida : public ProtocolTagGeneric {
 public:
  struct Linha {
    LogLevel nivel;
    const char* texto;  // nullptr: no line
  };
  struct Parametros {
    const char* abertura;
    int lenAbertura;
    const char* fechamento;
    int lenFechamento;
    const char* fonte;          // the module named in the log
    int limpar;                 // bytes of the buffer cleared on opening
    Linha aoAbrir[3];           // log lines of the opening keyword
    Linha aoFechar;             // log line of the closing keyword
    bool fechoRedefineTamanhos; // the closing keyword sets both keyword lengths again
  };

  explicit CodebarSemSaida(const Parametros& p);
  char* getBytes() override;
  char* getBytes2() override;

 private:
  const Parametros& par;
};
