// The slip-station entries: cheque printing, CMC-7 reading and document
// authentication. Each holds lockKV410 for its whole run (the CMC-7 reading
// waits 32 s inside it), and only the model with a slip station does the job.
#include <string>

#include "Cheque/Cheque.h"
#include "Communication/Abstract_Printer.h"
#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"

namespace {

const int MODELO_COM_CHEQUE = 3;

// Connects, runs job on the slip-station model (0 on any other), disconnects.
template <typename Job>
int naEstacaoDeCheque(Job job) {
  PrinterController* pc = PrinterController::getInstance();
  if (pc->connect() != 1) return 0;
  int resultado = 0;
  try {
    Type_Printer* modelo = Type_Printer::GetInstance();
    if (modelo != nullptr && modelo->getType() == MODELO_COM_CHEQUE) resultado = job(modelo);
  } catch (...) {
    resultado = 0;
  }
  pc->disconnect();
  return resultado;
}

}  // namespace

extern "C" {

int KV410_iImprimeCheque(char* c1, char* c2, char* c3, char* c4, char* c5, char* c6) {
  if (!c1 || !c2 || !c3 || !c4 || !c5 || !c6) return -99;
  try {
    CallLock lock;
    // A cheque that fails must never read as the last print confirmed.
    Criar_ArqStatus("0");
    return naEstacaoDeCheque([&](Type_Printer* modelo) { return modelo->ImprimirCheque(c1, c2, c3, c4, c5, c6); });
  } catch (...) {
    return 0;
  }
}

int KV410_Ler_CMC7(char* saida) {
  if (!saida) return -99;
  try {
    CallLock lock;
    return naEstacaoDeCheque([&](Type_Printer*) { return Cheque().Ler_CMC7(saida); });
  } catch (...) {
    return 0;
  }
}

int KV410_Autenticar_Doc(char* texto) {
  if (!texto) return -99;
  try {
    CallLock lock;
    return naEstacaoDeCheque([&](Type_Printer*) { return Cheque().Auntentica_Doc(texto); });
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
