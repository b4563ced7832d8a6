// The facade's driver side: the driver on PORTA with the port write-back,
// the status cache, the operation state and the detection block, on the
// facade object and through the loaded library; and a wait on one thread
// while another thread's entry runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>

#include "TKDRX.h"
#include "api/Fachada.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "misc/Seams.h"
#include "support/ByteText.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"

using kvtest::FakePrinter;
using TARVIK_DRX::TKDRX;

namespace {

std::string lerArquivo(const std::string& nome = "CONVERSOR.ini") {
  const kvtest::Bytes b = kvtest::readFile(nome);
  return std::string(b.begin(), b.end());
}

void identidade(FakePrinter& f, const std::string& modelo) {
  f.setIdentity('1', std::string("\x20") + "KV");
  f.setIdentity('A', "_2.13");
  f.setIdentity('B', "_Tarvik");
  f.setIdentity('C', "_" + modelo);
  for (uint8_t n = 1; n <= 4; ++n) f.setStatus(n, 0x12);
}

// A fake printer on a pseudo-terminal that the port layer knows as ttyACM0.
struct Impressora {
  FakePrinter fake{FakePrinter::Transport::Pty};
  kvtest::DeviceMap devices;
  explicit Impressora(const std::string& modelo = "KV-410") {
    devices.map("/dev/ttyACM0", fake.ptyPath());
    identidade(fake, modelo);
  }
};

size_t contar(const kvtest::Bytes& b, const kvtest::Bytes& agulha) {
  size_t n = 0;
  for (size_t i = 0; i + agulha.size() <= b.size(); ++i)
    if (std::equal(agulha.begin(), agulha.end(), b.begin() + static_cast<long>(i))) ++n;
  return n;
}

}  // namespace

TEST(FachadaDriver, PortaIsWrittenBackOnlyWhenTheDriverSettledElsewhere) {
  const struct {
    int no;
    const char* porta;
    bool impressora;
    const char* esperado;  // PORTA in the file afterwards; null: the file is unchanged
  } casos[] = {
      {1, "ttyACM3", true, "ttyACM0"},  // configured port absent, found by autodetection
      {2, "ttyACM0", true, nullptr},    // found where configured
      {3, "", true, nullptr},           // empty PORTA: autodetect, nothing written
      {4, "ttyACM3", false, nullptr},   // no printer anywhere: unchanged
  };
  for (const auto& c : casos) {
    std::unique_ptr<Impressora> p;
    std::unique_ptr<kvtest::DeviceMap> semImpressora;  // every device name absent
    if (c.impressora)
      p.reset(new Impressora);
    else
      semImpressora.reset(new kvtest::DeviceMap);
    kvtest::writeFile("CONVERSOR.ini", std::string("; comment\n[KV410]\nPORTA=") + c.porta + "\nVELOCIDADE=9600\n");
    {
      TKDRX f("CONVERSOR.ini");
      const std::string antes = lerArquivo();
      f.obterDriver();
      const std::string depois = lerArquivo();
      if (!c.esperado) {
        EXPECT_EQ(depois, antes) << "row " << c.no;
      } else {
        EXPECT_NE(depois.find(std::string("   PORTA = ") + c.esperado + "\n"), std::string::npos) << "row " << c.no << depois;
        EXPECT_NE(depois.find("   VELOCIDADE = 9600\n"), std::string::npos) << "row " << c.no << ": other keys kept";
      }
    }
  }
}

TEST(FachadaDriver, OperationStateBitsAndSizes) {
  Impressora p;
  p.fake.setStatus(1, 0x1E);         // drawer sensor (bit 2), offline (bit 3)
  p.fake.setStatus(2, 0x16);         // cover open (bit 2)
  p.fake.setStatus(3, 0x12 | 0x48);  // cutter error (bit 3), recoverable error (bit 6)
  p.fake.setStatus(4, 0x12 | 0x0C);  // paper near end
  TKDRX f("CONVERSOR.ini");
  uint8_t estado[8];
  memset(estado, 0xAA, sizeof estado);
  EXPECT_EQ(f.atualizarEstadoOperacao(estado, 3), 14);
  EXPECT_EQ(estado[0], 0xAA) << "nothing written for a size of 3";
  EXPECT_EQ(f.atualizarEstadoOperacao(nullptr, 8), 14);
  ASSERT_EQ(f.atualizarEstadoOperacao(estado, 8), 0);
  // Byte 0: bit 0 near end, 2 cover, 3 drawer, 5 cutter, 6 offline, 7 recoverable.
  EXPECT_EQ(estado[0], 0x01 | 0x04 | 0x08 | 0x20 | 0x40 | 0x80);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(estado[i], 0) << "byte " << i;
}

TEST(FachadaDriver, DetectionBlock) {
  const struct {
    int no;
    const char* nome;
    int32_t modelo;
  } casos[] = {{1, "KV-410", 2}, {2, "KV-210", 1}, {3, "XP-58", -1}};
  for (const auto& c : casos) {
    Impressora p(c.nome);
    TKDRX f("CONVERSOR.ini");
    InformacoesImpressora info;
    memset(&info, 0x55, sizeof info);
    EXPECT_EQ(f.detectarImpressora(nullptr, sizeof info), 3);
    EXPECT_EQ(f.detectarImpressora(&info, sizeof info - 1), 14);
    EXPECT_EQ(info.modelo, 0x55555555) << "nothing written when the block is short";
    ASSERT_EQ(f.detectarImpressora(&info, sizeof info), 0) << "row " << c.no;
    EXPECT_EQ(info.modelo, c.modelo) << "row " << c.no;
    EXPECT_STREQ(info.nomeModelo, c.nome);
    EXPECT_STREQ(info.versaoFirmware, "2.13");
    EXPECT_STREQ(info.reservado, "");
    EXPECT_STREQ(info.nomePorta, "ttyACM0");
    EXPECT_EQ(info.larguraImpressao, 512);
    EXPECT_EQ(info.resolucao, 180);
    EXPECT_EQ(info.indicadores, 8);
  }
  // No printer: 1, the zeroed block with four empty texts and bit 3 set.
  kvtest::DeviceMap nada;
  TKDRX f("CONVERSOR.ini");
  InformacoesImpressora info;
  memset(&info, 0x55, sizeof info);
  EXPECT_EQ(f.detectarImpressora(&info, sizeof info), 1);
  EXPECT_EQ(info.modelo, 0);
  EXPECT_STREQ(info.nomeModelo, "");
  EXPECT_STREQ(info.versaoFirmware, "");
  EXPECT_STREQ(info.nomePorta, "");
  EXPECT_EQ(info.indicadores, 8);
  EXPECT_EQ(info.estado[0] | info.estado[1] | info.larguraImpressao, 0);
}

TEST(FachadaDriver, StatusCacheAnswersWithin100Ms) {
  // The cache's age is read on a clock of the test's own, which moves only
  // when the test moves it; the printer's silence at the end is waited for on
  // the real clock, so the read's time-out passes.
  std::atomic<bool> relogioReal{false};
  std::atomic<int64_t> agora{1000000};
  Misc::seam::setClock([&]() -> int64_t {
    if (!relogioReal) return agora.load();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000 + agora.load();
  });
  {
    Impressora p;
    relogioReal = true;
    TKDRX f("CONVERSOR.ini");
    f.obterDriver().esperarTerminoImpressao(5000);
    EXPECT_TRUE(p.fake.waitDelivered());
    p.fake.clear();
    relogioReal = false;
    const kvtest::Bytes eot1 = {0x10, 0x04, 0x01};
    Tarvik::Printer::Status s;
    ASSERT_TRUE(f.consultarStatus(s));
    const size_t primeira = contar(p.fake.received(), eot1);
    EXPECT_GE(primeira, 1u) << "the first query reads the printer";
    agora += 50;
    ASSERT_TRUE(f.consultarStatus(s));
    EXPECT_EQ(contar(p.fake.received(), eot1), primeira) << "50 ms later: from the cache";
    agora += 49;
    ASSERT_TRUE(f.consultarStatus(s));
    EXPECT_EQ(contar(p.fake.received(), eot1), primeira) << "99 ms later: still from the cache";
    agora += 2;
    ASSERT_TRUE(f.consultarStatus(s));
    EXPECT_GT(contar(p.fake.received(), eot1), primeira) << "101 ms later: the printer again";
    // A failing read answers false with the last good status and reads again next time.
    p.fake.setSilent(true);
    relogioReal = true;
    agora += 200;
    EXPECT_FALSE(f.consultarStatus(s));
  }
  Misc::seam::setClock(nullptr);
}

TEST(FachadaDriver, AnEntryRunsWhileAnotherThreadWaitsForTheRing) {
  // Once the driver is up the clock stops: the stalled printer's writes then
  // never time out and the wait lasts until the printer reads again, however
  // slow the machine.
  std::atomic<bool> parado{false};
  std::atomic<int64_t> instante{0};
  Misc::seam::setClock([&]() -> int64_t {
    if (parado) return instante.load();
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  });
  {
    Impressora p;
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=/dev/ttyACM0\n");
    TKDRX* f = TARVIK_DRX::fachada();
    ASSERT_NE(f, nullptr);
    Tarvik::Printer::Driver* d;
    {
      std::lock_guard<std::mutex> g(f->mutexAPI);
      d = &f->obterDriver();
      d->esperarTerminoImpressao(5000);
    }
    EXPECT_TRUE(p.fake.waitDelivered());
    instante = Misc::seam::monotonicMs();
    parado = true;
    p.fake.setStalled(true);
    const std::string linhas(64 * 2000, '\x5A');
    {
      std::lock_guard<std::mutex> g(f->mutexAPI);
      d->imprimirImagemGrafica(0, 512, 2000, linhas.data());
    }
    std::atomic<bool> esperando{false}, terminou{false};
    std::thread espera([&] {
      esperando = true;
      DRX_EsperarPeloTerminoImpressao();
      terminou = true;
    });
    ASSERT_TRUE(kvtest::waitUntil([&] { return esperando.load(); }, 2000));
    // An entry that takes the API lock answers while the wait goes on: the
    // wait holds no facade lock.
    std::atomic<bool> respondeu{false};
    std::thread entrada([&] {
      DRX_NotificarEventos(nullptr);
      respondeu = true;
    });
    const bool aTempo = kvtest::waitUntil([&] { return respondeu.load(); }, 5000);
    EXPECT_TRUE(aTempo) << "the entry waited for the ring";
    EXPECT_FALSE(terminou) << "the printer is still stalled";
    p.fake.setStalled(false);
    parado = false;
    entrada.join();
    espera.join();
    EXPECT_TRUE(terminou);
  }
  Misc::seam::setClock(nullptr);
}

// The entries on the loaded library, PORTA naming the pseudo-terminal's path.
TEST(FachadaDriver, EntriesOnTheLoadedLibrary) {
  FakePrinter fake(FakePrinter::Transport::Pty);
  identidade(fake, "KV-410");
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=" + fake.ptyPath() + "\n");
  const char* dir = std::getenv("KV_TEST_LIBDIR");
  void* h = dlopen((std::string(dir ? dir : ".") + "/libTKDRX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(h) << dlerror();
  auto detectar = reinterpret_cast<int (*)(InformacoesImpressora*, unsigned)>(dlsym(h, "DRX_DetectarImpressora"));
  auto estado = reinterpret_cast<int (*)(uint8_t*, unsigned)>(dlsym(h, "DRX_AtualizarEstadoOperacao"));
  auto notificar = reinterpret_cast<void (*)(DRX_CallbackEventos)>(dlsym(h, "DRX_NotificarEventos"));
  auto esperar = reinterpret_cast<void (*)()>(dlsym(h, "DRX_EsperarPeloTerminoImpressao"));
  ASSERT_TRUE(detectar && estado && notificar && esperar);
  InformacoesImpressora info;
  EXPECT_EQ(detectar(&info, 39 + (sizeof info - 40)), 14);
  ASSERT_EQ(detectar(&info, sizeof info), 0);
  EXPECT_EQ(info.modelo, 2);
  EXPECT_EQ(std::string(info.nomePorta), fake.ptyPath());
  uint8_t e[4] = {1, 1, 1, 1};
  EXPECT_EQ(estado(e, 4), 0);
  EXPECT_EQ(e[0] | e[1] | e[2] | e[3], 0);
  notificar(nullptr);
  esperar();
  dlclose(h);
}
