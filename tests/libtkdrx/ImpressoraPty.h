#pragma once
// A printer object whose port ttyACM0 is a fake printer on a pseudo-terminal.
// The fake is set up before the object opens the port, and what the first
// connection sent (identification, initialisation) is cleared.
#include <functional>
#include <memory>
#include <string>

#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

namespace kvtest {

// The six identification replies of a KV410.
inline void identidadeKV410(FakePrinter& f) {
  f.setIdentity('1', std::string("\x20") + "KV");
  f.setIdentity('2', "\x02T");
  f.setIdentity('3', "\x01V");
  f.setIdentity('A', "_1.0");
  f.setIdentity('B', "_Tarvik");
  f.setIdentity('C', "_KV410");
}

template <class Impressora>
struct ImpressoraPty {
  FakePrinter fake{FakePrinter::Transport::Pty};
  DeviceMap devices;
  std::unique_ptr<Impressora> d;

  explicit ImpressoraPty(const std::function<void(FakePrinter&)>& preparar = identidadeKV410) {
    devices.map("/dev/ttyACM0", fake.ptyPath());
    preparar(fake);
    d.reset(new Impressora("ttyACM0"));
    EXPECT_TRUE(fake.waitDelivered());
    fake.clear();
  }
  // Every byte the printer got since the last call, once nothing more comes.
  Bytes take(size_t atLeast) {
    fake.waitForBytes(atLeast, 3000);
    EXPECT_TRUE(fake.waitDelivered());
    Bytes b = fake.received();
    fake.clear();
    return b;
  }
};

}  // namespace kvtest
