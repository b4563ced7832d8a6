// Raster lines per second through the whole second-library path: the driver
// call, its ESC/POS bytes, the engine's parser, the ring, and the worker's
// GS v 0 bands handed to a port that drops them. Beside it, the lines per
// second that a 115200 baud serial line and USB full speed can carry at the
// same width, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <string>

#include "PortaNula.h"
#include "printer/VirtualPrinter.h"

namespace {


constexpr double kSerial115200 = 115200.0 / 10;  // bytes/s: 8N1 is 10 bits a byte
constexpr double kUsbFullSpeed = 12e6 / 8;        // bytes/s: the raw 12 Mbit/s, an upper bound

double picoMemoriaMiB() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void BM_LinhasRaster(benchmark::State& state) {
  const unsigned linhasPorChamada = static_cast<unsigned>(state.range(0));
  Tarvik::Printer::VirtualPrinter<PortaNula> vp("null");
  std::string imagem(64u * linhasPorChamada, '\0');
  for (size_t i = 0; i < imagem.size(); ++i) imagem[i] = static_cast<char>((i * 131) ^ (i >> 6));
  uint64_t linhas = 0;
  for (auto _ : state) {
    vp.imprimirImagemGrafica(0, 512, linhasPorChamada, imagem.data());
    linhas += linhasPorChamada;
  }
  vp.esperarTerminoImpressao(60000);
  const double porLinha = 64.0;
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
  state.counters["port_bytes"] = static_cast<double>(vp.dispositivo().bytes.load());
  state.counters["serial115200_lines/s"] = kSerial115200 / porLinha;
  state.counters["usb_fs_lines/s"] = kUsbFullSpeed / porLinha;
  state.counters["peak_MiB"] = picoMemoriaMiB();
  state.SetBytesProcessed(static_cast<int64_t>(linhas * 64));
}
BENCHMARK(BM_LinhasRaster)->Arg(24)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
