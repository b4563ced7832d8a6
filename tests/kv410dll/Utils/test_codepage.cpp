// The code-page command, checked as it reaches the fake printer over TCP.
#include <gtest/gtest.h>

#include <string>

#include "RQ/PrinterController.h"
#include "Utils/Utils.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using namespace kvtest;

TEST(CodePageCommand, SendsEscTOnAndOff) {
  FakePrinter printer;
  PauseRecorder pauses;
  pauses.install();
  writeEthernetIni(printer.address(), "", "[SISTEMA]\nLOG=1\n");
  const ModelCase kv410 = modelCases()[0];
  answerAs(printer, kv410);
  PrinterController* pc = PrinterController::getInstance();
  ASSERT_EQ(1, pc->connect());
  // The identification and set-up bytes are all in before the record is emptied.
  ASSERT_TRUE(printer.waitForBytes(kv410.queries.size() + kv410.setup.size(), 5000));
  ASSERT_TRUE(printer.waitDelivered());
  printer.clear();

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(1, Utils::setCodePageAutomatico(true));
  EXPECT_EQ(1, Utils::setCodePageAutomatico(false));
  std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(printer.waitForBytes(6, 2000));
  EXPECT_BYTES(hex("1B 74 10  1B 74 00"), printer.received());  // ESC t 16, ESC t 0
  EXPECT_NE(std::string::npos,
            out.find("setCodePageAutomatico: ")) << out;
  EXPECT_NE(std::string::npos, out.find("**Utils::setCodePageAutomatico(): Sucesso ao ativar o codepage automatico.\n"));
  EXPECT_NE(std::string::npos, out.find("**Utils::setCodePageAutomatico(): Sucesso ao desligar o codepage automatico.\n"));
  pc->disconnect();
  Seams::reset();
}

TEST(CodePageCommand, WithoutAPrinterNothingIsSent) {
  FakePrinter printer;
  printer.setAccepting(false);
  PauseRecorder pauses;
  pauses.install();
  writeEthernetIni(printer.address(), "", "[SISTEMA]\nLOG=1\n");
  PrinterController::getInstance();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, Utils::setCodePageAutomatico(true));
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("**Utils::setCodePageAutomatico(): Erro ao ativar o codepage automatico.\n"));
  EXPECT_TRUE(printer.received().empty());
  Seams::reset();
}
