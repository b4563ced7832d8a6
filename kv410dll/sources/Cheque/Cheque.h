#pragma once
// Cheques and documents on the slip station of the model with one: printing
// a cheque, reading its CMC-7 line, printing an authentication text. The
// class keeps no state; the printer is already connected by the caller.

class Cheque {
 public:
  Cheque() {}
  ~Cheque() {}

  // 1 printed; 0 the slip output was not sent whole; -27 a field, the date
  // or an amount in words that doesn't fit refused; -99 no cheque inserted
  // (or a null text). Nothing but the paper queries is sent on a refusal.
  int Imprime_Cheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape);
  // Reads the CMC-7 line into saida (at most 49 bytes written, terminated).
  // 1 read; 0 command not sent or nothing received; -27 the printer reported a
  // reading error (saida holds the raw reply); -99 no cheque inserted.
  int Ler_CMC7(char* saida);
  // Prints markup text on the inserted document and ejects it. 1 printed;
  // 0 not printed (the document stays when the text was refused); -99 no
  // document inserted.
  int Auntentica_Doc(char* texto);
};
