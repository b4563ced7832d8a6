#pragma once
// Prints a text file through the markup interpreter, so the file may carry
// markup tags.
#include <string>

#include "Protocol/ImprimeTexto.h"

class ImprimirArquivo {
 public:
  ImprimirArquivo();
  ~ImprimirArquivo();
  ImprimirArquivo(const ImprimirArquivo&) = delete;
  ImprimirArquivo& operator=(const ImprimirArquivo&) = delete;

  // The interpreter's result, or -99 for a refused path or file.
  int PrintFile(char* path);

  static const size_t MAX_CAMINHO = 3000;

 private:
  ImprimeTexto impressao;
  std::string texto;
};
