#include "Devices/iKV_KVB7000.h"
#include "Devices/Gaveta.h"
#include "Imagem/ImagemPB.h"

int iKV_KVB7000::Get_Printer_Total_Linhas() { return 64; }
const char* iKV_KVB7000::Get_Printer_Type_Line() { return "<ln></ln>"; }
int iKV_KVB7000::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int iKV_KVB7000::iImprimirArquivo(char*) { return 1; }

int iKV_KVB7000::iImprimirBMP(char* path) {
  ImagemPB img;
  return img.iImprime_WindowsMode(path);
}

int iKV_KVB7000::iImprimirImagem(char*) {
  return 1;
}

int iKV_KVB7000::iCarregarBMPMemoria(char* path, int mode) {
  ImagemPB img;
  return img.Down_Bitmap(path, mode);
}

int iKV_KVB7000::iImprimirBMPMemoria() {
  ImagemPB img;
  return img.imprime_BitMap_Memoria();
}

int iKV_KVB7000::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int iKV_KVB7000::ImprimirCheque(char*, char*, char*, char*, char*, char*) {
  return 1;
}

int iKV_KVB7000::getType() { return 2; }
const char* iKV_KVB7000::getModelCommand() { return "\x1D\x49\x01"; }
const char* iKV_KVB7000::getModelo() { return "RX-7720"; }
const char* iKV_KVB7000::getCommandCodePage() { return "\x1B\x74\x07"; }
const char* iKV_KVB7000::getNomeImpressora() { return "KVB-7000"; }

int iKV_KVB7000::getNumberSerial(char*) {
  return 0;
}
