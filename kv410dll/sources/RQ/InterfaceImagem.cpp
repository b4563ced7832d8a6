// The image entries: each runs its model's image operation between connect
// and disconnect, holding lockKV410.
#include <string>

#include "Communication/Abstract_Printer.h"
#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"

namespace {
const char* const SRC = "sources/RQ/Interface";

template <class Job>
int imagem(const char* funcao, const char* inicio, Job job) {
  try {
    CallLock lock;
    if (inicio) log(LogLevel::INFO, SRC, funcao, __LINE__, inicio);
    PrinterController* pc = PrinterController::getInstance();
    if (pc->connect() != 1) return 0;
    int r = 0;
    try {
      Type_Printer* modelo = Type_Printer::GetInstance();
      r = modelo ? job(modelo) : 0;
    } catch (...) {
      r = 0;
    }
    pc->disconnect();
    return r;
  } catch (...) {
    return 0;
  }
}
}  // namespace

extern "C" {

int KV410_iImprimirBMP(char* path) {
  if (path == nullptr) return -99;
  return imagem("KV410_iImprimirBMP", "KV410_iImprimirBMP::Iniciando KV410_iImprimirBMP.",
                [path](Type_Printer* m) { return m->iImprimirBMP(path); });
}

int KV410_iImprimirImagem(char* path) {
  if (path == nullptr) return -99;
  return imagem("KV410_iImprimirImagem", "KV410_iImprimirImagem::Iniciando KV410_iImprimirImagem.",
                [path](Type_Printer* m) { return m->iImprimirImagem(path); });
}

int KV410_iCarregarBMPMemoria(char* path, int mode) {
  if (path == nullptr) return -99;
  return imagem("KV410_iCarregarBMPMemoria", nullptr,
                [path, mode](Type_Printer* m) { return m->iCarregarBMPMemoria(path, mode); });
}

int KV410_iImprimirBMPMemoria(void) {
  return imagem("KV410_iImprimirBMPMemoria", nullptr, [](Type_Printer* m) { return m->iImprimirBMPMemoria(); });
}

}  // extern "C"
