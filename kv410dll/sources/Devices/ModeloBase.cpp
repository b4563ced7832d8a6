/*
 * Answers the printer interface from the constant table d that each model hands to its
 * constructor. The imagens field selects the image class for each request, and the image and
 * drawer helpers are created per call, so no state is kept here between calls.
 */
#include "Devices/ModeloBase.h"

#include "Devices/Gaveta.h"
#include "Imagem/ImagemColor.h"
#include "Imagem/ImagemKV210.h"
#include "Imagem/ImagemPB.h"

int ModeloBase::Get_Printer_Total_Linhas() { return d.totalLinhas; }
const char* ModeloBase::Get_Printer_Type_Line() { return d.linha; }
// getCommandCodePage is virtual, so a model that overrides it changes the command registered here
// too.
int ModeloBase::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int ModeloBase::iImprimirArquivo(char*) { return 1; }

int ModeloBase::iImprimirBMP(char* path) {
  switch (d.imagens) {
    case Imagens::KV210: {
      ImagemKV210 img;
      return img.KV210_SelectPDF_or_BMP(path);
    }
    case Imagens::Janela: {
      ImagemPB img;
      return img.iImprime_WindowsMode(path);
    }
    // PB leaves the switch and shares the code below it, which also gives a return path for a
    // value outside the enum.
    case Imagens::PB:
      break;
  }
  ImagemPB img;
  return img.SelectPDF_or_BMP(path);
}

int ModeloBase::iImprimirImagem(char* path) {
  switch (d.imagens) {
    case Imagens::KV210: {
      ImagemKV210 img;
      return img.imprimeBitmap_210(path, 0);
    }
    case Imagens::Janela:
      return 0;  // no such image printing here: nothing sent, not a success
    case Imagens::PB:
      break;
  }
  ImagemColor img;
  return img.imprimeBitmapColor(path);
}

int ModeloBase::iCarregarBMPMemoria(char* path, int mode) {
  // Only KV210 is refused, with -27; Janela models do load and print stored images, although
  // iImprimirImagem turns them down.
  if (d.imagens == Imagens::KV210) return -27;
  ImagemPB img;
  return img.Down_Bitmap(path, mode);
}

int ModeloBase::iImprimirBMPMemoria() {
  if (d.imagens == Imagens::KV210) return -27;
  ImagemPB img;
  return img.imprime_BitMap_Memoria();
}

int ModeloBase::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int ModeloBase::ImprimirCheque(char*, char*, char*, char*, char*, char*) { return 1; }

int ModeloBase::getType() { return d.tipo; }
const char* ModeloBase::getModelCommand() { return d.comandoModelo; }
const char* ModeloBase::getModelo() { return d.modelo; }
const char* ModeloBase::getCommandCodePage() { return d.codePage; }
const char* ModeloBase::getNomeImpressora() { return d.nome; }
int ModeloBase::getNumberSerial(char*) { return 0; }
