#include "EngineReceipt.h"

#include <chrono>

#include "RasterBands.h"
#include "misc/Seams.h"
#include "printer/TEngine.h"
#include "support/FakePrinter.h"

using Tarvik::Printer::KV410;
using Tarvik::Printer::TEngine;

namespace {

// Only the fake's pseudo-terminal can open: should the model ever search the
// fixed device list, it finds nothing rather than a real printer port.
struct OnlyThisDevice {
  explicit OnlyThisDevice(const std::string& path) {
    Misc::seam::setDeviceMap([path](const std::string& name) {
      return name == path ? name : std::string("/nonexistent/kv-demo") + name;
    });
  }
  ~OnlyThisDevice() { Misc::seam::setDeviceMap(nullptr); }
};

}  // namespace

EngineRun renderThroughEngine(const std::vector<uint8_t>& escpos, const std::string& savePath) {
  EngineRun run;
  kvtest::FakePrinter printer(kvtest::FakePrinter::Transport::Pty);
  // The answers the model asks for when it opens its port (GS I 1, 2, 3, A, B, C).
  printer.setIdentity('1', " KV410");
  printer.setIdentity('2', "\x02" "02");
  printer.setIdentity('3', "\x01" "00");
  printer.setIdentity('A', "_1.00");
  printer.setIdentity('B', "_KV");
  printer.setIdentity('C', "_KV410");
  for (uint8_t n = 1; n <= 4; ++n) printer.setStatus(n, 0x12);
  OnlyThisDevice devices(printer.ptyPath());
  {
    TEngine<KV410> engine(printer.ptyPath().c_str());
    printer.waitQuiet(30, 2000);
    printer.clear();
    engine.motor().interpretarComandos(escpos.data(), static_cast<unsigned>(escpos.size()));
    run.drained = engine.motor().esperarTerminoImpressao(5000);
    if (!savePath.empty() && engine.motor().salvarComoImagem(savePath.c_str())) {
      engine.motor().interpretarComandos(escpos.data(), static_cast<unsigned>(escpos.size()));
      engine.motor().finalizarGravacaoImagem();
      run.saved = true;
    }
  }  // drains (bounded), stops the worker and closes the port
  // Every band is written by now; the fake may still be reading the last one
  // off the line. A loaded machine can pause its reader longer than a quiet
  // spell, so wait on until the bands read whole (5 s at most).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    printer.waitQuiet(50, 1000);
    run.received = printer.received();
    BandImage probe;
    std::string error;
    if (decodeBands(run.received, probe, error) || std::chrono::steady_clock::now() >= deadline) break;
  }
  return run;
}
