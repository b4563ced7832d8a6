// Page-mode, logo and header entries: model type 0 only, under the call lock.
#include "Communication/Abstract_Printer.h"
#include "Imagem/ImagemPB.h"
#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/PrinterController.h"

namespace {

// Connects, runs the job on model type 0 (0 for the others), disconnects.
template <class Job>
int naPagina(Job job) {
  try {
    CallLock lock;
    PrinterController* pc = PrinterController::getInstance();
    if (pc->connect() != 1) return 0;
    int r = 0;
    Type_Printer* modelo = Type_Printer::GetInstance();
    if (modelo && modelo->getType() == 0) {
      try {
        r = job(pc);
      } catch (...) {
        r = 0;
      }
    }
    pc->disconnect();
    return r;
  } catch (...) {
    return 0;
  }
}

int enviar(PrinterController* pc, const char* bytes, int n) { return pc->sendImage(bytes, n) > 0 ? 1 : 0; }

}  // namespace

extern "C" {

int KV410_LogoBitMapMode(char* path) {
  if (!path) return -99;
  return naPagina([path](PrinterController*) { return ImagemPB().PrintLogoMode(path); });
}

int KV410_PrintHeaderLogo_Text(char* path, char* texto, int n) {
  if (!path || !texto) return -99;
  return naPagina([=](PrinterController*) { return ImagemPB().PrintLogo_text(path, texto, n); });
}

int KV410_setTextPagemode(char* texto, int a, int b) {
  if (!texto) return -99;
  return naPagina([=](PrinterController*) { return ImagemPB().PrintTextMode(texto, a, b); });
}

int KV410_setPagemode(void) {
  // Initialise, page mode, code table 16.
  return naPagina([](PrinterController* pc) { return enviar(pc, "\x1B\x40\x1B\x4C\x1B\x74\x10", 7); });
}

int KV410_Disable_PageMode(void) {
  // Print the page and return to standard mode, initialise, code table 16.
  return naPagina([](PrinterController* pc) { return enviar(pc, "\x0C\x1B\x40\x1B\x74\x10", 6); });
}

}  // extern "C"
