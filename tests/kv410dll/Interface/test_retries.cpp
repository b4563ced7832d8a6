// The second attempts of the entries, driven through a scripted transport
// (the fake printer can't refuse a single send on demand), and the lock
// around the entry that used to run without it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <string>
#include <thread>

#include "Communication/Abstract_Printer.h"
#include "Communication/AbstractCommunicationPipe.h"
#include "ConnectedPrinter.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"

using namespace kvtest;

namespace {

// Starts, writes and reads as scripted; records what was written. An empty
// script means success for starts and writes and no answer for reads.
class ScriptedPipe : public AbstractCommunicationPipe {
 public:
  std::deque<int> starts, writes;
  std::deque<std::string> reads;
  Bytes written;
  int startCommunication() override { return next(starts, 1); }
  int read_printer(char* buf, int size) override {
    if (reads.empty()) return 0;
    std::string r = reads.front();
    reads.pop_front();
    const int n = std::min<int>(size, static_cast<int>(r.size()));
    memcpy(buf, r.data(), static_cast<size_t>(n));
    return n;
  }
  int write_printer(const char* data, int len) override {
    const int r = next(writes, len);
    if (r > 0) written.insert(written.end(), data, data + len);
    return r;
  }
  int write_Image(const char* data, int len) override { return write_printer(data, len); }
  int closeConnection() override { return 1; }

 private:
  static int next(std::deque<int>& q, int otherwise) {
    if (q.empty()) return otherwise;
    const int r = q.front();
    q.pop_front();
    return r;
  }
};

class Retries : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses.install();
    writeEthernetIni("127.0.0.1:9");
    pipe = new ScriptedPipe();
    PrinterController::getInstance()->setDevice(pipe);
    // A known model: the first connect configures without asking.
    Type_Printer::GetInstance("KV-410");
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    pipe->written.clear();
    pauses.ms.clear();
  }
  void TearDown() override { Seams::reset(); }
  ScriptedPipe* pipe = nullptr;
  PauseRecorder pauses;
};

TEST_F(Retries, DrawerIsPulsedAgainAfterAFailedSend) {
  // 1. the TCP and USB failure (0); 2. the serial wait failure (-1).
  for (int failure : {0, -1}) {
    SCOPED_TRACE(failure);
    pipe->writes = {failure};
    pauses.ms.clear();
    pipe->written.clear();
    EXPECT_EQ(5, KV410_iAcionarGaveta());
    EXPECT_BYTES(hex("1B 70 00 96 FF"), pipe->written);
    EXPECT_EQ((std::vector<unsigned long>{10000, 10000}), pauses.ms);
  }
}

TEST_F(Retries, DrawerFailingTwiceGivesTheSecondResult) {
  pipe->writes = {0, -1};
  EXPECT_EQ(-1, KV410_iAcionarGaveta());
}

TEST_F(Retries, DrawerRetryWithoutReconnectionGivesZero) {
  pipe->writes = {0};
  pipe->starts = {1, 0};
  EXPECT_EQ(0, KV410_iAcionarGaveta());
}

TEST_F(Retries, CoverUnreadableThenPrinterGone) {
  // First attempt: both passes unanswered (-1); the reconnection fails: 0.
  pipe->starts = {1, 0};
  EXPECT_EQ(0, KV410_Estado_Tampa());
}

TEST_F(Retries, CoverAnsweredAtTheSecondAttempt) {
  // Attempt 1: the stale read, then two reads of nothing (-1). Attempt 2:
  // the stale read, then an answer on each pass.
  const std::string open(1, '\x04');
  pipe->reads = {"", "", "", "", open, open};
  EXPECT_EQ(1, KV410_Estado_Tampa());
}

TEST_F(Retries, SerialNumberIsAskedAgainOnANewConnection) {
  // Attempt 1: four answers without ten digits; attempt 2: a good one.
  for (int i = 0; i < 4; ++i) pipe->reads.push_back("_ABCDEFGHIJ");
  pipe->reads.push_back("_9876543210");
  char out[16];
  EXPECT_EQ(1, KV410_ConsultaNumeroSerie(out));
  EXPECT_STREQ("_9876543210", out);
}

TEST_F(Retries, StatusRetriesThenAnswers) {
  // Attempt 1 unanswered (two reads); attempt 2 answered on each pass.
  pipe->reads = {"", "", std::string("\x40", 1), std::string("\x40", 1), std::string("\x40", 1)};
  char out[40];
  EXPECT_EQ(1, KV410_rConsultaStatusImpressora(1, 1, out));
  EXPECT_STREQ("Impressora em falha", out);
  EXPECT_EQ(1u, pauses.count(10000));
}

// The serial line reports a send it could not finish as -1, not 0: that is
// a failure too, never a confirmed print or an answer to a query not sent.
TEST_F(Retries, PrintWhoseSendFailsOnTheSerialWayIsAFailure) {
  // The code page command goes out; the text fails on both attempts.
  pipe->writes = {3, -1, -1};
  EXPECT_EQ(0, KV410_iImprimirTexto(const_cast<char*>("abc")));
  EXPECT_EQ(0, KV410_Consulta_UltimaImpressao());
  EXPECT_BYTES(hex("1B 74 10"), pipe->written);
}

TEST_F(Retries, StatusQueryWhoseSendFailsOnTheSerialWayIsNotAnswered) {
  // Three attempts of two sends each, all -1; a stale byte waits on the line.
  pipe->writes = std::deque<int>(6, -1);
  pipe->reads = std::deque<std::string>(9, std::string("\x40", 1));
  char out[40];
  EXPECT_EQ(0, KV410_rConsultaStatusImpressora(1, 1, out));
  EXPECT_STREQ("", out);
}

TEST_F(Retries, FailedStartMakesTheNextConnectConfigureAgain) {
  PrinterController* pc = PrinterController::getInstance();
  EXPECT_EQ(1, pc->connect());
  EXPECT_TRUE(pipe->written.empty());  // set up once already
  pipe->starts = {0};
  EXPECT_EQ(0, pc->connect());
  EXPECT_EQ(1, pc->connect());
  // The model is kept: no identification, only the set-up again.
  EXPECT_BYTES(hex("1B 74 10 10 05 02"), pipe->written);
}

TEST_F(Retries, TabStopEntryWaitsForTheLock) {
  std::atomic<bool> done{false};
  ASSERT_EQ(0, pthread_mutex_lock(&lockKV410));
  std::thread t([&] {
    EXPECT_EQ(1, KV410_regTabulacao(const_cast<char*>("8")));
    done = true;
  });
  // While the lock is held elsewhere the entry neither sends nor returns.
  usleep(100000);
  EXPECT_FALSE(done);
  EXPECT_TRUE(pipe->written.empty());
  pthread_mutex_unlock(&lockKV410);
  t.join();
  EXPECT_TRUE(done);
  EXPECT_BYTES(hex("1B 44 08 00"), pipe->written);
}

}  // namespace
