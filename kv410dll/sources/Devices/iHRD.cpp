#include "Devices/iHRD.h"
#include "Devices/Gaveta.h"
#include "Imagem/ImagemKV210.h"
#include "Cheque/Cheque.h"

int iHRD::Get_Printer_Total_Linhas() { return 56; }
const char* iHRD::Get_Printer_Type_Line() { return "<tc>-</tc>"; }
int iHRD::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int iHRD::iImprimirArquivo(char*) { return 1; }

int iHRD::iImprimirBMP(char* path) {
  ImagemKV210 img;
  return img.KV210_SelectPDF_or_BMP(path);
}

int iHRD::iImprimirImagem(char* path) {
  ImagemKV210 img;
  return img.imprimeBitmap_210(path, 0);
}

int iHRD::iCarregarBMPMemoria(char*, int) {
  return -27;
}

int iHRD::iImprimirBMPMemoria() {
  return -27;
}

int iHRD::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int iHRD::ImprimirCheque(char* layout, char* valor, char* favorecido, char* cidade, char* data, char* rodape) {
  Cheque cheque;
  return cheque.Imprime_Cheque(layout, valor, favorecido, cidade, data, rodape);
}

int iHRD::getType() { return 3; }
const char* iHRD::getModelCommand() { return "\x1D\x49\x01"; }
const char* iHRD::getModelo() { return "("; }
const char* iHRD::getCommandCodePage() { return "\x1B\x74\x08"; }
const char* iHRD::getNomeImpressora() { return "KV-960"; }

int iHRD::getNumberSerial(char*) {
  return 0;
}
