#include "Devices/iKV_410.h"
#include "Devices/Gaveta.h"
#include "Imagem/ImagemPB.h"
#include "Imagem/ImagemColor.h"
#include "Status/ConsultaStatus.h"
#include "Utils/Log.h"

int iKV_410::Get_Printer_Total_Linhas() { return 56; }
const char* iKV_410::Get_Printer_Type_Line() { return "\n<ln></ln>"; }
int iKV_410::regCodePageAutomatico(const char* flag) { return regCodePageAutomaticoModelo(flag, getCommandCodePage()); }
int iKV_410::iImprimirArquivo(char*) { return 1; }

int iKV_410::iImprimirBMP(char* path) {
  ImagemPB img;
  return img.SelectPDF_or_BMP(path);
}

int iKV_410::iImprimirImagem(char* path) {
  ImagemColor img;
  return img.imprimeBitmapColor(path);
}

int iKV_410::iCarregarBMPMemoria(char* path, int mode) {
  ImagemPB img;
  return img.Down_Bitmap(path, mode);
}

int iKV_410::iImprimirBMPMemoria() {
  ImagemPB img;
  return img.imprime_BitMap_Memoria();
}

int iKV_410::iAcionarGaveta() {
  Gaveta gaveta;
  return gaveta.AcionarGavetaGenerica();
}

int iKV_410::ImprimirCheque(char*, char*, char*, char*, char*, char*) {
  return 1;
}

int iKV_410::getType() { return 0; }
const char* iKV_410::getModelCommand() { return "\x1D\x49\x43"; }
const char* iKV_410::getModelo() { return "KV-410"; }
const char* iKV_410::getCommandCodePage() { return "\x1B\x74\x10"; }
const char* iKV_410::getNomeImpressora() { return "KV-410"; }

int iKV_410::getNumberSerial(char* out) {
  log(LogLevel::INFO, "sources/Devices/iKV_410", "getNumberSerial", __LINE__, "iKV_410::getNumberSerial");
  ConsultaStatus status;
  return status.Consulta_NSerie(out);
}
