#pragma once
// A tag whose answers are fixed bytes: the style and alignment pairs, and the
// tags that send one fixed command or nothing. Each tag class gives its
// keywords and bytes as one Forma; the work is the same for all of them.
#include "Protocol/ProtocolGeneric.h"

class TagFixa : public ProtocolTagGeneric {
 public:
  struct Bytes {
    const char* dados;  // null: nothing to send
    int n;
  };
  struct Forma {
    const char* src;  // the tag's module, for its log lines
    const char* abertura;
    int lenAbertura;
    const char* fechamento;
    int lenFechamento;
    Bytes abre;            // answer of the opening keyword
    Bytes abreComLinha;    // instead, when skipline is on (alignments); null: the same
    Bytes fecha;           // answer of the closing keyword; null: nothing
    bool logAlocacao;      // the closing keyword logs the allocation line too
  };

  char* getBytes() override;
  char* getBytes2() override;

 protected:
  explicit TagFixa(const Forma& forma);

 private:
  const Forma f;
};
