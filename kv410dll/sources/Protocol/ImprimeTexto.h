#pragma once
// The markup text interpreter: scans a text, turns every tag into printer
// bytes through one object per tag class, copies the ordinary characters,
// drops control bytes, sends the whole in one write and confirms that the
// printer finished before it writes "1" to the status file.
#include <string>
#include <vector>

#include "Protocol/ProtocolGeneric.h"

class ImprimeTexto {
 public:
  ImprimeTexto();
  ~ImprimeTexto();
  ImprimeTexto(const ImprimeTexto&) = delete;
  ImprimeTexto& operator=(const ImprimeTexto&) = delete;

  // text points at a '<'; appends the bytes of the tag found there. The
  // characters consumed (at least 1), or the tag's failure: -1, -99, 0, -27.
  int convertTag(char* text, std::string* out);

  // Prints length characters of text (0 or 48: up to its first 0x00).
  // 1 printed; 0 not printed; -99 bad length or tag parameter; -1, -27 tag failure.
  int tratarTexto(char* text, int length);
  // As tratarTexto, but the bytes go to "printer.dat" after the model's code
  // page command twice. 1 written; 0 no model, or the file not written.
  int tratarTexto_Gravar_Disco(char* text, int length);
  // As tratarTexto, with extra inserted after the text "Leitor QR Code" and
  // the character behind it.
  int tratarTextoNFCe(char* text, std::string extra, int length);
  // The bytes of "printer.dat"; empty when it can't be read.
  std::string LerArqBytes();

  // The scan alone: appends the converted bytes of length characters of text
  // to out. 1, or the failing tag's code (-1, -99, 0, -27).
  int converterTexto(char* text, int length, std::string* out);

  // Longest text accepted, and the output sizes that set how a print is confirmed.
  static const int MAX_TEXTO = 500000;
  static const int SEM_CONFIRMACAO = 499;
  static const int COM_CONFIRMACAO = 15000;

  const std::vector<ProtocolGeneric*>& tags() const { return listaTags; }
  // Takes a tag made outside the table; it is tried after all the others.
  void acrescentarTag(ProtocolGeneric* tag) { listaTags.push_back(tag); }

 private:
  int imprimir(char* text, int length, const std::string* extra, const char* funcao);
  int confirmar(char* text, int n, int t0, bool escAoReconectar, const char* funcao);
  static int medirTexto(char* text, int* length, const char* funcao);

  std::vector<ProtocolGeneric*> listaTags;  // owned, in search order
  int lastSize;
  char* lastBytes;
};

// CFG::TIMEOUT in milliseconds (at least 100), or -1 when it is not digits.
int GetTimeout();
// The per-model pause of one pass of the confirmation loop.
void VerificaPrinter(int size);
// 1 when the printer reports no failure, paper and a closed cover; else -1.
int StatusPrinter();
// Waits n microseconds.
int Sleep_(int n);
