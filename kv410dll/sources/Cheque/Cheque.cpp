#include "Cheque/Cheque.h"

int Cheque::Imprime_Cheque(char*, char*, char*, char*, char*, char*) { return -27; }
int Cheque::Ler_CMC7(char*) { return -27; }
int Cheque::Auntentica_Doc(char*) { return -27; }
