// Query, drawer and setting entries. Each takes lockKV410 for its whole run,
// pauses and second attempts included.
#include <cstring>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "Devices/Gaveta.h"
#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/InterfaceQueries.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Reg/Register.h"
#include "Status/ConsultaStatus.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/RQ/Interface";

PrinterController* pc() { return PrinterController::getInstance(); }
bool connected() { return pc()->connect() == 1; }

void info(const char* fn, int line, const std::string& text) { log(LogLevel::INFO, SRC, fn, line, text); }
void error(const char* fn, int line, const std::string& text) { log(LogLevel::ERROR, SRC, fn, line, text); }

int drawer() {
  Type_Printer* model = Type_Printer::GetInstance();
  return model ? model->iAcionarGaveta() : 0;
}

int serialNumber(char* out) {
  Type_Printer* model = Type_Printer::GetInstance();
  return model ? model->getNumberSerial(out) : 0;
}
}  // namespace

namespace Interface {
int regCodePageAutomatico(const char* flag) {
  if (flag == nullptr) return -99;
  if (!connected()) return 0;
  Type_Printer* model = Type_Printer::GetInstance();
  const int r = model ? model->regCodePageAutomatico(flag) : 0;
  pc()->disconnect();
  return r;
}
}  // namespace Interface

extern "C" {

int KV410_iAcionarGaveta(void) {
  static const char* const FN = "KV410_iAcionarGaveta";
  try {
    CallLock lock;
    if (!connected()) return 0;
    // Only bytes that went out count: a transport's -1 is a failure too.
    if (drawer() > 0) {
      pc()->disconnect();
      info(FN, __LINE__, "KV410_iAcionarGaveta()::ACIONAR GAVETA OK.");
      return 1;
    }
    Utils::sleep(1000);
    pc()->disconnect();
    error(FN, __LINE__, "KV410_iAcionarGaveta()::FALHA AO ACIONAR A GAVETA.");
    Utils::sleep(1000);
    if (!connected()) return 0;
    info(FN, __LINE__, "KV410_iAcionarGaveta(): Tentativa 2.");
    const int r2 = drawer();
    info(FN, __LINE__, "KV410_iAcionarGaveta(): Retorno = " + std::to_string(r2));
    pc()->disconnect();
    return r2;
  } catch (...) {
    return 0;
  }
}

int KV410_Estado_Tampa(void) {
  static const char* const FN = "KV410_Estado_Tampa";
  try {
    Utils::sleep(100);
    CallLock lock;
    info(FN, __LINE__, "KV410_Estado_Tampa::Consulta estado tampa.vs 12");
    if (!connected()) {
      info(FN, __LINE__, "KV410_Estado_Tampa::Erro comunica\xE7" "ao= -1");
      return -1;
    }
    ConsultaStatus status;
    const int r = status.Estado_Tampa();
    info(FN, __LINE__, "KV410_Estado_Tampa::Retorno Tentativa 1= " + std::to_string(r));
    if (r != -1) {
      pc()->disconnect();
      return r;
    }
    pc()->disconnect();
    if (!connected()) {
      info(FN, __LINE__, "KV410_Estado_Tampa::Erro comunica\xE7" "ao= 0");
      return 0;
    }
    const int r2 = status.Estado_Tampa();
    info(FN, __LINE__, "KV410_Estado_Tampa::Retorno Tentativa 2= " + std::to_string(r2));
    pc()->disconnect();
    return r2;
  } catch (...) {
    return -1;
  }
}

int KV410_rConsultaStatusImpressora(int tipo, int modo, char* saida) {
  static const char* const FN = "KV410_rConsultaStatusImpressora";
  // A type without a query, or a mode with no answer form, is refused before
  // anything reaches the printer: retrying could never make it valid.
  if (tipo < 1 || tipo > 8 || (modo != 0 && modo != 1) || saida == nullptr) return -99;
  try {
    info(FN, __LINE__, "Interface::ConsultaStatusImpressora:: Tentativa 1.");
    CallLock lock;
    if (!connected()) return 0;
    info(FN, __LINE__, "Interface::ConsultaStatusImpressora:: Tentativa 1.");
    ConsultaStatus status;
    int r = status.ConsultaStatusImpressora(tipo, modo, saida);
    if (r == 1) {
      pc()->disconnect();
      return 1;
    }
    info(FN, __LINE__, "Interface::ConsultaStatusImpressora:: Tentativa 2..");
    Utils::sleep(1000);
    pc()->disconnect();
    if (!connected()) return 0;
    r = status.ConsultaStatusImpressora(tipo, modo, saida);
    if (r != 1) {
      info(FN, __LINE__, "Interface::ConsultaStatusImpressora:: Tentativa 3.");
      Utils::sleep(1000);
      pc()->disconnect();
      if (!connected()) return 0;
      r = status.ConsultaStatusImpressora(tipo, modo, saida);
    }
    info(FN, __LINE__, "Interface::ConsultaStatusImpressora:: retorno= " + std::to_string(r));
    pc()->disconnect();
    return r;
  } catch (...) {
    return 0;
  }
}

int KV410_ConsultaNumeroSerie(char* saida) {
  static const char* const FN = "KV410_ConsultaNumeroSerie";
  if (saida == nullptr) return -99;
  try {
    CallLock lock;
    Utils::sleep(50);
    info(FN, __LINE__, "KV410_ConsultaNumeroSerie::INICIANDO Consulta numero de serie.");
    if (!connected()) return 0;
    info(FN, __LINE__, "KV410_ConsultaNumeroSerie::Consulta numero de serie.");
    const int r = serialNumber(saida);
    info(FN, __LINE__, "KV410_ConsultaNumeroSerie::Retorno Tentativa 1= " + std::to_string(r));
    if (r != -1) {
      pc()->disconnect();
      return r;
    }
    pc()->disconnect();
    if (!connected()) return 0;
    const int r2 = serialNumber(saida);
    info(FN, __LINE__, "KV410_ConsultaNumeroSerie::Retorno Tentativa 2= " + std::to_string(r2));
    pc()->disconnect();
    return r2;
  } catch (...) {
    return 0;
  }
}

int KV410_rStatusGaveta(char* saida) {
  if (saida == nullptr) return -99;
  try {
    Gaveta gaveta;
    CallLock lock;
    if (!connected()) return 0;
    Type_Printer* model = Type_Printer::GetInstance();
    int r = 0;
    if (model != nullptr && model->getType() == 2) {
      gaveta.Status_GavetaKVB700(saida);
    } else {
      ConsultaStatus status;
      r = status.ConsultaStatusImpressora(7, 0, saida);
    }
    pc()->disconnect();
    return r;
  } catch (...) {
    return 0;
  }
}

int KV410_ModeloImpressora(char* saida) {
  if (saida == nullptr) return -99;
  try {
    CallLock lock;
    if (!connected()) return 0;
    Type_Printer* model = Type_Printer::GetInstance();
    if (model == nullptr) {
      pc()->disconnect();
      return 0;
    }
    memset(saida, 0, 10);
    const char* name = model->getNomeImpressora();
    memcpy(saida, name, strnlen(name, 9));
    pc()->disconnect();
    return 1;
  } catch (...) {
    return 0;
  }
}

int KV410_rConsultaStatusCompleto(char* saida) {
  try {
    CallLock lock;
    if (connected()) {
      ConsultaStatus status;
      status.ConsultaAllStatusImpressora(1, saida);
      pc()->disconnect();
    }
    return 0;
  } catch (...) {
    return 0;
  }
}

int KV410_regCodePageAutomatico(const char* flag) {
  try {
    CallLock lock;
    return Interface::regCodePageAutomatico(flag);
  } catch (...) {
    return 0;
  }
}

int KV410_regEnterFinal(const char* flag) {
  try {
    CallLock lock;
    int r;
    {
      // Saved when it goes out of scope, still under the lock.
      Register reg;
      r = reg.regEnterFinal(flag);
    }
    return r;
  } catch (...) {
    return 0;
  }
}

int KV410_regTabulacao(char* lista) {
  try {
    CallLock lock;
    if (!connected()) return 0;
    int r;
    {
      Register reg;
      r = reg.regTabulacao(lista);
      pc()->disconnect();
    }
    return r;
  } catch (...) {
    return 0;
  }
}

void KV410_setSize_Qrcode(int tamanho) {
  try {
    CallLock lock;
    MasterController* mc = MasterController::getInstance();
    mc->lerArquivoINI();
    if (tamanho > 7) tamanho = 7;
    if (tamanho < 2) tamanho = 2;
    mc->cfg.TAMANHO_QRCODE = tamanho;
    mc->salvarArquivoINI();
  } catch (...) {
  }
}

}  // extern "C"
