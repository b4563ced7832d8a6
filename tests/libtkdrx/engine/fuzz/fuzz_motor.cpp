// libFuzzer target for the engine's command stream: any bytes through the
// parser into the ring (text, images, stored images, barcodes, QR, page mode,
// macros), the worker streaming to a device without a port. Besides crashes,
// leaks and undefined behaviour it stops on: a write position outside the
// ring, a line record count past its table, a ring that doesn't drain, and a
// band whose header disagrees with its size. Its inputs are kept to 256
// bytes with a two-minute limit (motor.options): one page-area command may
// feed 65535 blank dots, about a second of the worker's time here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "misc/Seams.h"

#include "printer/EscPOS.h"
#include "printer/TEngine.h"
#include "support/EngineTestAccess.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_motor: %s\n", what);
  std::abort();
}

const Tarvik::Printer::Specification kEspecificacao = {180, 180, 180, 512, {}};
const Tarvik::Printer::Settings kConfiguracao = {"Fuzz", "Sem porta", "1", nullptr, 50, 208};

// The device: takes every write; bands are checked as they arrive.
struct Dispositivo : EscPOSPrinter::EscPOS {
  explicit Dispositivo(const char*) : EscPOS(kEspecificacao, kConfiguracao) {}
  bool enviarDados(const char* d, unsigned n) override {
    const auto* b = reinterpret_cast<const uint8_t*>(d);
    if (n >= 12 && b[0] == 0x1B && b[1] == 0x24 && b[4] == 0x1D && b[5] == 0x76 && b[6] == 0x30) {
      const unsigned porLinha = b[8] | b[9] << 8, linhas = b[10] | b[11] << 8;
      if (porLinha != 64 || linhas == 0 || linhas > 512 || n != 12 + porLinha * linhas) fail("band header and size disagree");
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The engine's waits are pauses of a few milliseconds for the worker;
  // yielding instead keeps every path and runs them many times faster.
  Misc::seam::setSleep([](unsigned long) { std::this_thread::yield(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tarvik::Printer::TEngine<Dispositivo> t("fuzz");
  Tarvik::Printer::Engine& e = t.motor();
  using Acesso = Tarvik::Printer::EngineTestAccess;
  e.interpretarComandos(data, static_cast<unsigned>(size));
  if (Acesso::posEscrita(e) >= Acesso::capacidade(e)) fail("write position outside the ring");
  if (Acesso::glifosNaLinha(e) > Acesso::kMaxGlifosLinha) fail("line records past the table");
  // Leave page mode the way a host would, then the ring must drain.
  e.interpretarComandos(reinterpret_cast<const uint8_t*>("\x1B\x0C\n"), 3);
  if (!e.esperarTerminoImpressao(5000)) fail("the ring did not drain");
  return 0;
}
