#pragma once
// The number a tag carries between its opening and closing keywords
// ("<sp>3</sp>", "<sn>3</sn>", "<slm>30</slm>"): read, held to the tag's
// range, and the closing keyword found, with each tag's own log lines.
#include "Protocol/ProtocolGeneric.h"

// One tag's keywords, range and refusal messages.
struct RegrasArgumento {
  const char* fonte;           // log source
  int lenAbertura;             // the argument begins this far after ptAux
  const char* fechamento;      // closing keyword
  int minimo;                  // accepted range; 0 is refused whatever it says
  int maximo;
  const char* semDados;        // no text position set (ERROR)
  const char* zero;            // 0, or no digits (DEBUG)
  LogLevel nivelFaixa;         // outside minimo..maximo
  const char* foraDaFaixa;
  const char* semFechamento;   // closing keyword not within the window (ERROR)
};

struct ArgumentoNumerico {
  const char* recusa;  // null when accepted, else the tag's answer (TagErro)
  int valor;           // the number read
  int comprimento;     // characters from the argument to the closing keyword
};

// Reads the argument behind the opening keyword at `inicio` (ptAux): the
// number as lerNumero reads it, then the closing keyword within the 256
// positions from the argument, never past the end of the text. Refusals are
// logged with the rules' texts, in that order of checks.
ArgumentoNumerico lerArgumentoNumerico(const char* inicio, const RegrasArgumento& regras);

// Offset of `fechamento` within the 256 positions from `arg`, never past the
// end of the text; -1 when it is not there.
int buscarFechamento(const char* arg, const char* fechamento);
