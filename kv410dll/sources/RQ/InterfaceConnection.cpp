// Entries that open and close the connection on the application's request.
#include <string>

#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"

namespace {
const char* const SRC = "sources/RQ/Interface";
}

extern "C" {

int KV410_eBuscarPortaVelocidade(void) {
  try {
    CallLock lock;
    PrinterController* pc = PrinterController::getInstance();
    const int r = pc->connect();
    if (r != 1)
      log(LogLevel::ERROR, SRC, "KV410_eBuscarPortaVelocidade", __LINE__,
          "KV410_eBuscarPortaVelocidade(): N\xC3O CONECTADO A UMA IMPRESSORA TARVIK. CODIGO DE ERRO: " + std::to_string(r));
    else
      log(LogLevel::INFO, SRC, "KV410_eBuscarPortaVelocidade", __LINE__,
          "KV410_eBuscarPortaVelocidade(): CONECTADO A Impressora TARVIK.");
    pc->disconnect();
    return r;
  } catch (...) {
    return 0;
  }
}

int KV410_fecharPorta(void) {
  try {
    CallLock lock;
    return PrinterController::getInstance()->disconnect();
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
