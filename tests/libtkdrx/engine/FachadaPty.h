#pragma once
// A facade of the second library on a fake printer on a pseudo-terminal, for
// test programs whose entries run on a facade built after the test moved
// into its folder. Included by one source of each such program: it defines
// the facade the entries reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Bandas.h"
#include "api/Fachada.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Symbols.h"

using kvtest::FakePrinter;
using kvtest::Saida;
using TARVIK_DRX::TKDRX;

namespace {
std::unique_ptr<TKDRX> g_fachada;
}

namespace TARVIK_DRX {
TKDRX* fachada() { return g_fachada.get(); }
}  // namespace TARVIK_DRX

namespace {

struct Rig {
  FakePrinter fake{FakePrinter::Transport::Pty};
  kvtest::DeviceMap devices;
  // The bytes colher() decoded last, as they came.
  kvtest::Bytes recebidos;
  // A silent printer is there (its port opens) but never answers.
  Rig(int larguraBobina, bool comImpressora = true, const std::string& extra = "", bool silenciosa = false) {
    if (comImpressora) devices.map("/dev/ttyACM0", fake.ptyPath());
    if (silenciosa) fake.setSilent(true);
    fake.setIdentity('1', std::string("\x20") + "KV");
    fake.setIdentity('A', "_1.0");
    fake.setIdentity('B', "_Tarvik");
    fake.setIdentity('C', "_KV-410");
    for (uint8_t n = 1; n <= 4; ++n) fake.setStatus(n, 0x12);
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=ttyACM0\nLARGURA_BOBINA=" + std::to_string(larguraBobina) +
                                           "\n" + extra);
    g_fachada.reset(new TKDRX("CONVERSOR.ini"));
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      g_fachada->obterDriver().esperarTerminoImpressao(5000);
    }
    EXPECT_TRUE(fake.waitDelivered());
    fake.clear();
  }
  ~Rig() { g_fachada.reset(); }
  Saida colher() {
    EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(30000));
    EXPECT_TRUE(fake.waitDelivered());
    Saida s;
    std::string erro;
    recebidos = fake.received();
    EXPECT_TRUE(kvtest::decodificar(recebidos, s, erro)) << erro;
    fake.clear();
    return s;
  }
};

using kvtest::faixa;
using kvtest::simbolos;

}  // namespace
