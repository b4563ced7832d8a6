// Text lines per second rendered into the engine's ring, through the whole
// path: the driver call, its ESC/POS, the parser, line building and
// rendering, the ring, and the worker's bands to a port that drops them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "PortaNula.h"
#include "api/Fachada.h"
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

// Marked-up lines through the facade's text operation (the tag scan, then the
// same path), with "razao": the time of one markup line over that of one
// plain line sent straight to the driver.
void BM_MarcacaoNaFachada(benchmark::State& st) {
  char pasta[] = "/tmp/bench-text.XXXXXX";
  if (!mkdtemp(pasta)) {
    st.SkipWithError("no scratch folder");
    return;
  }
  const std::string ini = std::string(pasta) + "/CONVERSOR.ini";
  uint64_t linhas = 0;
  double razao = 0;
  {
    TARVIK_DRX::TKDRX f(ini);
    auto* vp = new Tarvik::Printer::VirtualPrinter<PortaNula>("null");
    f.driver.reset(vp);
    f.configuracao.enterAutomatico = false;
    const std::string marcada = "<b>ARROZ</b> TIPO 1 5KG  <e>2</e> x 12,45  <s>24,90</s>\n";
    const std::string plana = "ARROZ TIPO 1 5KG  2 x 12,45      24,90\n";
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : st) {
      f.imprimirTexto(marcada);
      ++linhas;
    }
    const double porMarcada = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / linhas;
    const auto t1 = std::chrono::steady_clock::now();
    for (uint64_t i = 0; i < linhas; ++i) vp->imprimirTexto(plana);
    const double porPlana = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / linhas;
    vp->esperarTerminoImpressao(60000);
    razao = porPlana > 0 ? porMarcada / porPlana : 0;
  }
  unlink(ini.c_str());
  rmdir(pasta);
  st.counters["linhas/s"] = benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
  st.counters["razao"] = razao;
}

}  // namespace

BENCHMARK(BM_MarcacaoNaFachada)->UseRealTime();
BENCHMARK(BM_TextoNoMotor)->Arg(0x00)->Arg(0x04)->Arg(0x1C)->Arg(0x1100)->UseRealTime();
BENCHMARK_MAIN();
