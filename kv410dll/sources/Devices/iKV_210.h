#pragma once
#include "Communication/Abstract_Printer.h"

class iKV_210 : public Type_Printer {
 public:
  iKV_210() {}
  ~iKV_210() override {}

  int Get_Printer_Total_Linhas() override;
  const char* Get_Printer_Type_Line() override;
  int regCodePageAutomatico(const char* flag) override;
  int iImprimirArquivo(char* path) override;
  int iImprimirBMP(char* path) override;
  int iImprimirImagem(char* path) override;
  int iCarregarBMPMemoria(char* path, int mode) override;
  int iImprimirBMPMemoria() override;
  int iAcionarGaveta() override;
  int ImprimirCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) override;
  int getType() override;
  const char* getModelCommand() override;
  const char* getModelo() override;
  const char* getCommandCodePage() override;
  const char* getNomeImpressora() override;
  int getNumberSerial(char* out) override;
};
