// Saving a job as an image while the printer is stalled with lines of an
// earlier print still in the ring: the save answers 12 and leaves them to the
// printer, which gets them all once it reads again. The entries run on a
// facade this program supplies, so the clock can be stood in for.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <memory>
#include <thread>

#include "TKDRX.h"
#include "api/Fachada.h"
#include "libtkdrx/engine/Bandas.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "misc/Seams.h"
#include "support/FakePrinter.h"

using TARVIK_DRX::TKDRX;

namespace {
std::unique_ptr<TKDRX> g_fachada;
}

namespace TARVIK_DRX {
TKDRX* fachada() { return g_fachada.get(); }
}  // namespace TARVIK_DRX

namespace {

int64_t relogioReal() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

TEST(GravacaoParada, AStalledPrinterGives12AndKeepsItsLines) {
  // On the test's thread every reading of the clock moves it on a second, so
  // the save's 10 s wait ends at once; the engine's worker sees the real
  // clock stopped, so its write to the stalled printer never times out.
  const std::thread::id principal = std::this_thread::get_id();
  std::atomic<bool> parado{false};
  std::atomic<int64_t> instante{0}, salto{0};
  Misc::seam::setClock([&]() -> int64_t {
    if (!parado) return relogioReal();
    if (std::this_thread::get_id() == principal) return instante.load() + (salto += 1000);
    return instante.load();
  });
  {
    kvtest::FakePrinter fake(kvtest::FakePrinter::Transport::Pty);
    kvtest::DeviceMap devices;
    devices.map("/dev/ttyACM0", fake.ptyPath());
    kvtest::identidadeKV410(fake);
    for (uint8_t n = 1; n <= 4; ++n) fake.setStatus(n, 0x12);
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=ttyACM0\n");
    g_fachada.reset(new TKDRX("CONVERSOR.ini"));
    Tarvik::Printer::Driver* d;
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      d = &g_fachada->obterDriver();
      d->esperarTerminoImpressao(5000);
    }
    EXPECT_TRUE(fake.waitDelivered());
    fake.clear();
    instante = relogioReal();
    parado = true;
    fake.setStalled(true);
    const unsigned h = 2000;
    const std::string linhas = kvtest::imagemAleatoria(512, h, 7);
    {
      // Straight to the driver: the stalled printer answers no status.
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      d->imprimirImagemGrafica(0, 512, h, linhas.data());
    }
    DRX_IniciarTrabalhoImpressao();
    DRX_AvancarPapelBobina(10);
    EXPECT_EQ(DRX_SalvarTrabalhoImpressaoComoImagem("job.bmp"), 12);
    fake.setStalled(false);
    parado = false;
    // Every line of the earlier print reaches the printer, none in the image.
    ASSERT_TRUE(d->esperarTerminoImpressao(30000));
    EXPECT_TRUE(fake.waitDelivered(10000));
    kvtest::Saida s;
    std::string erro;
    ASSERT_TRUE(kvtest::decodificar(fake.received(), s, erro)) << erro;
    ASSERT_GE(s.linhas(), h);
    std::vector<uint8_t> obtido(s.imagem.begin(), s.imagem.begin() + static_cast<long>(h * 64));
    EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, linhas, 512, h, 0), obtido, 512), "");
    // The printer drained: the job saves now.
    fake.clear();
    EXPECT_EQ(DRX_SalvarTrabalhoImpressaoComoImagem("job.bmp"), 0);
    EXPECT_EQ(kvtest::readFile("job.bmp").size(), 130u + 10 * 64);
    DRX_CancelarTrabalhoImpressao();
    g_fachada.reset();
  }
  Misc::seam::setClock(nullptr);
}
