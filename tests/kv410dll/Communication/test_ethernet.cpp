// The TCP transport against the fake printer on 127.0.0.1: the address
// setting, sends and their pauses, bounded reads and writes, and a printer
// that hangs up or stops reading.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "Communication/PrinterEthernet.h"
#include "RQ/MasterController.h"
#include "Utils/Seams.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/Wait.h"

using namespace kvtest;

namespace {


void setAddress(const std::string& text) {
  CFG& cfg = MasterController::getInstance()->cfg;
  memset(cfg.IP_E_PORTA, 0, sizeof cfg.IP_E_PORTA);
  memcpy(cfg.IP_E_PORTA, text.data(), std::min(text.size(), sizeof cfg.IP_E_PORTA));
}

class Ethernet : public ::testing::Test {
 protected:
  void SetUp() override {
    Seams::setSleep([this](unsigned long ms) { pauses.push_back(ms); });
  }
  void TearDown() override { Seams::reset(); }
  std::unique_ptr<PrinterEthernet> open(const std::string& address) {
    setAddress(address);
    std::unique_ptr<PrinterEthernet> t(new PrinterEthernet());
    EXPECT_EQ(1, t->startCommunication());
    return t;
  }
  std::vector<unsigned long> pauses;
};

struct AddressRow {
  const char* setting;
  int result;
  const char* host;
  const char* port;
};

TEST_F(Ethernet, AddressSettingIsSplitIntoHostAndPort) {
  const AddressRow rows[] = {
      /* 1 */ {"192.0.2.10:9100", 1, "192.0.2.10", "9100"},
      /* 2 no colon: the default port */ {"192.0.2.10", 1, "192.0.2.10", "3000"},
      /* 3 colon at the end: an empty port */ {"192.0.2.10:", 1, "192.0.2.10", ""},
      /* 4 the widest that fits: 15 and 9 characters */ {"255.255.255.255:123456789", 1, "255.255.255.255", "123456789"},
      /* 5 the value of a new file */ {"NULL", 0, "", ""},
      /* 6 anything that starts with NULL */ {"NULL:9100", 0, "", ""},
      /* 7 */ {"", 0, "", ""},
      /* 8 a host of 16 characters is refused, not cut */ {"1255.255.255.255:1", 0, "", ""},
      /* 9 a port of 10 characters likewise */ {"1.2.3.4:1234567890", 0, "", ""},
      /* 10 a setting that fills the whole 26-character field may have been
            longer: refused, not cut to a 25-character address */
      {"255.255.255.255:1234567890", 0, "", ""},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    setAddress(rows[i].setting);
    PrinterEthernet t;
    EXPECT_EQ(rows[i].result, t.getHostIni());
    EXPECT_STREQ(rows[i].host, t.getHost());
    EXPECT_STREQ(rows[i].port, t.getPort());
    EXPECT_EQ(std::string(rows[i].setting).find(':') != std::string::npos && rows[i].result == 1, t.hasColon());
  }
}

TEST_F(Ethernet, SettingIsCopiedOnceAtConstruction) {
  FakePrinter printer;
  setAddress(printer.address());
  PrinterEthernet t;
  setAddress("NULL");
  EXPECT_EQ(1, t.startCommunication());
  EXPECT_EQ(1, t.closeConnection());
}

TEST_F(Ethernet, UnusableAddressesGiveNoConnection) {
  FakePrinter printer;
  const std::string port = std::to_string(printer.port());
  for (const std::string& a : {std::string("localhost:") + port, std::string("127.0.0.1:"), std::string("NULL")}) {
    setAddress(a);
    PrinterEthernet t;
    EXPECT_EQ(0, t.startCommunication()) << a;
    EXPECT_EQ(0, t.write_printer("x", 1)) << a;
    char buf[4];
    EXPECT_EQ(0, t.read_printer(buf, 4)) << a;
  }
  EXPECT_EQ(0, printer.connections());
}

// A listener whose backlog is full never completes a handshake: the connect
// must give up within its bound instead of the system's minutes.
TEST_F(Ethernet, PrinterThatNeverAcceptsFailsWithinTheConnectBound) {
  int l = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a));
  ASSERT_EQ(0, listen(l, 0));
  socklen_t len = sizeof a;
  getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  // Fill the backlog with connections nobody accepts.
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(c);
  }
  usleep(100000);
  setAddress("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  PrinterEthernet t;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(0, t.startCommunication());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::milliseconds(PrinterEthernet::CONNECT_WAIT_MS + 2000));
  EXPECT_EQ(0, t.write_printer("x", 1));
  for (int c : fillers) close(c);
  close(l);
}

TEST_F(Ethernet, SendsWholeAndPausesAfterMediumAndLargeBlocks) {
  FakePrinter printer;
  auto t = open(printer.address());
  // The pause is 50 ms for 51..199 and above 200 bytes, none for 50 or 200.
  const struct {
    int len;
    bool pause;
  } rows[] = {{1, false}, {50, false}, {51, true}, {199, true}, {200, false}, {201, true}, {100000, true}};
  size_t total = 0;
  for (const auto& r : rows) {
    pauses.clear();
    std::string data(static_cast<size_t>(r.len), 'a');
    EXPECT_EQ(r.len, t->write_printer(data.data(), r.len)) << r.len;
    EXPECT_EQ(r.pause ? std::vector<unsigned long>{50} : std::vector<unsigned long>{}, pauses) << r.len;
    total += static_cast<size_t>(r.len);
  }
  EXPECT_TRUE(printer.waitForBytes(total, 5000));
  EXPECT_EQ(total, printer.received().size());
  EXPECT_EQ(5, t->write_Image("12345", 5));
}

TEST_F(Ethernet, ReadTakesAnAnswerThatArrivesInPieces) {
  FakePrinter printer;
  printer.setTrickleMs(5);
  printer.setIdentity(0x43, "_KV-410_V1");
  auto t = open(printer.address());
  ASSERT_EQ(3, t->write_printer("\x1D\x49\x43", 3));
  char buf[21] = {0};
  EXPECT_EQ(10, t->read_printer(buf, 20));
  EXPECT_STREQ("_KV-410_V1", buf);
}

TEST_F(Ethernet, ReadStoresNoMoreThanAsked) {
  FakePrinter printer;
  printer.setIdentity(0x43, "0123456789ABCDEFGHIJKLMNOP");
  auto t = open(printer.address());
  ASSERT_EQ(3, t->write_printer("\x1D\x49\x43", 3));
  char buf[32];
  memset(buf, 'X', sizeof buf);
  EXPECT_EQ(20, t->read_printer(buf, 20));
  EXPECT_EQ('X', buf[20]);
}

TEST_F(Ethernet, SilentPrinterReadsAsNoAnswer) {
  FakePrinter printer;
  auto t = open(printer.address());
  char buf[10];
  EXPECT_EQ(0, t->read_printer(buf, 10));
  // Dropping a stale answer never waits: nothing there, nothing taken.
  EXPECT_EQ(0, t->discardInput(buf, 10));
}

TEST_F(Ethernet, DiscardTakesWhatHasArrived) {
  FakePrinter printer;
  auto t = open(printer.address());
  ASSERT_TRUE(waitUntil([&] { return printer.connections() == 1; }));
  printer.send(hex("12 34"));
  char buf[10];
  int got = 0;
  EXPECT_TRUE(waitUntil([&] { return (got = t->discardInput(buf, 10)) != 0; }));
  EXPECT_EQ(2, got);
}

TEST_F(Ethernet, HungUpPrinterFailsWithoutSignal) {
  FakePrinter printer;
  auto t = open(printer.address());
  ASSERT_EQ(1, t->write_printer("a", 1));
  ASSERT_TRUE(printer.waitForBytes(1, 2000));
  printer.hangUp();
  char buf[10];
  // The connection's end reads as no answer, without a log line.
  int r = 1;
  for (int i = 0; i < 50 && r != 0; ++i) r = t->read_printer(buf, 10);
  EXPECT_EQ(0, r);
  // Sends fail (the first may still be taken by the kernel); no SIGPIPE.
  int failed = 0;
  for (int i = 0; i < 100 && !failed; ++i) failed = t->write_printer("abc", 3) == 0;
  EXPECT_TRUE(failed);
  EXPECT_EQ(1, t->closeConnection());
  EXPECT_EQ(1, t->closeConnection());
  EXPECT_EQ(0, t->write_printer("abc", 3));
}

TEST_F(Ethernet, StalledPrinterFailsTheSendWhenTheBudgetRunsOut) {
  FakePrinter printer;
  printer.setStalled(true);
  auto t = open(printer.address());
  // Each look at the clock moves it 5 s on: the 20 s budget runs out at once.
  std::atomic<int64_t> now{0};
  Seams::setClock([&] { return now += 5000; });
  std::string big(64u << 20, 'x');
  EXPECT_EQ(0, t->write_printer(big.data(), static_cast<int>(big.size())));
}

TEST_F(Ethernet, EachStartClosesThePreviousConnection) {
  FakePrinter printer;
  auto t = open(printer.address());
  EXPECT_EQ(1, t->startCommunication());
  EXPECT_EQ(3, t->write_printer("abc", 3));
  ASSERT_TRUE(printer.waitForBytes(3, 2000));
  EXPECT_EQ(2, printer.connections());
  EXPECT_BYTES(bytes("abc"), printer.sessions()[1]);
}

}  // namespace
