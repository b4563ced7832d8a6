#include "Devices/iKV_410_48c.h"
#include "Devices/Gaveta.h"
#include "Imagem/ImagemPB.h"
#include "Imagem/ImagemColor.h"

int iKV_410_48c::Get_Printer_Total_Linhas() { return 64; }
const char* iKV_410_48c::Get_Printer_Type_Line() { return "<ln></ln>"; }
int iKV_410_48c::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int iKV_410_48c::iImprimirArquivo(char*) { return 1; }

int iKV_410_48c::iImprimirBMP(char* path) {
  ImagemPB img;
  return img.SelectPDF_or_BMP(path);
}

int iKV_410_48c::iImprimirImagem(char* path) {
  ImagemColor img;
  return img.imprimeBitmapColor(path);
}

int iKV_410_48c::iCarregarBMPMemoria(char* path, int mode) {
  ImagemPB img;
  return img.Down_Bitmap(path, mode);
}

int iKV_410_48c::iImprimirBMPMemoria() {
  ImagemPB img;
  return img.imprime_BitMap_Memoria();
}

int iKV_410_48c::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int iKV_410_48c::ImprimirCheque(char*, char*, char*, char*, char*, char*) {
  return 1;
}

int iKV_410_48c::getType() { return 4; }
const char* iKV_410_48c::getModelCommand() { return "\x1D\x49\x43"; }
const char* iKV_410_48c::getModelo() { return "_OMBRA75"; }
const char* iKV_410_48c::getCommandCodePage() { return "\x1B\x74\x10"; }
const char* iKV_410_48c::getNomeImpressora() { return "KV-410"; }

int iKV_410_48c::getNumberSerial(char*) {
  return 1;
}
