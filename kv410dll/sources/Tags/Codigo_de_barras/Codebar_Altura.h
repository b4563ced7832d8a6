#pragma once
#include "Protocol/ProtocolGeneric.h"

// A number of 1 to 255 between two keywords, sent as a three-byte printer
// setting that holds for the barcodes that follow.
class CodebarMedida : public ProtocolTagGeneric {
 public:
  char* getBytes() override;
  char* getBytes2() override;

 protected:
  CodebarMedida(const char* fonte, const char* abertura, const char* fechamento, unsigned char comando,
                const char* inicio, const char* retorno);

 private:
  const char* fonte;
  const char* abertura;
  const char* fechamento;
  unsigned char comando;
  const char* inicio;
  const char* retorno;
  const char* conteudo;
  int tamConteudo;
};

// <altbarras>n</altbarras>: bar height, GS h n.
class CodebarAltura : public CodebarMedida {
 public:
  CodebarAltura();
};
