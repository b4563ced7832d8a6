// The call lock, the status-file reader and the entries that do nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Utils/Log.h"
#include "support/Bytes.h"
#include "support/Privileges.h"

using kvtest::readFile;
using kvtest::writeFile;

TEST(LastPrint, ReadsTheFirstCharacterOfTheStatusFile) {
  // Only the first byte counts: "10" gives 1 because the rest is ignored, while " 1\n" and "\n1\n"
  // give -1 because leading blanks are not skipped. An empty file also gives -1.
  struct Row {
    int n;
    const char* content;
    int result;
  } rows[] = {
      {1, "1\n", 1}, {2, "0\n", 0}, {3, "2\n", -1}, {4, "a\n", -1},
      {5, " 1\n", -1}, {6, "", -1}, {7, "10", 1}, {8, "\n1\n", -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    writeFile("status", r.content);
    EXPECT_EQ(r.result, KV410_Consulta_UltimaImpressao());
  }
}

TEST(LastPrint, WhatTheStatusWriterLeavesReadsBack) {
  Criar_ArqStatus("1");
  EXPECT_EQ(1, KV410_Consulta_UltimaImpressao());
  Criar_ArqStatus("0");
  EXPECT_EQ(0, KV410_Consulta_UltimaImpressao());
}

TEST(LastPrint, MissingFileGivesMinusOneAndFreesTheLock) {
  EXPECT_EQ(-1, KV410_Consulta_UltimaImpressao());
  // trylock returns at once, so this check cannot hang. When it succeeds it has taken the lock,
  // hence the unlock right after.
  ASSERT_EQ(0, pthread_mutex_trylock(&lockKV410));
  pthread_mutex_unlock(&lockKV410);
}

TEST(LastPrint, StatusFileThatCannotBeWrittenReadsAsMissing) {
  writeFile("status", "1\n");
  chmod("status", 0444);
  // Root may write a 0444 file, so the call has to run without privileges. The content alone would
  // give 1; the lambda turns the expected -1 into a 0 result.
  int r = kvtest::runUnprivileged([] { return KV410_Consulta_UltimaImpressao() == -1 ? 0 : 1; });
  EXPECT_EQ(0, r);
}

TEST(EmptyEntries, AnswerFixedCodes) {
  EXPECT_EQ(0, KV410_regLinhasGuilhotina());
  EXPECT_EQ(1, KV410_regModoGaveta());
  EXPECT_EQ(0, KV410_regVelocidade());
  EXPECT_EQ(1, KV410_rStatusGuilhotina());
  EXPECT_EQ(0, KV410_regPortaComunicacao());
  EXPECT_EQ(0, KV410_iConfigurarGuilhotina());
  // Neither configuration nor lock touched.
  struct stat st;
  EXPECT_NE(0, stat("CONVERSOR.ini", &st));
  ASSERT_EQ(0, pthread_mutex_trylock(&lockKV410));
  pthread_mutex_unlock(&lockKV410);
}

namespace {
size_t count(const std::string& hay, const std::string& needle) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too.
  for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) ++n;
  return n;
}
std::string logText() {
  kvtest::Bytes b = readFile("./" + getLogFileName());
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST(CallLock, SecondCallerLogsThenWaits) {
  MasterController::getInstance()->cfg.LOG = '1';
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(0, openMutex());
  std::atomic<bool> holding{false};
  std::thread other([&] {
    openMutex();
    holding = true;
    closeMutex();
  });
  // Wait for the other caller's record: it is written before it blocks.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // One record comes from this thread's own openMutex, the second from the other thread. The
  // deadline ends the loop if that second record never comes.
  while (count(logText(), "ThreadSafe()Abrindo Mutex.") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(2u, count(logText(), "ThreadSafe()Abrindo Mutex."));
  EXPECT_FALSE(holding.load());
  EXPECT_EQ(0, closeMutex());
  // Joining before the capture ends makes sure the other thread's closeMutex output is included.
  other.join();
  EXPECT_TRUE(holding.load());
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(2u, count(out, "openMutex: "));
  EXPECT_EQ(2u, count(out, "closeMutex: "));
  std::string file = logText();
  EXPECT_EQ(2u, count(file, ": ThreadSafe()Fechando Mutex.\n"));
  // Two opens and two closes, with one record each.
  EXPECT_EQ(4u, count(file, "[INFO]\t"));
}
