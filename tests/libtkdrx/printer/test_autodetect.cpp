// Opening the model's port by name: the search order around the configured
// port, skipping devices that don't answer, and opening by path. Every name
// the search can try is mapped: to a fake printer, a regular file, or a path
// that does not exist.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>

#include "libtkdrx/uart/DeviceMap.h"
#include "printer/KV410.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/TestDir.h"
#include "support/Wait.h"

using kvtest::Bytes;
using kvtest::DeviceMap;
using kvtest::FakePrinter;
using kvtest::hex;
using Tarvik::Printer::KV410;

namespace {

void identity(FakePrinter& f, const std::string& model) {
  f.setIdentity('B', "_Tarvik");
  f.setIdentity('C', "_" + model);
}

size_t count(const Bytes& hay, const Bytes& needle) {
  size_t n = 0;
  for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
    if (std::equal(needle.begin(), needle.end(), hay.begin() + i)) ++n;
  return n;
}

int64_t realMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The documented order: the configured port, ttyACM0-18, /dev/usb/lp0-18,
// ttyS0-18, /dev/usb0-18, tty0-18, the configured port again; each series
// that finds nothing opens its first device once more.
TEST(Autodetect, SearchOrderWithNoPrinter) {
  DeviceMap devices;
  KV410 d("ttyS3");
  std::vector<std::string> want;
  auto series = [&](const std::string& prefix, int first, int count) {
    want.push_back(prefix + std::to_string(first));
    for (int i = 0, n = 1; n < count; ++i, ++n)
      if (i != first) want.push_back(prefix + std::to_string(i));
    want.push_back(prefix + std::to_string(first));
  };
  series("/dev/ttyS", 3, 1);
  series("/dev/ttyACM", 0, 20);
  series("/dev/usb/lp", 0, 20);
  series("/dev/ttyS", 0, 20);
  series("/dev/usb", 0, 20);
  series("/dev/tty", 0, 20);
  series("/dev/ttyS", 3, 1);
  EXPECT_EQ(want, devices.asked());
  EXPECT_EQ(1u + 19u * 5u + 1u + 7u, want.size());  // 97 probes and 7 reopenings
  EXPECT_EQ(2051, d.obterCodigoPorta());
  EXPECT_EQ("ttyS3", d.obterNomePorta());
  EXPECT_FALSE(d.porta->isOpen());
  EXPECT_EQ("", d.nomeModelo);
}

TEST(Autodetect, ConfiguredPortBelowTheDeviceCodesFailsItsTwoTries) {
  DeviceMap devices;
  KV410 d("COM3");
  const auto asked = devices.asked();
  ASSERT_EQ(5u * 20u, asked.size());  // the five series only: code 3 has no device
  EXPECT_EQ("/dev/ttyACM0", asked.front());
  EXPECT_EQ("/dev/tty0", asked.back());
  EXPECT_EQ(3, d.obterCodigoPorta());
  EXPECT_EQ("COM3", d.obterNomePorta());
}

TEST(Autodetect, SilentConfiguredPortIsLeftOpenAtTheEnd) {
  FakePrinter silent(FakePrinter::Transport::Pty);
  silent.setSilent(true);
  DeviceMap devices;
  devices.map("/dev/ttyACM5", silent.ptyPath(), [&] { silent.deliverInTransit(); });
  kvtest::VirtualClock clock;
  KV410 d("ttyACM5");
  EXPECT_TRUE(d.porta->isOpen());
  EXPECT_EQ("/dev/ttyACM5", d.porta->caminho);
  EXPECT_EQ(2565, d.obterCodigoPorta());
  // Probed alone (then opened once more as its series ended), within
  // ttyACM0-18, and alone again (opened once more).
  const auto asked = devices.asked();
  EXPECT_EQ(5, std::count(asked.begin(), asked.end(), "/dev/ttyACM5"));
  EXPECT_EQ(1u + 19u * 5u + 1u + 7u, asked.size());
  // Each of the three probes asks the six identifications, GS I 1 first and
  // GS I C last.
  EXPECT_TRUE(kvtest::waitUntil([&] { return count(silent.received(), hex("1D 49 43")) >= 3; }, 5000));
  EXPECT_EQ(3u, count(silent.received(), hex("1D 49 31")));
  EXPECT_EQ(3u, count(silent.received(), hex("1D 49 43")));
  // Then still usable: bytes reach it.
  silent.clear();
  d.inicializarImpressora();
  EXPECT_TRUE(silent.waitForBytes(2, 2000));
  EXPECT_BYTES(hex("1B 40"), silent.received());
}

TEST(Autodetect, FindsThePrinterThatAnswersSkippingSilentOnes) {
  FakePrinter silentA(FakePrinter::Transport::Pty), silentB(FakePrinter::Transport::Pty),
      printer(FakePrinter::Transport::Pty);
  silentA.setSilent(true);
  silentB.setSilent(true);
  identity(printer, "KV410");
  DeviceMap devices;
  devices.map("/dev/ttyACM5", silentA.ptyPath(), [&] { silentA.deliverInTransit(); });
  devices.map("/dev/ttyACM0", silentB.ptyPath(), [&] { silentB.deliverInTransit(); });
  devices.map("/dev/usb/lp2", printer.ptyPath());
  const int64_t start = realMs();
  KV410 d("ttyACM5");
  const int64_t took = realMs() - start;
  EXPECT_EQ("KV410", d.nomeModelo);
  EXPECT_EQ(3074, d.obterCodigoPorta());
  EXPECT_EQ("lp2", d.obterNomePorta());
  EXPECT_TRUE(d.porta->isOpen());
  EXPECT_EQ("/dev/usb/lp2", devices.asked().back());  // the search stopped there
  // Three silent probes of a few hundred ms each; a generous bound against a hang.
  EXPECT_LT(took, 20000);
  // Each probe ends with GS I C.
  EXPECT_TRUE(kvtest::waitUntil([&] { return count(silentA.received(), hex("1D 49 43")) >= 2; }, 5000));
  EXPECT_TRUE(kvtest::waitUntil([&] { return count(silentB.received(), hex("1D 49 43")) >= 1; }, 5000));
  EXPECT_EQ(2u, count(silentA.received(), hex("1D 49 31")));
  EXPECT_EQ(1u, count(silentB.received(), hex("1D 49 31")));
}

TEST(Autodetect, ByPathReportsThatPath) {
  FakePrinter usb(FakePrinter::Transport::Pty), acm(FakePrinter::Transport::Pty);
  identity(usb, "USB");
  identity(acm, "ACM");
  {
    DeviceMap devices;
    devices.map("/dev/ttyUSB0", usb.ptyPath());
    KV410 d("/dev/ttyUSB0");
    EXPECT_EQ("USB", d.nomeModelo);
    EXPECT_EQ("/dev/ttyUSB0", d.obterNomePorta());
    EXPECT_EQ(0, d.obterCodigoPorta());  // ttyUSB has no code
    EXPECT_EQ(std::vector<std::string>{"/dev/ttyUSB0"}, devices.asked());
  }
  {
    DeviceMap devices;
    devices.map("/dev/ttyACM3", acm.ptyPath());
    KV410 d("/dev/ttyACM3");
    EXPECT_EQ("ACM", d.nomeModelo);
    EXPECT_EQ("/dev/ttyACM3", d.obterNomePorta());
    EXPECT_EQ(2563, d.obterCodigoPorta());
    // Opening by path again, with no printer there: false, nothing else tried.
    devices.clearAsked();
    EXPECT_FALSE(d.abrirPorta("/dev/ttyUSB7"));
    EXPECT_EQ(std::vector<std::string>{"/dev/ttyUSB7"}, devices.asked());
  }
}

TEST(Autodetect, SilentDeviceByPathStaysOpen) {
  FakePrinter silent(FakePrinter::Transport::Pty);
  silent.setSilent(true);
  DeviceMap devices;
  devices.map("/dev/ttyUSB1", silent.ptyPath());
  kvtest::VirtualClock clock;
  KV410 d("/dev/ttyUSB1");
  EXPECT_TRUE(d.porta->isOpen());
  EXPECT_EQ("/dev/ttyUSB1", d.obterNomePorta());
  EXPECT_EQ(1u, devices.asked().size());
}

// A USB printer-class node takes writes but is no terminal and, here, never
// answers: the search passes it by and comes back to it at the end.
TEST(Autodetect, PrinterClassNodeStandIn) {
  DeviceMap devices;
  const std::string file = kvtest::testDir() + "/lp0";
  kvtest::writeFile(file, "");
  devices.map("/dev/usb/lp0", file);
  kvtest::VirtualClock clock;
  KV410 d("lp0");
  EXPECT_EQ("lp0", d.obterNomePorta());
  ASSERT_TRUE(d.porta->isOpen());
  EXPECT_EQ("/dev/usb/lp0", d.porta->caminho);
  d.inicializarImpressora();
  d.porta->close();
  // Each open starts the file afresh at offset 0 (a device has no offset):
  // the last opening's ESC @ comes first, over the first query's GS I.
  const Bytes written = kvtest::readFile(file);
  ASSERT_GE(written.size(), 18u);
  EXPECT_BYTES(hex("1B 40 31 1D 49 32 1D 49 33 1D 49 41 1D 49"), Bytes(written.begin(), written.begin() + 14));
  const auto asked = devices.asked();
  // Opened alone, in lp0-18 and alone again, each followed by a reopening.
  EXPECT_EQ(6, std::count(asked.begin(), asked.end(), "/dev/usb/lp0"));
  EXPECT_EQ("", d.nomeModelo);
}

}  // namespace
