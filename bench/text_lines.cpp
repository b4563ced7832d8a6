// Text lines per second rendered into the engine's ring, through the whole
// path: the driver call, its ESC/POS, the parser, line building and
// rendering, the ring, and the worker's bands to a port that drops them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "PortaNula.h"
#include "printer/VirtualPrinter.h"

namespace {


// The whole path; the argument is the text mode (font, styles, size).
void BM_TextoNoMotor(benchmark::State& st) {
  const unsigned modo = static_cast<unsigned>(st.range(0));
  Tarvik::Printer::VirtualPrinter<PortaNula> vp("null");
  vp.selecionarFonte(static_cast<int>(modo & 7));
  vp.selecionarSublinhado(modo & 0x08);
  vp.selecionarNegrito(modo & 0x10);
  vp.selecionarTamanhoCaracter(static_cast<int>((modo >> 8) & 15), static_cast<int>((modo >> 12) & 15));
  const std::string linha = "ARROZ TIPO 1 5KG  2 x 12,45      24,90\n";
  uint64_t linhas = 0;
  for (auto _ : st) {
    vp.imprimirTexto(linha);
    ++linhas;
  }
  vp.esperarTerminoImpressao(60000);
  st.counters["linhas/s"] = benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
  st.counters["port_bytes"] = static_cast<double>(vp.dispositivo().bytes.load());
}

}  // namespace

BENCHMARK(BM_TextoNoMotor)->Arg(0x00)->Arg(0x04)->Arg(0x1C)->Arg(0x1100)->UseRealTime();
BENCHMARK_MAIN();
