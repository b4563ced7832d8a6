#pragma once
// Real-time status queries (DLE EOT n) over the open connection, the serial
// number (GS I 68) and the cover state. Callers connect first.

class ConsultaStatus {
 public:
  // Types 1..8: error, off-line, paper end, cutter, cover, paper near end,
  // drawer, cheque. The tested bit of the third answer; -1 not written/read
  // (or a type outside 1..8, which sends nothing).
  int StatusPrinterIndice(int type);
  // Writes 30 bytes: the digit (mode 0) or the sentence (mode 1), zero-filled.
  // 1 written; 0 no answer; -99 mode not 0/1 or type outside 1..8.
  int ConsultaStatusImpressora(int type, int mode, char* out);
  int ConsultaParam(char* out, int type);
  // Writes 15 bytes, always terminated: 1 read; 0 write or read failed;
  // -1 four answers without ten digits.
  int Consulta_NSerie(char* out);
  // 1 cover open, 0 closed, -1 write or read failed.
  int Estado_Tampa();
  int ConsultaAllStatusImpressora(int, char*);
  int comparebit(char byte, char bit);
};

// Pauses n x 10 ms.
void SleepTime(int n);
