#pragma once
// Cheques on the slip station. Not built yet: every operation answers -27
// and sends nothing.

class Cheque {
 public:
  Cheque() {}
  ~Cheque() {}

  int Imprime_Cheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape);
  int Ler_CMC7(char* saida);
  int Auntentica_Doc(char* texto);
};
