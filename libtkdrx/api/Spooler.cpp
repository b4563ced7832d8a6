/*
 * Keeps copies of jobs in a fixed ring under a mutex; sending fills the slot after the tail, and
 * emptying resets everything.
 */
#include "api/Spooler.h"

namespace TARVIK_DRX {

int Spooler::enviar(const TrabalhoSpooler& trabalho) {
  std::lock_guard<std::mutex> g(mutex_);
  // One slot stays free to tell full from empty: 63 jobs fit, and the first gets id 2.
  const int proxima = (cauda_ + 1) % kSlots;
  if (proxima == cabeca_) return 0;
  slots_[proxima] = trabalho;
  cauda_ = proxima;
  return proxima + 1;
}

void Spooler::esvaziar() {
  std::lock_guard<std::mutex> g(mutex_);
  for (TrabalhoSpooler& t : slots_) t = TrabalhoSpooler();
  cabeca_ = cauda_ = 0;
}

int Spooler::obterEstadoDocumento(int) const { return 0; }

bool Spooler::reimprimirDocumento(int) { return false; }

bool Spooler::cancelarImpressaoDocumento(int) { return false; }

}  // namespace TARVIK_DRX
