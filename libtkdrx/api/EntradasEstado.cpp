// The status and detection entries. No exception leaves an entry.
#include <mutex>

#include "TKDRX.h"
#include "api/Fachada.h"

namespace {
const int FALHA_INTERNA = 1;
}

int DRX_AtualizarEstadoOperacao(uint8_t* estado, unsigned int tamanho) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return FALHA_INTERNA;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return f->atualizarEstadoOperacao(estado, tamanho);
  } catch (...) {
    return 6;
  }
}

int DRX_DetectarImpressora(InformacoesImpressora* info, unsigned int tamanho) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return FALHA_INTERNA;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return f->detectarImpressora(info, tamanho);
  } catch (...) {
    return FALHA_INTERNA;
  }
}

void DRX_NotificarEventos(DRX_CallbackEventos callback) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    f->callbackEventos = callback;
  } catch (...) {
  }
}

void DRX_EsperarPeloTerminoImpressao(void) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return;
    Tarvik::Printer::Driver* d;
    {
      std::lock_guard<std::mutex> trava(f->mutexAPI);
      d = &f->obterDriver();
    }
    // Without the lock: other entries run during the wait.
    d->esperarTerminoImpressao(10000);
  } catch (...) {
  }
}
