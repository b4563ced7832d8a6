#include "RQ/MasterController.h"

#include <cstring>

#include "Utils/ConfigIni.h"
#include "Utils/Log.h"

namespace {
const char* const kIniPath = "./CONVERSOR.ini";
const char* const kSource = "sources/RQ/MasterController";
}  // namespace

MasterController* MasterController::instance = nullptr;

MasterController::MasterController() {}

MasterController* MasterController::getInstance() {
  // Built once, thread-safely, and never freed: readers may run at exit.
  static MasterController* const created = [] {
    MasterController* m = new MasterController();
    std::memset(&m->cfg, 0, sizeof m->cfg);
    m->cfg.MSG_APROVEITAMENTO_ICMS = 1;
    instance = m;
    return m;
  }();
  return created;
}

int MasterController::lerArquivoINI() {
  // A file that fails to parse is left alone: it may hold the other
  // library's keys, so it is never replaced by the template here.
  // Loaded into a copy and put in place in one step: messages logged from
  // other threads meanwhile read the switch from a whole record.
  CFG loaded;
  copyConfiguration(loaded, cfg);
  int r = CarregarINI(kIniPath, &loaded);
  copyConfiguration(cfg, loaded);
  return r;
}

int MasterController::salvarArquivoINI() {
  int r = SalvarINI(kIniPath, &cfg);
  if (r == 0) log(LogLevel::ERROR, kSource, "salvarArquivoINI", __LINE__, "FALHA AO SALVAR O CONVERSOR.ini");
  return r;
}

int MasterController::criarArquivoINI() {
  int r = createFileOfConfiguration(kIniPath);
  if (r == 1)
    log(LogLevel::INFO, kSource, "criarArquivoINI", __LINE__, "ARQUIVO CONVERSOR.ini CRIADO.");
  else
    log(LogLevel::ERROR, kSource, "criarArquivoINI", __LINE__, "FALHA AO CRIAR O CONVERSOR.ini");
  return r;
}
