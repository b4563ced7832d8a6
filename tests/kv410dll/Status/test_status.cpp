// Real-time status queries on an open connection, and the controller's
// checks after printing that are built on them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../Interface/ConnectedPrinter.h"
#include "Communication/Abstract_Printer.h"
#include "RQ/PrinterController.h"
#include "Status/ConsultaStatus.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using namespace kvtest;

namespace {

class Status : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses.install();
    writeEthernetIni(printer.address());
  }
  void TearDown() override {
    PrinterController::getInstance()->disconnect();
    Seams::reset();
  }
  void connectAs(int model) {
    const ModelCase m = modelCases()[model];
    answerAs(printer, m);
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    printer.waitForBytes(m.queries.size() + m.setup.size(), 2000);
    EXPECT_TRUE(printer.waitDelivered());
    printer.clear();
    pauses.ms.clear();
  }
  Bytes sent(size_t expected) {
    if (expected) printer.waitForBytes(expected, 2000);
    EXPECT_TRUE(printer.waitDelivered());
    return printer.received();
  }
  FakePrinter printer;
  PauseRecorder pauses;
  ConsultaStatus status;
};

TEST_F(Status, LateAnswerIsTakenBySecondReadWithoutNewRequest) {
  connectAs(0);
  printer.setStatus(2, 0x40);
  // Later than one read's budget, within two.
  printer.setReplyDelayMs(250);
  EXPECT_EQ(1, status.StatusPrinterIndice(1));
  EXPECT_BYTES(hex("10 04 02 10 04 02 10 04 02"), sent(9));
}

TEST_F(Status, BadModeOrTypeSendsNothingAndClearsTheBuffer) {
  connectAs(0);
  for (int mode : {2, 16, 49, -1}) {
    char out[40];
    memset(out, 'X', sizeof out);
    EXPECT_EQ(-99, status.ConsultaStatusImpressora(1, mode, out)) << mode;
    for (int k = 0; k < 30; ++k) EXPECT_EQ(0, out[k]) << mode << " " << k;
    EXPECT_EQ('X', out[30]);
  }
  EXPECT_EQ(-1, status.StatusPrinterIndice(0));
  EXPECT_EQ(-1, status.StatusPrinterIndice(9));
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(Status, BitsAreReadFromTheSignedByte) {
  EXPECT_EQ(1, status.comparebit(static_cast<char>(0x80), 7));
  EXPECT_EQ(0, status.comparebit(0x7F, 7));
  EXPECT_EQ(1, status.comparebit(0x04, 2));
  EXPECT_EQ(0, status.ConsultaAllStatusImpressora(1, nullptr));
}

TEST_F(Status, CoverReadsStaleAnswerAwayFirst) {
  connectAs(0);
  printer.send(hex("00 00"));  // an answer nobody asked for
  printer.setStatus(2, 0x04);
  ASSERT_TRUE(printer.waitSent());
  EXPECT_EQ(1, status.Estado_Tampa());
  EXPECT_EQ((std::vector<unsigned long>{300, 100, 100}), pauses.ms);
}

TEST_F(Status, PrinterSummary) {
  connectAs(0);
  // Error bit clear, on line, paper present, cover closed: 1.
  printer.setStatus(2, 0x00);
  printer.setStatus(1, 0x00);
  printer.setStatus(4, 0x00);
  EXPECT_EQ(1, PrinterController::getInstance()->StatusPrinter());
  // Paper end decides at the third type.
  printer.setStatus(4, 0x40);
  EXPECT_EQ(-1, PrinterController::getInstance()->StatusPrinter());
  // No answer to the first type.
  printer.clearStatus(2);
  EXPECT_EQ(-1, PrinterController::getInstance()->StatusPrinter());
}

TEST_F(Status, PrinterStillAnswersAfterPrinting) {
  connectAs(0);
  PrinterController* pc = PrinterController::getInstance();
  EXPECT_TRUE(pc->Get_Printer(Type_Printer::GetInstance()->getModelCommand()));
  EXPECT_BYTES(hex("1D 49 43"), sent(3));  // no ESC @ before it
  // A reply that names another model: false, and the model is kept.
  printer.setIdentity(0x43, "KV210");
  EXPECT_FALSE(pc->Get_Printer(Type_Printer::GetInstance()->getModelCommand()));
  EXPECT_EQ(0, Type_Printer::GetInstance()->getType());
  // The search stops at a zero byte of the reply.
  printer.setIdentity(0x43, std::string("\0KV-410", 7));
  EXPECT_FALSE(pc->Get_Printer(Type_Printer::GetInstance()->getModelCommand()));
  // A silent printer: false.
  printer.setSilent(true);
  EXPECT_FALSE(pc->Get_Printer(Type_Printer::GetInstance()->getModelCommand()));
}

TEST_F(Status, AnyParenthesisIsTheHrdModel) {
  connectAs(3);
  printer.setIdentity(1, "x(");
  EXPECT_TRUE(PrinterController::getInstance()->Get_Printer("\x1D\x49\x01"));
}

}  // namespace
