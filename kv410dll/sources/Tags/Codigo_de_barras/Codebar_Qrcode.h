#pragma once
#include "Protocol/ProtocolGeneric.h"

// <qrcode>data</qrcode>: one QR symbol, model 2 at level L with the module
// size of CFG::TAMANHO_QRCODE. Model types 0, 1 and 4 get the GS ( k
// commands, type 2 its DC2 ';' / GS p form, and type 3, which has no QR
// command, bit-image bands drawn here (qrCode_HRD).
class CodebarQrcode : public ProtocolTagGeneric {
 public:
  // The most characters any QR symbol holds (numeric, version 40, level L).
  static const int MAX_CONTEUDO = 7089;
  // The constructor rereads "CONVERSOR.ini" for the module size.
  CodebarQrcode();
  char* getBytes() override;
  char* getBytes2() override;

 private:
  // Makes mybytes hold at least n bytes; false when it can't grow.
  bool reservar(int n);
  int comandos(const char* dados, int L, int s);
  int comandosKvb7000(const char* dados, int L, int s);

  const char* conteudo;
  char* copia;
  int tamConteudo;
  int pL;
  int pH;
  int capacidade;
};
