#pragma once
// The engine over a printer model: the model part is the device with its
// open port, the engine part the software printer that streams to it.
#include "printer/Engine.h"
#include "printer/KV410.h"

namespace Tarvik {
namespace Printer {

template <class Modelo>
class TEngine : public Modelo, public Engine {
 public:
  // The model opens (or searches for) its port first; the worker starts only
  // once both parts are built, so it never sees a half-made object.
  explicit TEngine(const char* nomePorta) : Modelo(nomePorta), Engine(static_cast<Modelo&>(*this)) { startEngine(); }
  // The worker is stopped before either part goes: the engine's, then the
  // device's destructor (which closes the port) run after this.
  ~TEngine() override { encerrar(); }

  Modelo& modelo() { return *this; }
  Engine& motor() { return *this; }

  void runEngine() override { Engine::runEngine(); }
};

extern template class TEngine<KV410>;

}  // namespace Printer
}  // namespace Tarvik
