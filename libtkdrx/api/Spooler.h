#pragma once
// The facade's ring of spooled print jobs. Jobs are only kept: nothing here
// prints, reprints or removes one, and no slot is freed until the ring is
// emptied. Its mutex is taken only inside the API lock.
#include <mutex>
#include <string>

namespace TARVIK_DRX {

// One spooled job: its bytes, any values.
struct TrabalhoSpooler {
  std::string bytes;
};

class Spooler {
 public:
  static constexpr int kSlots = 64;

  // The job's id (its slot + 1), or 0 when the ring is full.
  int enviar(const TrabalhoSpooler& trabalho);
  // Every slot empty, head and tail back to 0.
  void esvaziar();
  // Jobs keep no state, and none is printed again or cancelled.
  int obterEstadoDocumento(int id) const;
  bool reimprimirDocumento(int id);
  bool cancelarImpressaoDocumento(int id);

 private:
  TrabalhoSpooler slots_[kSlots];
  int cabeca_ = 0;  // moved only by esvaziar
  int cauda_ = 0;   // the slot of the last job
  std::mutex mutex_;
};

}  // namespace TARVIK_DRX
