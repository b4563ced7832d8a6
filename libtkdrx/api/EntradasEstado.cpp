// The status and detection entries. No exception leaves an entry.
#include <mutex>

#include "TKDRX.h"
#include "api/Fachada.h"

namespace {
const int FALHA_INTERNA = 1;
}

// A throw answers 6, the code atualizarEstadoOperacao gives when the status can't be read; a
// missing facade answers 1.
int DRX_AtualizarEstadoOperacao(uint8_t* estado, unsigned int tamanho) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, 6, [&](TARVIK_DRX::TKDRX& f) {
    return f.atualizarEstadoOperacao(estado, tamanho);
  });
}

int DRX_DetectarImpressora(InformacoesImpressora* info, unsigned int tamanho) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TARVIK_DRX::TKDRX& f) {
    return f.detectarImpressora(info, tamanho);
  });
}

void DRX_NotificarEventos(DRX_CallbackEventos callback) {
  // chamarEntrada needs an int from its body, so the 0 is only a filler. A null callback replaces
  // the stored one.
  TARVIK_DRX::chamarEntrada(0, 0, [&](TARVIK_DRX::TKDRX& f) {
    f.callbackEventos = callback;
    return 0;
  });
}

void DRX_EsperarPeloTerminoImpressao(void) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return;
    Tarvik::Printer::Driver* d;
    {
      // Covers only obterDriver, which may have to create the driver. The pointer stays good after
      // the unlock because obterDriver never replaces an existing driver.
      std::lock_guard<std::mutex> trava(f->mutexAPI);
      d = &f->obterDriver();
    }
    // Without the lock: other entries run during the wait.
    d->esperarTerminoImpressao(10000);
  } catch (...) {
  }
}
