// Log lines, log file names, date texts and the status file, with the wall
// clock and the zone fixed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "support/Bytes.h"
#include "support/Privileges.h"

using kvtest::bytes;
using kvtest::hex;
using kvtest::readFile;

namespace {

// 2016-05-02 14:03:09 UTC, a Monday.
const time_t kMonday = 1462197789;

void setZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setZone("UTC0");
    Seams::setWallTime([this] { return now; });
    cfg().LOG = '1';
    std::strcpy(cfg().METODO_DE_COMUNICACAO, "SERIAL");
  }
  void TearDown() override { Seams::reset(); }
  static CFG& cfg() { return MasterController::getInstance()->cfg; }

  struct Out {
    std::string out, err;
  };
  template <class F>
  Out capture(F f) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    f();
    Out o;
    o.out = ::testing::internal::GetCapturedStdout();
    o.err = ::testing::internal::GetCapturedStderr();
    return o;
  }
  static bool exists(const char* p) {
    struct stat st;
    return stat(p, &st) == 0;
  }
  time_t now = kMonday;
};

}  // namespace

TEST_F(LogTest, InfoGoesToConsoleAndWeekdayFile) {
  Out o = capture([] { log(LogLevel::INFO, "sources/RQ/Interface", "openMutex", 38, "ThreadSafe()Abrindo Mutex."); });
  EXPECT_EQ("[INFO]\t2016-05-02 14:03:09 openMutex: 38\t**ThreadSafe()Abrindo Mutex.\n", o.out);
  EXPECT_EQ("", o.err);
  EXPECT_EQ(bytes("[INFO]\t2016-05-02 14:03:09: ThreadSafe()Abrindo Mutex.\n"), readFile("LOG-KV410-SERIAL-Segunda.log"));
  struct stat st;
  ASSERT_EQ(0, stat("LOG-KV410-SERIAL-Segunda.log", &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(nullptr, logFile);

  // Appended, never truncated.
  capture([] { log(LogLevel::ERROR, "f", "g", 1, "second"); });
  EXPECT_EQ(bytes("[INFO]\t2016-05-02 14:03:09: ThreadSafe()Abrindo Mutex.\n"
                  "[ERROR]\t2016-05-02 14:03:09: second\n"),
            readFile("LOG-KV410-SERIAL-Segunda.log"));
}

// Messages from two threads while a third reloads the file: each message
// sees the switch and the transport of a whole record (the reload never shows
// a half-reset one), and under ThreadSanitizer nothing races.
TEST_F(LogTest, MessagesWhileTheFileIsReloadedAreAllWritten) {
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nMETODO_DE_COMUNICACAO=SERIAL\n[SISTEMA]\nLOG=1\n");
  ASSERT_EQ(1, MasterController::getInstance()->lerArquivoINI());
  const int kMessages = 300;
  std::atomic<bool> logging{true};
  Out o = capture([&] {
    auto writer = [&](const char* name) {
      for (int i = 0; i < kMessages; ++i) log(LogLevel::INFO, "f", name, i, "m");
    };
    std::thread a(writer, "a"), b(writer, "b");
    std::thread reloader([&] {
      while (logging) MasterController::getInstance()->lerArquivoINI();
    });
    a.join();
    b.join();
    logging = false;
    reloader.join();
  });
  const kvtest::Bytes file = readFile("LOG-KV410-SERIAL-Segunda.log");
  const std::string text(file.begin(), file.end());
  size_t lines = 0;
  for (size_t at = text.find("[INFO]\t2016-05-02 14:03:09: m\n"); at != std::string::npos;
       at = text.find("[INFO]\t2016-05-02 14:03:09: m\n", at + 1))
    ++lines;
  EXPECT_EQ(2u * kMessages, lines);
  EXPECT_EQ(text.size(), lines * std::strlen("[INFO]\t2016-05-02 14:03:09: m\n"));
  EXPECT_FALSE(exists("LOG-KV410-ETHERNET-Segunda.log"));
}

TEST_F(LogTest, LevelsChooseTextAndStream) {
  Out warn = capture([] { log(LogLevel::WARN, "f", "fn", 3, "w"); });
  EXPECT_EQ("[WARN]\t2016-05-02 14:03:09 fn: 3\t**w\n", warn.out);
  Out seven = capture([] { log(static_cast<LogLevel>(7), "f", "fn", 7, "x"); });
  EXPECT_EQ("[]\t2016-05-02 14:03:09 fn: 7\t**x\n", seven.out);

  Out debug = capture([] { log(LogLevel::DEBUG, "f", "fn", 1, "d"); });
  EXPECT_EQ("", debug.out);
  EXPECT_EQ("[DEBUG]\t2016-05-02 14:03:09 fn: 1\t**d\n", debug.err);

  Out none = capture([] {
    log(static_cast<LogLevel>(0), "f", "fn", 0, "zero");
    log(static_cast<LogLevel>(-1), "f", "fn", 0, "minus");
  });
  EXPECT_EQ("", none.out + none.err);
  EXPECT_EQ(bytes("[WARN]\t2016-05-02 14:03:09: w\n[]\t2016-05-02 14:03:09: x\n"),
            readFile("LOG-KV410-SERIAL-Segunda.log"));
}

TEST_F(LogTest, DebugAloneStillCreatesAnEmptyFile) {
  capture([] { log(LogLevel::DEBUG, "f", "fn", 1, "d"); });
  ASSERT_TRUE(exists("LOG-KV410-SERIAL-Segunda.log"));
  EXPECT_TRUE(readFile("LOG-KV410-SERIAL-Segunda.log").empty());
}

TEST_F(LogTest, SwitchOffWritesNothing) {
  for (char c : {'N', 'n', '0', '\0', 'x'}) {
    SCOPED_TRACE(static_cast<int>(c));
    cfg().LOG = c;
    EXPECT_EQ("", getLogFileName());
    Out o = capture([] {
      log(LogLevel::INFO, "f", "fn", 1, "m");
      log(LogLevel::DEBUG, "f", "fn", 1, "m");
    });
    EXPECT_EQ("", o.out + o.err);
  }
  EXPECT_FALSE(exists("LOG-KV410-SERIAL-Segunda.log"));
  for (char c : {'s', 'S', '1'}) {
    cfg().LOG = c;
    EXPECT_EQ("LOG-KV410-SERIAL-Segunda.log", getLogFileName());
  }
}

TEST_F(LogTest, Latin1MessageIsUtf8OnConsoleOnly) {
  Out o = capture([] { log(LogLevel::INFO, "f", "fn", 2, "caf\xe9"); });
  EXPECT_EQ("[INFO]\t2016-05-02 14:03:09 fn: 2\t**caf\xc3\xa9\n", o.out);
  EXPECT_EQ(bytes("[INFO]\t2016-05-02 14:03:09: caf\xe9\n"), readFile("LOG-KV410-SERIAL-Segunda.log"));
}

TEST_F(LogTest, FileNameByTransportAndUtcWeekday) {
  struct Row {
    int n;
    const char* metodo;
    time_t when;
    const char* name;
  } rows[] = {
      {1, "ETHERNET", kMonday, "LOG-KV410-ETHERNET-Segunda.log"},
      {2, "xETHERNET", kMonday, "LOG-KV410-ETHERNET-Segunda.log"},  // contains, anywhere
      {3, "USB", kMonday, "LOG-KV410-SERIAL-Segunda.log"},
      {4, "", kMonday, "LOG-KV410-SERIAL-Segunda.log"},
      {5, "SERIAL", kMonday - 86400, "LOG-KV410-SERIAL-Domingo.log"},
      {6, "SERIAL", kMonday + 86400, "LOG-KV410-SERIAL-Terca.log"},
      {7, "SERIAL", kMonday + 2 * 86400, "LOG-KV410-SERIAL-Quarta.log"},
      {8, "SERIAL", kMonday + 3 * 86400, "LOG-KV410-SERIAL-Quinta.log"},
      {9, "SERIAL", kMonday + 4 * 86400, "LOG-KV410-SERIAL-Sexta.log"},
      {10, "SERIAL", kMonday + 5 * 86400, "LOG-KV410-SERIAL-Sabado.log"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    std::memset(cfg().METODO_DE_COMUNICACAO, 0, sizeof cfg().METODO_DE_COMUNICACAO);
    std::strcpy(cfg().METODO_DE_COMUNICACAO, r.metodo);
    now = r.when;
    EXPECT_EQ(r.name, getLogFileName());
  }
  // A full field (no terminator) is read to its width only.
  std::memcpy(cfg().METODO_DE_COMUNICACAO, "XXETHERNET", 10);
  EXPECT_EQ("LOG-KV410-ETHERNET-Sabado.log", getLogFileName());
}

TEST_F(LogTest, WeekdayIsUtcWhileStampIsLocal) {
  // Sunday 22:30 three hours behind UTC is already Monday in UTC.
  setZone("<-03>3");
  now = kMonday - (12 * 3600 + 33 * 60 + 9);  // 2016-05-02 01:30:00 UTC
  Out o = capture([] { log(LogLevel::INFO, "f", "fn", 1, "m"); });
  EXPECT_EQ("[INFO]\t2016-05-01 22:30:00 fn: 1\t**m\n", o.out);
  EXPECT_TRUE(exists("LOG-KV410-SERIAL-Segunda.log"));
}

TEST_F(LogTest, UnwritableFolderCostsOneErrorLine) {
  chmod(".", 0555);
  int r = kvtest::runUnprivileged([this] {
    Out o = capture([] { log(LogLevel::INFO, "f", "fn", 1, "m"); });
    if (o.err != "Erro ao escrever no arquivo: ./LOG-KV410-SERIAL-Segunda.log\n") return 1;
    if (o.out != "[INFO]\t2016-05-02 14:03:09 fn: 1\t**m\n") return 2;
    Out s = capture([] { Criar_ArqStatus("1"); });
    if (s.err != "Erro ao escrever no arquivo: ./status\n") return 3;
    return exists("status") ? 4 : 0;
  });
  chmod(".", 0777);
  EXPECT_EQ(0, r);
}

TEST_F(LogTest, SeparatorLine) {
  Out o = capture([] { logSeparator("inicio"); });
  std::string line = "\n=== inicio: 14:03:09 " + std::string(70, '=') + "\n";
  EXPECT_EQ(line, o.out);
  EXPECT_EQ(bytes(line), readFile("LOG-KV410-SERIAL-Segunda.log"));
}

TEST_F(LogTest, StatusFileHoldsOneLine) {
  Criar_ArqStatus("1");
  EXPECT_BYTES(hex("31 0A"), readFile("status"));
  Criar_ArqStatus("0");
  EXPECT_BYTES(hex("30 0A"), readFile("status"));
  EXPECT_EQ(nullptr, logFile);
}

TEST_F(LogTest, DateAndTimeTexts) {
  using namespace tarvik::kv410;
  EXPECT_EQ("14:03:09", getCurrentTime());
  EXPECT_EQ("2016-05-02", getCurrentDate());
  EXPECT_EQ("2016-05-02T14:03:09", getCurrentDateTime());
  EXPECT_EQ(2016, getCurrentYear());
  char* name = curretDateTimeForFile("job");
  EXPECT_STREQ("job.20160502.140309", name);
  delete[] name;

  struct Row {
    int n;
    const char* tz;
    int hours;
    const char* text;
  } rows[] = {
      {1, "UTC0", 0, "2016-05-02T14:03:09+00:00"},
      {2, "<-03>3", -3, "2016-05-02T11:03:09-03:00"},
      // The offset keeps its minutes: +05:30, not +05:00.
      {3, "<+0530>-5:30", 5, "2016-05-02T19:33:09+05:30"},
      {4, "<-0930>9:30", -9, "2016-05-02T04:33:09-09:30"},
      {5, "<+1345>-13:45", 13, "2016-05-03T03:48:09+13:45"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    setZone(r.tz);
    EXPECT_EQ(r.hours, getTimeZone());
    EXPECT_EQ(r.text, getCurrentDateTimeZone());
  }
}
