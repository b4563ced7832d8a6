// The serial transport on pseudo-terminals standing for the fixed device
// names: the search and its order, the identification on the way, the line
// settings, the found port kept, and the read and write budgets.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <termios.h>
#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Communication/PrinterSerial.h"
#include "DeviceRig.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"

using namespace kvtest;

namespace {

const Bytes kProbe = hex("1B 40 1D 49 01");  // ESC @, GS I 1
const Bytes kQuery67 = hex("1B 40 1D 49 43");
const Bytes kKv410SetUp = hex("10 05 02");          // DLE ENQ 2
const Bytes kDrawerPulse = hex("1B 70 00 96 FF");   // ESC p 0 150 255

// The list in the order the search walks it: ACMn, Sn, USBn for n = 0..10.
std::vector<std::string> serialList() {
  std::vector<std::string> v;
  for (int n = 0; n <= 10; ++n)
    for (const char* kind : {"/dev/ttyACM", "/dev/ttyS", "/dev/ttyUSB"}) v.push_back(kind + std::to_string(n));
  return v;
}

// A line left in a cooked, slow state, so the transport's settings show.
void makeCooked(int fd) {
  struct termios t;
  ASSERT_EQ(0, tcgetattr(fd, &t));
  t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  t.c_iflag |= ICRNL | IXON | ISTRIP;
  t.c_oflag |= OPOST;
  t.c_cflag |= PARENB | CSTOPB;
  t.c_cflag &= ~CLOCAL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 5;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  ASSERT_EQ(0, tcsetattr(fd, TCSANOW, &t));
}

void expectRaw115200(int fd) {
  struct termios t;
  ASSERT_EQ(0, tcgetattr(fd, &t));
  EXPECT_EQ(static_cast<speed_t>(B115200), cfgetispeed(&t));
  EXPECT_EQ(static_cast<speed_t>(B115200), cfgetospeed(&t));
  EXPECT_EQ(0u, t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_EQ(0u, t.c_iflag & (ICRNL | IXON | ISTRIP));
  EXPECT_EQ(0u, t.c_oflag & OPOST);
  EXPECT_EQ(static_cast<tcflag_t>(CS8), t.c_cflag & CSIZE);
  EXPECT_EQ(0u, t.c_cflag & (PARENB | CSTOPB));
  EXPECT_NE(0u, t.c_cflag & CLOCAL);
  EXPECT_NE(0u, t.c_cflag & CREAD);
  EXPECT_EQ(0, t.c_cc[VMIN]);
  EXPECT_EQ(0, t.c_cc[VTIME]);
}

class SerialEntry : public ::testing::Test {
 protected:
  DeviceRig rig;
};

TEST_F(SerialEntry, SearchFindsThePrinterOnTtyUSB0IdentifiesItAndPrints) {
  writeIni("SERIAL", "/dev/ttyACM1", "9600");  // index 3, which does not open
  FakePrinter& silent = rig.printerAt("/dev/ttyACM0");
  silent.setSilent(true);
  const std::string notATty = rig.fileAt("/dev/ttyS0");
  FakePrinter& printer = rig.printerAt("/dev/ttyUSB0");
  answerAsKv410(printer);
  makeCooked(printer.ptySlaveFd());
  const int fds = openDescriptors();

  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  // The configured device first, then the list from its top until one answers.
  EXPECT_EQ((std::vector<std::string>{"/dev/ttyACM1", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}), rig.asked);
  EXPECT_EQ(2, cfg().PORTA);
  EXPECT_EQ(7, cfg().VELOCIDADE);
  EXPECT_EQ("/dev/ttyUSB0", iniValue("KV410.PORTA"));
  EXPECT_EQ("115200", iniValue("KV410.VELOCIDADE"));
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(0, Type_Printer::GetInstance()->getType());
  expectRaw115200(printer.ptySlaveFd());

  const Bytes search = concat({kProbe, kQuery67, kKv410SetUp});
  ASSERT_TRUE(printer.waitForBytes(search.size(), 2000));
  ASSERT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(search, printer.received());
  EXPECT_BYTES(kProbe, silent.received());  // asked once, then closed
  EXPECT_TRUE(readFile(notATty).empty());   // not a terminal: closed unwritten
  // One 200 ms pause after each query: the silent probe, the probe, GS I 67.
  EXPECT_EQ((std::vector<unsigned long>{200, 200, 200}), rig.pauses);
  EXPECT_EQ(fds, openDescriptors());

  const std::string log = logText();
  EXPECT_EQ(1u, occurrences(log, "PrinterSerial::open_port-linux(): [/dev/ttyACM1, 4098] NAO ABERTA.")) << log;
  EXPECT_EQ(1u, occurrences(log, "PrinterSerial::open_port-linux: Erro em tcgetattr().")) << log;
  EXPECT_EQ(1u, occurrences(log, "PrinterSerial::open_portserial():open port success.")) << log;

  // It prints, on the device found, which the next call opens at once.
  printer.clear();
  rig.asked.clear();
  ASSERT_EQ(1, KV410_iAcionarGaveta());
  ASSERT_TRUE(printer.waitForBytes(kDrawerPulse.size(), 2000));
  ASSERT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(kDrawerPulse, printer.received());
  EXPECT_EQ((std::vector<std::string>{"/dev/ttyUSB0"}), rig.asked);
  EXPECT_BYTES(kProbe, silent.received());
  EXPECT_EQ(1u, occurrences(logText(), "PrinterSerial::startCommunication():Abrir a porta."));
  EXPECT_EQ(fds, openDescriptors());
}

TEST_F(SerialEntry, DefaultInstallPrintsTextToAPrinterFoundByTheSearch) {
  // No "CONVERSOR.ini": the template's serial method and /dev/ttyACM0.
  FakePrinter& printer = rig.printerAt("/dev/ttyUSB0");
  answerAsKv410(printer);
  char texto[] = "Ola mundo\n";
  ASSERT_EQ(1, KV410_iImprimirTexto(texto));
  EXPECT_TRUE(waitUntil([&] { return BytesContain(printer.received(), bytes("Ola mundo")); }));
  EXPECT_EQ(1, KV410_Consulta_UltimaImpressao());  // confirmed as printed
  EXPECT_EQ("/dev/ttyUSB0", iniValue("KV410.PORTA"));
  EXPECT_EQ(2, cfg().PORTA);
}

TEST_F(SerialEntry, PortFoundByALaterSearchIsSavedAndOpenedNext) {
  writeIni("SERIAL", "/dev/ttyUSB0");
  answerAsKv410(rig.printerAt("/dev/ttyUSB0"));
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ("/dev/ttyUSB0", iniValue("KV410.PORTA"));

  // Moved to the next adapter: this process searches once and keeps it.
  rig.unplug("/dev/ttyUSB0");
  FakePrinter& moved = rig.printerAt("/dev/ttyUSB1");
  answerAsKv410(moved);
  rig.asked.clear();
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(5, cfg().PORTA);
  EXPECT_EQ("/dev/ttyUSB1", iniValue("KV410.PORTA"));
  const std::vector<std::string> list = serialList();
  std::vector<std::string> expected{"/dev/ttyUSB0"};
  expected.insert(expected.end(), list.begin(), list.begin() + 6);
  EXPECT_EQ(expected, rig.asked);

  // The configuration reloaded (as a setter entry does) still names it.
  MasterController::getInstance()->lerArquivoINI();
  EXPECT_EQ(5, cfg().PORTA);
  rig.asked.clear();
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ((std::vector<std::string>{"/dev/ttyUSB1"}), rig.asked);
}

TEST_F(SerialEntry, SearchOverDevicesThatNeverAnswerFailsInBoundedTime) {
  writeIni("SERIAL", "/dev/ttyS10");  // index 31, which does not open
  std::vector<FakePrinter*> silent;
  for (const std::string& name : serialList()) {
    if (name == "/dev/ttyS10") continue;
    FakePrinter& p = rig.printerAt(name);
    p.setSilent(true);
    silent.push_back(&p);
  }
  const int fds = openDescriptors();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  const auto took = std::chrono::steady_clock::now() - start;
  // 32 devices, each one probe and its 100 ms read budget.
  EXPECT_LT(took, std::chrono::seconds(30));

  std::vector<std::string> expected{"/dev/ttyS10"};
  for (const std::string& name : serialList()) expected.push_back(name);
  EXPECT_EQ(expected, rig.asked);
  for (FakePrinter* p : silent) {
    ASSERT_TRUE(p->waitForBytes(kProbe.size(), 2000));
    ASSERT_TRUE(p->waitDelivered());
    EXPECT_BYTES(kProbe, p->received());
  }
  EXPECT_EQ(32u, rig.pauseCount(200));
  EXPECT_EQ(rig.pauses.size(), rig.pauseCount(200));
  EXPECT_EQ(fds, openDescriptors());
  EXPECT_EQ(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ("/dev/ttyS10", iniValue("KV410.PORTA"));
  const std::string log = logText();
  EXPECT_EQ(1u, occurrences(log, "PrinterSerial::open_portserial():open port fail.")) << log;
  EXPECT_EQ(1u, occurrences(log, "PrinterController::Connect() FALHA NA COMUNICACAO SERIAL")) << log;
}

// The configured device is opened without asking the printer, always at
// 115200 baud; an index outside the list goes straight to the search.
struct ConfiguredCase {
  int porta;
  const char* opens;  // null: the search
};
void PrintTo(const ConfiguredCase& c, std::ostream* os) { *os << "PORTA " << c.porta; }

class SerialConfigured : public ::testing::TestWithParam<ConfiguredCase> {
 protected:
  DeviceRig rig;
};

TEST_P(SerialConfigured, OpensItsEntryOrSearches) {
  const ConfiguredCase c = GetParam();
  cfg().LOG = '1';
  cfg().PORTA = c.porta;
  cfg().VELOCIDADE = 3;  // "9600" never chooses the speed
  PrinterSerial serial;
  // The device list in its fixed order, and nothing past it.
  for (int i = 0; i < PrinterSerial::PORT_COUNT; ++i) EXPECT_EQ(serialList()[i], serial.portName(i)) << i;
  EXPECT_EQ(nullptr, serial.portName(PrinterSerial::PORT_COUNT));
  if (c.opens) {
    FakePrinter& p = rig.printerAt(c.opens);
    makeCooked(p.ptySlaveFd());
    ASSERT_EQ(1, serial.startCommunication());
    EXPECT_EQ((std::vector<std::string>{c.opens}), rig.asked);
    EXPECT_EQ(7, cfg().VELOCIDADE);
    EXPECT_EQ(c.porta, cfg().PORTA);
    expectRaw115200(p.ptySlaveFd());
    EXPECT_TRUE(p.waitDelivered());
    EXPECT_TRUE(p.received().empty());
    // A second start closes the first descriptor before opening again.
    const int fds = openDescriptors();
    ASSERT_EQ(1, serial.startCommunication());
    EXPECT_EQ(fds, openDescriptors());
    EXPECT_EQ(1, serial.closeConnection());
  } else {
    EXPECT_EQ(0, serial.startCommunication());
    EXPECT_EQ(serialList(), rig.asked);
    EXPECT_EQ(c.porta, cfg().PORTA);
    EXPECT_EQ(3, cfg().VELOCIDADE);
    EXPECT_EQ(1u, occurrences(logText(), "PrinterSerial::open_portserial():open port fail."));
  }
}

INSTANTIATE_TEST_SUITE_P(Index, SerialConfigured,
                         ::testing::Values(ConfiguredCase{0, "/dev/ttyACM0"},    // 1. first entry
                                           ConfiguredCase{1, "/dev/ttyS0"},      // 2. 3n + 1, n = 0
                                           ConfiguredCase{2, "/dev/ttyUSB0"},    // 3. 3n + 2, n = 0
                                           ConfiguredCase{32, "/dev/ttyUSB10"},  // 4. last entry
                                           ConfiguredCase{33, nullptr},          // 5. past the list
                                           ConfiguredCase{-1, nullptr}),         // 6. negative
                         [](const ::testing::TestParamInfo<ConfiguredCase>& i) {
                           const int p = i.param.porta;
                           return p < 0 ? "PortaMinus" + std::to_string(-p) : "Porta" + std::to_string(p);
                         });

// Reads and writes on one open line.
class SerialLine : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg().PORTA = 2;
    ASSERT_EQ(1, serial.startCommunication());
  }
  DeviceRig rig;
  FakePrinter& printer = rig.printerAt("/dev/ttyUSB0");
  PrinterSerial serial;
};

TEST_F(SerialLine, ReadTakesWhatCameWithinItsBudget) {
  char buf[16];
  // Nothing, or no room: 0.
  EXPECT_EQ(0, serial.read_printer(buf, 10));
  EXPECT_EQ(0, serial.read_printer(buf, 0));
  // One byte of ten asked for: the budget ends the call with 1.
  printer.send(hex("41"));
  ASSERT_TRUE(waitInput(printer, 1));
  EXPECT_EQ(1, serial.read_printer(buf, 10));
  EXPECT_EQ('A', buf[0]);
}

TEST_F(SerialLine, ReadBudgetCoversTheWholeCall) {
  printer.send(bytes("ABCDEFGH"));
  ASSERT_TRUE(waitInput(printer, 8));
  // 40 ms pass at every look at the clock: 100 ms leave room for two bytes.
  rig.steppingClock(40);
  char buf[16] = {0};
  EXPECT_EQ(2, serial.read_printer(buf, 8));
  EXPECT_EQ("AB", std::string(buf));
  // The size bounds it too.
  EXPECT_EQ(1, serial.read_printer(buf, 1));
  EXPECT_EQ('C', buf[0]);
}

TEST_F(SerialLine, WriteLeftShortByAFullLineFinishesTheRest) {
  // More than the line buffers take while the printer is not reading.
  std::string data(256 * 1024, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  printer.setStalled(true);
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    printer.setStalled(false);
  });
  const int n = serial.write_printer(data.data(), static_cast<int>(data.size()));
  resume.join();
  EXPECT_EQ(static_cast<int>(data.size()), n);
  ASSERT_TRUE(printer.waitForBytes(data.size(), 5000));
  EXPECT_BYTES(bytes(data), printer.received());
}

TEST_F(SerialLine, WriteWhoseRestIsNeverTakenFails) {
  std::string data(256 * 1024, 'x');
  printer.setStalled(true);
  rig.steppingClock(5000);  // the budget for the rest runs out at once
  EXPECT_LT(serial.write_printer(data.data(), static_cast<int>(data.size())), 1);
  printer.setStalled(false);
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_LT(printer.received().size(), data.size());
}

TEST_F(SerialLine, WriteOnAHungUpLineFails) {
  printer.hangUp();
  EXPECT_LT(serial.write_printer("\x1B\x40", 2), 1);
  char buf[4];
  EXPECT_EQ(0, serial.read_printer(buf, 4));
}

TEST_F(SerialLine, WritesOfOneGoAndNothing) {
  EXPECT_EQ(5, serial.write_printer("\x1B\x70\x00\x96\xFF", 5));
  EXPECT_EQ(3, serial.write_Image("\x10\x05\x02", 3));
  EXPECT_EQ(0, serial.write_printer("", 0));
  ASSERT_TRUE(printer.waitForBytes(8, 2000));
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(hex("1B 70 00 96 FF 10 05 02"), printer.received());
  EXPECT_EQ(1, serial.closeConnection());
  EXPECT_LT(serial.write_printer("\x1B\x40", 2), 1);
}

// The re-check clock at each start: what it logs for the time since the last.
struct ClockCase {
  const char* at;      // local time of the start, HH:MM:SS
  const char* line;    // what it logs; null: nothing
};

TEST(SerialClock, LogsTheTimeSinceTheLastStart) {
  setenv("TZ", "UTC", 1);
  tzset();
  DeviceRig rig;
  rig.printerAt("/dev/ttyACM0");
  cfg().LOG = '1';
  cfg().PORTA = 0;
  const ClockCase cases[] = {
      {"12:00:10", "PrinterSerial::time_out_status(): PRIMEIRA VERIFICACAO!"},   // 1. first start
      {"12:00:50", "PrinterController::controlTimeStatus(): PASSOU 40 SEGUNDOS ."},  // 2. 40 s, same minute
      {"12:00:55", nullptr},                                                     // 3. 5 s: nothing
      {"12:05:56", "PrinterController::controlTimeStatus(): PASSOU 5 MINUTO(S) ."},  // 4. minutes and seconds on
      {"14:07:00", "PrinterController::controlTimeStatus(): PASSOU 2 HORAS ."},      // 5. hours and minutes on
      {"15:07:40", "PrinterController::controlTimeStatus(): PASSOU 40 SEGUNDOS ."},  // 6. hour on, minute not
  };
  PrinterSerial serial;
  time_t now = 0;
  Seams::setWallTime([&] { return now; });
  size_t lines = 0;
  int row = 0;
  for (const ClockCase& c : cases) {
    ++row;
    int h, m, s;
    ASSERT_EQ(3, sscanf(c.at, "%d:%d:%d", &h, &m, &s));
    now = 86400 * 20000 + h * 3600 + m * 60 + s;
    ASSERT_EQ(1, serial.startCommunication()) << row;
    const std::string log = logText();
    if (c.line) {
      EXPECT_EQ(1u, occurrences(log, c.line) - (row == 6 ? 1 : 0)) << row << "\n" << log;
      ++lines;
    }
    EXPECT_EQ(static_cast<size_t>(row), occurrences(log, "PrinterSerial::startCommunication():Abrir a porta.")) << row;
    EXPECT_EQ(lines, occurrences(log, "PASSOU ") + occurrences(log, "PRIMEIRA VERIFICACAO!")) << row;
  }
  // The clock changes nothing but the log.
  EXPECT_EQ(0, cfg().PORTA);
}

}  // namespace
