// The USB printer-class transport on stand-ins for "/dev/usb/lp0".."lp10":
// pseudo-terminals for printers that answer, regular files for write-only
// devices. The search, the port kept, write pacing and the budgets.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../Serial/DeviceRig.h"
#include "Communication/Abstract_Printer.h"
#include "Communication/PrinterUsb.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"

using namespace kvtest;

namespace {

const Bytes kProbe = hex("1B 40 1D 49 01");  // ESC @, GS I 1
const Bytes kQuery67 = hex("1B 40 1D 49 43");
const Bytes kKv410SetUp = hex("10 05 02");         // DLE ENQ 2
const Bytes kDrawerPulse = hex("1B 70 00 96 FF");  // ESC p 0 150 255

std::string lp(int n) { return "/dev/usb/lp" + std::to_string(n); }

// All eleven names, lp0 to lp10 inclusive, in the order the search is expected to try them.
std::vector<std::string> usbList() {
  std::vector<std::string> v;
  for (int n = 0; n <= 10; ++n) v.push_back(lp(n));
  return v;
}

// Runs the search through the exported functions, with a new rig for each test, so the names asked
// for and the pauses start empty.
class UsbEntry : public ::testing::Test {
 protected:
  DeviceRig rig;
};

TEST_F(UsbEntry, SearchFindsThePrinterOnLp3AndFindsItThereAgain) {
  writeIni("USB", "/dev/usb/lp9");  // which does not open
  const std::string lp0 = rig.fileAt(lp(0));
  const std::string lp1 = rig.fileAt(lp(1));
  FakePrinter& printer = rig.printerAt(lp(3));
  answerAsKv410(printer);
  // Counted once the rig's own devices exist, so an equal count later means the search closed
  // every descriptor it opened, on the failed devices too.
  const int fds = openDescriptors();

  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  // The configured name comes first, then the list from its start, ending at the first device that
  // answers: lp4 and later are not touched. lp9 and lp2 have nothing behind them, which leaves
  // lp0, lp1 and lp3 to be probed.
  EXPECT_EQ((std::vector<std::string>{lp(9), lp(0), lp(1), lp(2), lp(3)}), rig.asked);
  EXPECT_EQ(3, cfg().PORTA);
  EXPECT_EQ(7, cfg().VELOCIDADE);
  EXPECT_EQ("/dev/usb/lp3", iniValue("KV410.PORTA"));
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(0, Type_Printer::GetInstance()->getType());
  // The write-only devices took the probe, gave no answer and were left.
  EXPECT_BYTES(kProbe, readFile(lp0));
  EXPECT_BYTES(kProbe, readFile(lp1));
  const Bytes search = concat({kProbe, kQuery67, kKv410SetUp});
  ASSERT_TRUE(printer.waitForBytes(search.size(), 2000));
  ASSERT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(search, printer.received());
  // One 200 ms pause for each of the three probes, and one more in the exchange with the printer
  // that answered.
  EXPECT_EQ((std::vector<unsigned long>{200, 200, 200, 200}), rig.pauses);
  EXPECT_EQ(fds, openDescriptors());
  const std::string log = logText();
  EXPECT_EQ(3u, occurrences(log, "PrinterUsb::check_comunication(): sendStatusKV410!")) << log;
  EXPECT_EQ(1u, occurrences(log, "PrinterSerial::open_portserial():open port success.")) << log;

  // It prints, and the next call opens lp3 without asking anyone.
  printer.clear();
  // Emptied so that the list checked below holds only what the drawer call opens.
  rig.asked.clear();
  ASSERT_EQ(1, KV410_iAcionarGaveta());
  ASSERT_TRUE(printer.waitForBytes(kDrawerPulse.size(), 2000));
  ASSERT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(kDrawerPulse, printer.received());
  EXPECT_EQ((std::vector<std::string>{lp(3)}), rig.asked);
  // Still a single probe in lp0's file: a second search would have appended another.
  EXPECT_BYTES(kProbe, readFile(lp0));
  EXPECT_EQ(1u, occurrences(logText(), "PrinterUsb::startCommunication():Abrir a porta."));
  EXPECT_EQ(fds, openDescriptors());

  // And so does the next process: the file names lp3 in the USB table.
  MasterController::getInstance()->cfg.PORTA = 0;
  // PORTA was set to 0 just before, so the 3 can only come from reading the saved name back.
  MasterController::getInstance()->lerArquivoINI();
  EXPECT_EQ(3, cfg().PORTA);
}

// The last entry, and the only one with two digits: a name lookup that settled for the prefix
// "/dev/usb/lp1" would give index 1 after the reload instead of 10.
TEST_F(UsbEntry, PrinterFoundOnLp10) {
  writeIni("USB", "/dev/usb/lp9");
  answerAsKv410(rig.printerAt(lp(10)));
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(10, cfg().PORTA);
  EXPECT_EQ("/dev/usb/lp10", iniValue("KV410.PORTA"));
  MasterController::getInstance()->lerArquivoINI();
  EXPECT_EQ(10, cfg().PORTA);
}

TEST_F(UsbEntry, PortFoundByALaterSearchIsSavedAndOpenedNext) {
  writeIni("USB", "/dev/usb/lp3");
  answerAsKv410(rig.printerAt(lp(3)));
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  // Plugged into another socket: this process searches once and keeps it.
  rig.unplug(lp(3));
  answerAsKv410(rig.printerAt(lp(6)));
  // The first search's opens are dropped here, but the port it found stays in the configuration,
  // so the second search starts from lp3, now gone, and has to move on to lp6.
  rig.asked.clear();
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(6, cfg().PORTA);
  EXPECT_EQ("/dev/usb/lp6", iniValue("KV410.PORTA"));
  MasterController::getInstance()->lerArquivoINI();
  EXPECT_EQ(6, cfg().PORTA);
  rig.asked.clear();
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  // The third call stops at the saved port; a list with more names would mean that the port found
  // later had not been kept.
  EXPECT_EQ((std::vector<std::string>{lp(6)}), rig.asked);
}

TEST_F(UsbEntry, SearchOverDevicesThatNeverAnswerFailsInBoundedTime) {
  writeIni("USB", "/dev/usb/lp5");
  // lp5, the configured port, gets no device at all. The even numbers become six silent terminals
  // and the odd ones four plain files, so ten devices open and none answers.
  std::vector<FakePrinter*> silent;
  std::vector<std::string> files;
  for (int n = 0; n <= 10; ++n) {
    if (n == 5) continue;
    if (n % 2) {
      files.push_back(rig.fileAt(lp(n)));
    } else {
      silent.push_back(&rig.printerAt(lp(n)));
      silent.back()->setSilent(true);
    }
  }
  const int fds = openDescriptors();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

  // lp5 is expected twice, first as the configured port and again in its place in the list, since
  // the search does not skip a name that has already failed: twelve opens in all.
  std::vector<std::string> expected{lp(5)};
  for (const std::string& name : usbList()) expected.push_back(name);
  EXPECT_EQ(expected, rig.asked);
  for (FakePrinter* p : silent) {
    ASSERT_TRUE(p->waitForBytes(kProbe.size(), 2000));
    ASSERT_TRUE(p->waitDelivered());
    EXPECT_BYTES(kProbe, p->received());
  }
  for (const std::string& f : files) EXPECT_BYTES(kProbe, readFile(f)) << f;
  EXPECT_EQ(10u, rig.pauseCount(200));
  // Together with the line above, this rules out a pause of any other length: ten probes, ten
  // pauses.
  EXPECT_EQ(rig.pauses.size(), rig.pauseCount(200));
  EXPECT_EQ(fds, openDescriptors());
  // A search that fails leaves the saved port as it was.
  EXPECT_EQ("/dev/usb/lp5", iniValue("KV410.PORTA"));
  const std::string log = logText();
  EXPECT_EQ(1u, occurrences(log, "PrinterUSB::open_portserial():open port fail.")) << log;
  EXPECT_EQ(1u, occurrences(log, "PrinterController::Connect() FALHA NA COMUNICACAO USB")) << log;
}

// The configured device is opened without asking the printer; another
// index goes straight to the search.
struct ConfiguredCase {
  // Index into the device list; it may lie outside it, and then opens is false.
  int porta;
  bool opens;
};
// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the same
// namespace as the struct.
void PrintTo(const ConfiguredCase& c, std::ostream* os) { *os << "PORTA " << c.porta; }

class UsbConfigured : public ::testing::TestWithParam<ConfiguredCase> {
 protected:
  DeviceRig rig;
};

TEST_P(UsbConfigured, OpensItsEntryOrSearches) {
  const ConfiguredCase c = GetParam();
  cfg().LOG = '1';
  cfg().PORTA = c.porta;
  // Starts at 0 so that the 7 seen after a successful open, or the 0 left after a failed search,
  // is the work of startCommunication.
  cfg().VELOCIDADE = 0;
  PrinterUsb usb;
  // The device list in its fixed order, and nothing past it.
  for (int i = 0; i < PrinterUsb::PORT_COUNT; ++i) EXPECT_EQ(usbList()[i], usb.portName(i)) << i;
  EXPECT_EQ(nullptr, usb.portName(PrinterUsb::PORT_COUNT));
  EXPECT_EQ(nullptr, usblinux[PrinterUsb::PORT_COUNT]);
  if (c.opens) {
    const std::string file = rig.fileAt(lp(c.porta));
    ASSERT_EQ(1, usb.startCommunication());
    EXPECT_EQ((std::vector<std::string>{lp(c.porta)}), rig.asked);
    // An empty file shows that the configured device was opened without being sent a probe.
    EXPECT_TRUE(readFile(file).empty());
    EXPECT_EQ(7, cfg().VELOCIDADE);
    const int fds = openDescriptors();
    ASSERT_EQ(1, usb.startCommunication());
    // Starting again on an open connection must not leave a second descriptor behind.
    EXPECT_EQ(fds, openDescriptors());
    const std::string log = logText();
    EXPECT_EQ(2u, occurrences(log, "PrinterUsb::startCommunication():Abrir a porta.")) << log;
    // The first start passes the clock's first check, the next within seconds does not.
    EXPECT_EQ(1u, occurrences(log, "PrinterUsb::time_out_status(): PRIMEIRA VERIFICACAO!")) << log;
    EXPECT_EQ(1u, occurrences(log, "PrinterUsb::startCommunication():Passou pelo timeout e verificou ptr inst impressora."));
    EXPECT_EQ(1u, occurrences(log, "PrinterUsb::startCommunication():Nao passou pelo timeout."));
    EXPECT_EQ(1, usb.closeConnection());
  } else {
    EXPECT_EQ(0, usb.startCommunication());
    // Exactly the list, with no extra name in front: an index outside it is never turned into a
    // device name. The rig has no devices in this branch, so the search fails and PORTA keeps its
    // value.
    EXPECT_EQ(usbList(), rig.asked);
    EXPECT_EQ(c.porta, cfg().PORTA);
    EXPECT_EQ(0, cfg().VELOCIDADE);
  }
}

INSTANTIATE_TEST_SUITE_P(Index, UsbConfigured,
                         ::testing::Values(ConfiguredCase{0, true},    // 1. first entry
                                           ConfiguredCase{3, true},    // 2. lp3
                                           ConfiguredCase{10, true},   // 3. lp10, the last
                                           ConfiguredCase{11, false},  // 4. past the list
                                           ConfiguredCase{-1, false}), // 5. negative
                         [](const ::testing::TestParamInfo<ConfiguredCase>& i) {
                           // Test names may not contain a minus sign, so -1 becomes "PortaMinus1".
                           const int p = i.param.porta;
                           return p < 0 ? "PortaMinus" + std::to_string(-p) : "Porta" + std::to_string(p);
                         });

// Writes to a write-only device: the pauses per length, and the bytes.
struct PacingCase {
  // Bytes in one write, with the pauses expected for it in milliseconds and in order. The limits
  // are exclusive: 50 gives none and 51 gives one, 200 gives one and 201 gives two.
  int len;
  std::vector<unsigned long> pauses;
};
void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.len << " bytes"; }

class UsbPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(UsbPacing, PausesByLength) {
  const PacingCase c = GetParam();
  DeviceRig rig;
  const std::string file = rig.fileAt(lp(3));
  cfg().PORTA = 3;
  PrinterUsb usb;
  ASSERT_EQ(1, usb.startCommunication());
  std::string data(static_cast<size_t>(c.len), '\0');
  // Printable bytes from 0x20 to 0x79, repeating every 90, so that a lost or shifted byte shows
  // when the file is compared.
  for (int i = 0; i < c.len; ++i) data[static_cast<size_t>(i)] = static_cast<char>(0x20 + i % 90);
  EXPECT_EQ(c.len, usb.write_Image(data.data(), c.len));
  EXPECT_EQ(c.pauses, rig.pauses);
  usb.closeConnection();
  EXPECT_BYTES(bytes(data), readFile(file));
}

INSTANTIATE_TEST_SUITE_P(Length, UsbPacing,
                         ::testing::Values(PacingCase{0, {}},             // 1. nothing, device untouched
                                           PacingCase{1, {}},             // 2.
                                           PacingCase{50, {}},            // 3. the largest unpaced block
                                           PacingCase{51, {100}},         // 4. 100 ms after the write
                                           PacingCase{200, {100}},        // 5.
                                           PacingCase{201, {100, 200}}),  // 6. and 200 ms more
                         [](const ::testing::TestParamInfo<PacingCase>& i) { return "Len" + std::to_string(i.param.len); });

TEST(UsbWrite, DeviceThatStopsTakingBytesMidwayIsAFailure) {
  DeviceRig rig;
  const std::string file = rig.fileAt(lp(0));
  cfg().PORTA = 0;
  PrinterUsb usb;
  ASSERT_EQ(1, usb.startCommunication());
  // The device takes 1000 bytes and then refuses the rest.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  struct rlimit limit = old;
  // Only the soft limit is lowered, which lets the process raise it again afterwards.
  limit.rlim_cur = 1000;
  // The write that crosses the limit is cut short at 1000 bytes. The next one raises SIGXFSZ,
  // which would end the process if it were not ignored, and fails with EFBIG.
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
  const std::string data(1500, 'z');
  const int r = usb.write_printer(data.data(), 1500);
  // Restored before any check, because the limit applies to every regular file this process
  // writes, not just the device's.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(0, r);
  EXPECT_EQ(1000u, readFile(file).size());  // what went out before stays out
  // The pause belongs to the part that was taken; the failed write adds none, and the closing 200
  // ms is not reached.
  EXPECT_EQ((std::vector<unsigned long>{100}), rig.pauses);
}

class UsbLine : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg().PORTA = 3;
    ASSERT_EQ(1, usb.startCommunication());
  }
  DeviceRig rig;
  // Initialized from rig, so rig must be declared first. The terminal therefore exists by the time
  // SetUp opens lp3.
  FakePrinter& printer = rig.printerAt(lp(3));
  PrinterUsb usb;
};

TEST_F(UsbLine, WriteToAStalledPrinterEndsWhenItsBudgetRunsOut) {
  // Far more than a terminal buffers, so the write cannot finish while the printer is not reading.
  std::string data(256 * 1024, 'x');
  printer.setStalled(true);
  rig.steppingClock(5000);  // the 20 s budget goes in a few looks at the clock
  EXPECT_EQ(0, usb.write_printer(data.data(), static_cast<int>(data.size())));
  printer.setStalled(false);
  // The printer has to read again before this wait, so that what the line had already accepted is
  // counted.
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_LT(printer.received().size(), data.size());
}

TEST_F(UsbLine, WriteToAStalledPrinterGoesOnWhenItReadsAgain) {
  std::string data(256 * 1024, '\0');
  // The i / 241 term keeps the pattern from repeating every 256 bytes: index 0 gives 0 and index
  // 256 gives 1. A lost or doubled block of 256 would otherwise go unseen.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 + i / 241);
  printer.setStalled(true);
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    printer.setStalled(false);
  });
  const int n = usb.write_printer(data.data(), static_cast<int>(data.size()));
  // Joined before the first ASSERT, since returning with the thread still joinable would terminate
  // the process.
  resume.join();
  EXPECT_EQ(static_cast<int>(data.size()), n);
  ASSERT_TRUE(printer.waitForBytes(data.size(), 5000));
  EXPECT_BYTES(bytes(data), printer.received());
  // One 100 ms pause per write that took part of it, then 200 ms.
  ASSERT_GE(rig.pauses.size(), 3u);
  EXPECT_EQ(200u, rig.pauses.back());
  // Every pause but the last is 100 ms; the minimum of three above means the data went out in at
  // least two parts.
  EXPECT_EQ(rig.pauses.size() - 1, rig.pauseCount(100));
}

TEST_F(UsbLine, WriteOnAHungUpLineFails) {
  printer.hangUp();
  EXPECT_EQ(0, usb.write_printer("\x1B\x40", 2));
}

TEST_F(UsbLine, ReadBudgetCoversTheWholeCall) {
  char buf[16] = {0};
  EXPECT_EQ(0, usb.read_printer(buf, 10));  // no answer within 200 ms
  EXPECT_EQ(0, usb.read_printer(buf, 0));
  printer.send(bytes("ABCDEFGH"));
  // All eight bytes must be waiting before the clock starts to step, so that the budget alone
  // decides how many are read.
  ASSERT_TRUE(waitInput(printer, 8));
  // 50 ms pass at every look at the clock: 200 ms leave room for three bytes.
  rig.steppingClock(50);
  EXPECT_EQ(3, usb.read_printer(buf, 8));
  // Reading buf as a string needs a zero after the third byte; the array was zeroed at its
  // declaration.
  EXPECT_EQ("ABC", std::string(buf));
}

}  // namespace
