#include "Devices/iKV_210.h"
#include "Devices/Gaveta.h"
#include "Imagem/ImagemKV210.h"

int iKV_210::Get_Printer_Total_Linhas() { return 64; }
const char* iKV_210::Get_Printer_Type_Line() { return "<ln></ln>"; }
int iKV_210::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int iKV_210::iImprimirArquivo(char*) { return 1; }

int iKV_210::iImprimirBMP(char* path) {
  ImagemKV210 img;
  return img.KV210_SelectPDF_or_BMP(path);
}

int iKV_210::iImprimirImagem(char* path) {
  ImagemKV210 img;
  return img.imprimeBitmap_210(path, 0);
}

int iKV_210::iCarregarBMPMemoria(char*, int) {
  return -27;
}

int iKV_210::iImprimirBMPMemoria() {
  return -27;
}

int iKV_210::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int iKV_210::ImprimirCheque(char*, char*, char*, char*, char*, char*) {
  return 1;
}

int iKV_210::getType() { return 1; }
const char* iKV_210::getModelCommand() { return "\x1D\x49\x10"; }
const char* iKV_210::getModelo() { return "KV210"; }
const char* iKV_210::getCommandCodePage() { return "\x1B\x74\x19"; }
const char* iKV_210::getNomeImpressora() { return "KV-210"; }

int iKV_210::getNumberSerial(char*) {
  return 0;
}
