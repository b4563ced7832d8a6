#pragma once
// The printer model interface. At most one model object exists: the current
// model, made by the factory from the printer's identification reply.
#include <string>

class Type_Printer {
 public:
  virtual ~Type_Printer();

  virtual int Get_Printer_Total_Linhas() = 0;
  virtual const char* Get_Printer_Type_Line() = 0;
  virtual int regCodePageAutomatico(const char* flag) = 0;
  virtual int iImprimirArquivo(char* path) = 0;
  virtual int iImprimirBMP(char* path) = 0;
  virtual int iImprimirImagem(char* path) = 0;
  virtual int iCarregarBMPMemoria(char* path, int mode) = 0;
  virtual int iImprimirBMPMemoria() = 0;
  virtual int iAcionarGaveta() = 0;
  virtual int ImprimirCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) = 0;
  virtual int getType() = 0;
  virtual const char* getModelCommand() = 0;
  virtual const char* getModelo() = 0;
  virtual const char* getCommandCodePage() = 0;
  virtual const char* getNomeImpressora() = 0;
  virtual int getNumberSerial(char* out) = 0;

  // The current model, or null; creates nothing.
  static Type_Printer* GetInstance();
  // Discards the current model and makes the one the reply names (null when
  // it names none).
  static Type_Printer* GetInstance(const std::string& reply);

  static Type_Printer* pInstance;

 protected:
  Type_Printer() {}
};

// Shared by every model: the code page command through a Register.
int regCodePageAutomaticoModelo(const char* flag, const char* command);
