// The port layer on pseudo-terminals and non-terminal stand-ins: names and
// codes, terminal settings at open and close, reads and writes with their
// time-outs, and the error lines.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/TestDir.h"
#include "uart/UART.h"

using kvtest::Bytes;
using kvtest::DeviceMap;
using kvtest::FakePrinter;
using kvtest::VirtualClock;

namespace {

UART::Parameters params(int porta = 2560) {
  UART::Parameters p;
  p.porta = porta;
  return p;
}

TEST(PortNames, ParseDocumentedNames) {
  const struct {
    int row;
    const char* name;
    int code;
  } rows[] = {
      {1, "", 0},           // empty name
      {2, "0", 2560},       // a bare number is ttyACM n
      {3, "12", 2572},      //
      {4, "ttyS3", 2051},   // 8 * 256 + 3
      {5, "tty5", 2309},    // 9 * 256 + 5
      {6, "ttyACM2", 2562}, // "ttyS" and "tty" do not match "ttyA..."
      {7, "usb1", 2817},    // 11 * 256 + 1
      {8, "lp0", 3072},     // 12 * 256
      {9, "COM1", 1},       // prefix 0
      {10, "COM3", 3},      //
      {11, "ttyX", 0},      // no digit after a prefix
      {12, "ttyACMx", 0},   //
      {13, "ttyS256", 0},   // a number past 255 would name another prefix's device
      {14, "300", 0},       // likewise for a bare number
      {15, "ttyS255", 2303},// the last number of the prefix
  };
  for (const auto& r : rows) EXPECT_EQ(r.code, UART::parsePortName(r.name)) << "row " << r.row << " " << r.name;
  EXPECT_EQ(0, UART::parsePortName(nullptr));
}

TEST(PortNames, FormatAndDevicePaths) {
  const struct {
    int row;
    int code;
    const char* name;
    const char* path;
  } rows[] = {
      {1, 0, "0", ""},
      {2, 2560, "ttyACM0", "/dev/ttyACM0"},
      {3, 2304, "tty0", "/dev/tty0"},
      {4, 3072, "lp0", "/dev/usb/lp0"},
      {5, 3073, "lp1", "/dev/usb/lp1"},
      {6, 2049, "ttyS1", "/dev/ttyS1"},
      {7, 2561, "ttyACM1", "/dev/ttyACM1"},
      {8, 2816, "usb0", "/dev/usb0"},
      {9, 3, "COM3", ""},  // prefix 0 has a name but no device
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.name, UART::portName(r.code)) << "row " << r.row;
    EXPECT_EQ(r.path, UART::devicePathOf(r.code)) << "row " << r.row;
    if (*r.path) {
      EXPECT_EQ(r.code, UART::codeOfDevicePath(r.path)) << "row " << r.row;
    }
  }
  // Paths whose prefix has no code.
  EXPECT_EQ(0, UART::codeOfDevicePath("/dev/ttyUSB0"));
  EXPECT_EQ(0, UART::codeOfDevicePath("/tmp/printer"));
  EXPECT_EQ(0, UART::codeOfDevicePath("/dev/ttyS01"));

  std::istringstream in("  ttyS2 lp3");
  EXPECT_EQ(2050, UART::UART::lerPortCode(in));
  EXPECT_EQ(3075, UART::UART::lerPortCode(in));
}

TEST(UartOpen, CodesWithoutDevicesFailWithoutTouchingFiles) {
  DeviceMap devices;
  for (int code : {0, 1, 3, 2047, 13 * 256, 15 * 256 + 1}) {
    UART::UART u(params(code));
    EXPECT_FALSE(u.open()) << code;
    EXPECT_TRUE(u.isClosed());
  }
  EXPECT_TRUE(devices.asked().empty());
}

TEST(UartOpen, MissingDeviceFailsQuietly) {
  DeviceMap devices;
  UART::UART u(params(2561));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(u.open());
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  ASSERT_EQ(1u, devices.asked().size());
  EXPECT_EQ("/dev/ttyACM1", devices.asked()[0]);
  EXPECT_EQ(0, u.write("x", 1));
  EXPECT_EQ(0, u.read(nullptr, 0));
}

// Each row opens a pseudo-terminal with one set of parameters and reads the
// settings back from the terminal itself.
TEST(UartOpen, TerminalSettingsFollowTheParameters) {
  const struct {
    int row;
    int baud, bits, stop, parity, flow;
    speed_t speed;
    tcflag_t csize, cflagOn, cflagOff, iflagOn, iflagOff;
  } rows[] = {
      // 1 the models' defaults: 115200 8N1, no flow control
      {1, 115200, 8, 1, 0, 0, B115200, CS8, 0, PARENB | CSTOPB | CRTSCTS, 0, IXON | IXOFF | IXANY},
      {2, 9600, 8, 1, 0, 0, B9600, CS8, 0, 0, 0, 0},
      {3, 4800, 8, 1, 0, 0, B115200, CS8, 0, 0, 0, 0},  // no 4800: falls back to 115200
      {4, 2400, 8, 1, 0, 0, B115200, CS8, 0, 0, 0, 0},
      {5, 921600, 7, 1, 0, 0, B921600, CS7, 0, 0, 0, 0},
      {6, 57600, 6, 1, 0, 0, B57600, CS6, 0, 0, 0, 0},
      {7, 38400, 9, 1, 0, 0, B38400, CS5, 0, 0, 0, 0},  // an unknown size leaves 5 bits
      {8, 19200, 8, 2, 1, 0, B19200, CS8, CSTOPB | PARENB | PARODD, 0, 0, 0},  // odd parity, 2 stop bits
      {9, 230400, 8, 1, 2, 0, B230400, CS8, PARENB, PARODD | CSTOPB, 0, 0},    // even parity
      {10, 460800, 8, 1, 0, 1, B460800, CS8, 0, CRTSCTS, IXON | IXOFF, 0},     // XON/XOFF
      {11, 115200, 8, 1, 0, 2, B115200, CS8, CRTSCTS, 0, 0, IXON | IXOFF | IXANY},  // RTS/CTS
      {12, 115200, 8, 1, 0, 7, B115200, CS8, CRTSCTS, 0, 0, IXON | IXOFF | IXANY},  // any other: RTS/CTS
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    FakePrinter fake(FakePrinter::Transport::Pty);
    DeviceMap devices;
    devices.map("/dev/ttyS4", fake.ptyPath());
    struct termios before;
    ASSERT_EQ(0, tcgetattr(fake.ptySlaveFd(), &before));

    UART::Parameters p = params(2052);
    p.velocidade = r.baud;
    p.bitsDados = r.bits;
    p.bitsParada = r.stop;
    p.paridade = r.parity;
    p.controleFluxo = r.flow;
    UART::UART u(p);
    ASSERT_TRUE(u.open());
    EXPECT_EQ("/dev/ttyS4", u.caminho);
    EXPECT_EQ(2052, u.porta);

    // What the port asks for.
    const struct termios w = UART::terminalSettings(p);
    EXPECT_EQ(r.speed, cfgetospeed(&w));
    EXPECT_EQ(r.speed, cfgetispeed(&w));
    EXPECT_EQ(r.csize, w.c_cflag & CSIZE);
    EXPECT_EQ(r.cflagOn, w.c_cflag & r.cflagOn);
    EXPECT_EQ(0u, w.c_cflag & r.cflagOff);
    EXPECT_EQ(static_cast<tcflag_t>(CREAD | CLOCAL), w.c_cflag & (CREAD | CLOCAL));
    // Raw: IGNPAR (plus the flow-control bits) in, nothing out, no local modes.
    EXPECT_EQ(static_cast<tcflag_t>(IGNPAR) | r.iflagOn, w.c_iflag);
    EXPECT_EQ(0u, w.c_iflag & r.iflagOff);
    EXPECT_EQ(0u, w.c_oflag);
    EXPECT_EQ(0u, w.c_lflag);
    for (int i = 0; i < NCCS; ++i) EXPECT_EQ(0, w.c_cc[i]) << i;

    // What the terminal took (a pseudo-terminal always keeps 8 bits and no
    // parity, so those two are read from the request above only).
    struct termios t;
    ASSERT_EQ(0, tcgetattr(fake.ptySlaveFd(), &t));
    EXPECT_EQ(r.speed, cfgetospeed(&t));
    EXPECT_EQ(r.speed, cfgetispeed(&t));
    const tcflag_t kept = CSTOPB | CRTSCTS | CREAD | CLOCAL;
    EXPECT_EQ(w.c_cflag & kept, t.c_cflag & kept);
    EXPECT_EQ(w.c_iflag, t.c_iflag);
    EXPECT_EQ(0u, t.c_oflag);
    EXPECT_EQ(0u, t.c_lflag);
    EXPECT_EQ(0, t.c_cc[VMIN]);
    EXPECT_EQ(0, t.c_cc[VTIME]);

    // Closing gives the terminal back as it was found.
    u.close();
    EXPECT_TRUE(u.isClosed());
    struct termios after;
    ASSERT_EQ(0, tcgetattr(fake.ptySlaveFd(), &after));
    EXPECT_EQ(before.c_cflag, after.c_cflag);
    EXPECT_EQ(before.c_iflag, after.c_iflag);
    EXPECT_EQ(before.c_lflag, after.c_lflag);
    EXPECT_EQ(cfgetospeed(&before), cfgetospeed(&after));
  }
}

TEST(UartIo, BytesBothWaysOnAPseudoTerminal) {
  FakePrinter fake(FakePrinter::Transport::Pty);
  DeviceMap devices;
  devices.map("/dev/ttyACM0", fake.ptyPath());
  UART::UART u(params());
  ASSERT_TRUE(u.open());
  EXPECT_TRUE(u.isOpen());

  const std::string out("\x1B@hello\x00\xFF", 9);
  EXPECT_EQ(9, u.write(out.data(), 9));
  ASSERT_TRUE(fake.waitForBytes(9, 2000));
  EXPECT_BYTES(kvtest::bytes(out), fake.received());

  // A reply in two parts: readTimeout keeps collecting until it has all.
  fake.setTrickleMs(5);
  fake.setReply(kvtest::hex("1D 49 42"), kvtest::hex("5F 41 42 43"));
  EXPECT_EQ(3, u.write("\x1DI\x42", 3));
  char buf[16] = {};
  EXPECT_EQ(4, u.readTimeout(buf, 4, 2000));
  EXPECT_EQ(std::string("_ABC"), std::string(buf, 4));

  // Nothing waiting: read answers 0 at once.
  EXPECT_EQ(0, u.read(buf, sizeof buf));
  EXPECT_EQ((std::array<unsigned char, 4>{{0, 0, 0, 0}}), UART::UART(params()).modemStatus());
}

// Every device family by its code, each on its own pseudo-terminal.
TEST(UartIo, EachDeviceKindByCode) {
  const struct {
    int row;
    int code;
    const char* path;
  } rows[] = {
      {1, 2049, "/dev/ttyS1"}, {2, 2306, "/dev/tty2"}, {3, 2563, "/dev/ttyACM3"},
      {4, 2820, "/dev/usb4"},  {5, 3077, "/dev/usb/lp5"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    FakePrinter fake(FakePrinter::Transport::Pty);
    fake.setIdentity('B', "_Tarvik");
    DeviceMap devices;
    devices.map(r.path, fake.ptyPath());
    UART::UART u(params(r.code));
    ASSERT_TRUE(u.open());
    EXPECT_EQ(r.path, u.caminho);
    EXPECT_EQ(UART::portName(r.code), u.nomePorta());
    EXPECT_EQ(3, u.write("\x1DI\x42", 3));
    char buf[8] = {};
    EXPECT_EQ(7, u.readTimeout(buf, 7, 2000));
    EXPECT_EQ("_Tarvik", std::string(buf, 7));
    EXPECT_EQ(std::vector<std::string>{r.path}, devices.asked());
  }
}

TEST(UartIo, ReadTimeoutWithNoDataPausesAndEnds) {
  FakePrinter fake(FakePrinter::Transport::Pty);
  fake.setSilent(true);
  DeviceMap devices;
  devices.map("/dev/ttyACM0", fake.ptyPath());
  UART::UART u(params());
  ASSERT_TRUE(u.open());
  VirtualClock clock;
  const int64_t start = clock.now();
  char buf[8];
  EXPECT_EQ(0, u.readTimeout(buf, sizeof buf, 10));
  // Just over 10 ms, spent in pauses rather than spinning.
  EXPECT_GT(clock.now() - start, 10);
  EXPECT_LE(clock.now() - start, 12);
  EXPECT_GE(clock.sleeps(), 10);
}

TEST(UartIo, StalledDeviceFailsTheWriteAfterOneSecond) {
  FakePrinter fake(FakePrinter::Transport::Pty);
  fake.setStalled(true);
  DeviceMap devices;
  devices.map("/dev/ttyACM0", fake.ptyPath());
  UART::UART u(params());
  ASSERT_TRUE(u.open());
  VirtualClock clock;
  const std::string big(4 << 20, 'x');
  testing::internal::CaptureStderr();
  const int64_t start = clock.now();
  const int n = u.write(big.data(), static_cast<unsigned>(big.size()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_GE(n, 0);  // what did go out is counted
  EXPECT_LT(n, static_cast<int>(big.size()));
  EXPECT_GE(clock.now() - start, 1000);
  EXPECT_LT(clock.now() - start, 5000);  // the kernel may take a little more meanwhile
  EXPECT_NE(std::string::npos, err.find("UART::write (fd: " + std::to_string(u.fd) + ", '/dev/ttyACM0', '"))
      << err;

  // writeTimeout gives up at its own limit.
  const int64_t t0 = clock.now();
  testing::internal::CaptureStderr();
  EXPECT_LT(u.writeTimeout(big.data(), static_cast<unsigned>(big.size()), 50), static_cast<int>(big.size()));
  testing::internal::GetCapturedStderr();
  EXPECT_LE(clock.now() - t0, 60);

  // Closing a port whose output is stuck ends too.
  u.close();
  EXPECT_TRUE(u.isClosed());
}

// A node whose reads and writes fail: this process's own memory file, at
// offset 0 (never mapped), answers EIO to both.
TEST(UartIo, ReadAndWriteErrorsAreReportedOnOneLine) {
  DeviceMap devices;
  devices.map("/dev/ttyACM3", "/proc/self/mem");
  UART::UART u(params(2563));
  ASSERT_TRUE(u.open());
  char buf[8];
  testing::internal::CaptureStderr();
  EXPECT_EQ(-1, u.read(buf, sizeof buf));
  EXPECT_EQ("UART::read (fd: " + std::to_string(u.fd) + ", '/dev/ttyACM3', '" + strerror(EIO) + " (" +
                std::to_string(EIO) + ")'\n",
            testing::internal::GetCapturedStderr());
  testing::internal::CaptureStderr();
  EXPECT_EQ(-1, u.write("abc", 3));
  EXPECT_EQ("UART::write (fd: " + std::to_string(u.fd) + ", '/dev/ttyACM3', '" + strerror(EIO) + " (" +
                std::to_string(EIO) + ")'\n",
            testing::internal::GetCapturedStderr());
  // A time-out loop whose first call fails reports -1 too.
  testing::internal::CaptureStderr();
  EXPECT_EQ(-1, u.readTimeout(buf, sizeof buf, 10));
  EXPECT_EQ(-1, u.writeTimeout("abc", 3, 10));
  testing::internal::GetCapturedStderr();
}

// A USB printer-class node is no terminal: a regular file stands for it.
TEST(UartIo, PrinterClassNodeOpensWithoutTerminalSettings) {
  DeviceMap devices;
  const std::string file = kvtest::testDir() + "/lp0";
  kvtest::writeFile(file, "");
  devices.map("/dev/usb/lp0", file);
  UART::UART u(params(3072));
  ASSERT_TRUE(u.open());
  EXPECT_EQ("/dev/usb/lp0", u.caminho);
  EXPECT_EQ(7, u.write("\x1B@ABCDE", 7));
  char buf[4];
  EXPECT_EQ(0, u.read(buf, sizeof buf));
  EXPECT_EQ((std::array<unsigned char, 4>{{0, 0, 0, 0}}), u.modemStatus());
  u.close();
  EXPECT_BYTES(kvtest::hex("1B 40 41 42 43 44 45"), kvtest::readFile(file));
}

TEST(UartIo, OpenDeviceKeepsTheCodeAndReopenCloses) {
  FakePrinter a(FakePrinter::Transport::Pty), b(FakePrinter::Transport::Pty);
  DeviceMap devices;
  devices.map("/dev/ttyUSB0", a.ptyPath());
  devices.map("/dev/ttyACM0", b.ptyPath());
  UART::UART u(params());
  ASSERT_TRUE(u.openDevice("/dev/ttyUSB0"));
  EXPECT_EQ(2560, u.porta);
  EXPECT_EQ("/dev/ttyUSB0", u.caminho);
  ASSERT_TRUE(u.open());  // closes the first device
  EXPECT_EQ("/dev/ttyACM0", u.caminho);
  EXPECT_FALSE(u.openDevice(""));
  EXPECT_TRUE(u.isClosed());
}

}  // namespace
