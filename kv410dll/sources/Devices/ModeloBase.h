#pragma once
// What the five models share: their constants come from one table each, the
// code page command goes through a Register, the drawer through ESC p, and
// the entries a model does not build answer alike. A model class names only
// what it does differently.
#include "Communication/Abstract_Printer.h"

class ModeloBase : public Type_Printer {
 public:
  // Which image commands the model takes.
  enum class Imagens {
    PB,      // raster and colour images, images kept in the printer
    KV210,   // bit-image bands; nothing kept in the printer
    Janela,  // raster in the Windows mode only, images kept in the printer
  };

  struct Dados {
    int tipo;
    int totalLinhas;
    const char* linha;          // markup of a dividing line
    const char* comandoModelo;  // model query
    const char* modelo;         // text of the identification reply
    const char* codePage;       // code page command
    const char* nome;
    Imagens imagens;
  };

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

 protected:
  explicit ModeloBase(const Dados& dados) : d(dados) {}

 private:
  const Dados d;
};
