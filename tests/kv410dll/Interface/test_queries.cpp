// The query, drawer and setting entries against the fake printer over TCP:
// what reaches the printer, what the caller's buffer gets, the second
// attempts and their pauses, and what "CONVERSOR.ini" keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "ConnectedPrinter.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using namespace kvtest;

namespace {

#define EXPECT_BYTES_SENT(b)          \
  do {                                \
    const Bytes expected_ = (b);      \
    EXPECT_BYTES(expected_, sent(expected_.size())); \
  } while (0)

class Entries : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses.install();
    writeEthernetIni(printer.address());
    answerAs(printer, model);
  }
  void TearDown() override { Seams::reset(); }
  // Identifies the printer, then forgets what that sent and paused.
  void connectFirst() {
    ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
    const ModelCase& m = model;
    ASSERT_TRUE(printer.waitForBytes(m.queries.size() + m.setup.size(), 3000));
    ASSERT_TRUE(printer.waitDelivered());
    printer.clear();
    pauses.ms.clear();
  }
  // What the printer got so far; the fake reads on its own thread, so wait
  // for the bytes expected and for everything written to be in.
  Bytes sent(size_t expected = 0) {
    if (expected) printer.waitForBytes(expected, 2000);
    EXPECT_TRUE(printer.waitDelivered());
    return printer.received();
  }
  FakePrinter printer;
  PauseRecorder pauses;
  ModelCase model = modelCases()[0];  // the model the fake answers as: a KV-410
};

// Part of the status table: type, DLE EOT n asked, reply byte, digit, text.
struct StatusRow {
  int type;
  uint8_t request;
  uint8_t reply;
  const char* digit;
  const char* text;
};

TEST_F(Entries, StatusQueriesFollowTheTable) {
  connectFirst();
  // Each type tests one bit of its DLE EOT answer; rows in pairs: bit set, clear.
  const StatusRow rows[] = {
      /* 1 */ {1, 2, 0x40, "1", "Impressora em falha"},   /* 2 */ {1, 2, 0xBF, "0", "Impressora operacional"},
      /* 3 */ {2, 1, 0x08, "0", "Impressora Off-line"},   /* 4 */ {2, 1, 0xF7, "1", "Impressora On-line"},
      /* 5 */ {3, 4, 0x40, "1", "Fim de papel"},          /* 6 */ {3, 4, 0x00, "0", "Papel Ok"},
      /* 7 */ {4, 3, 0x08, "0", "Guilhotina nao detectada"}, /* 8 */ {4, 3, 0x00, "1", "Guilhotina detectada"},
      /* 9 */ {5, 2, 0x04, "1", "Tampa termica aberta"},  /* 10 */ {5, 2, 0xFB, "0", "Tampa termica fechada"},
      /* 11 */ {6, 4, 0x08, "0", "Papel acabando"},       /* 12 */ {6, 4, 0x00, "1", "Papel Ok"},
      /* 13 */ {7, 1, 0x04, "0", "Gaveta fechada"},       /* 14 */ {7, 1, 0x00, "1", "Gaveta aberta"},
      /* 15 */ {8, 5, 0x20, "1", "Sem cheque"},           /* 16 */ {8, 5, 0xDF, "0", "Com cheque"},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const StatusRow& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    printer.setStatus(r.request, r.reply);
    char out[40];
    memset(out, 'X', sizeof out);
    EXPECT_EQ(1, KV410_rConsultaStatusImpressora(r.type, 0, out));
    EXPECT_STREQ(r.digit, out);
    for (int k = 1; k < 30; ++k) EXPECT_EQ(0, out[k]) << k;
    EXPECT_EQ('X', out[30]);  // 30 bytes written, no more
    EXPECT_EQ(1, KV410_rConsultaStatusImpressora(r.type, 1, out));
    EXPECT_STREQ(r.text, out);
    // Over TCP: three requests a query, no stale read and no 200 ms pause.
    const Bytes req = {0x10, 0x04, r.request};
    EXPECT_BYTES_SENT(concat({req, req, req, req, req, req}));
    printer.clear();
    printer.clearStatus(r.request);
  }
  EXPECT_EQ(0u, pauses.count(200));
  EXPECT_EQ(2u * 16 * 3, pauses.count(50));
}

TEST_F(Entries, StatusTypeWithoutQueryIsRefusedAtOnce) {
  char out[40];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(-99, KV410_rConsultaStatusImpressora(0, 0, out));
  EXPECT_EQ(-99, KV410_rConsultaStatusImpressora(9, 1, out));
  EXPECT_EQ(-99, KV410_rConsultaStatusImpressora(-2147483647 - 1, 0, out));
  EXPECT_EQ('X', out[0]);
  EXPECT_EQ(0, printer.connections());
  EXPECT_TRUE(pauses.ms.empty());
}

// A mode it can't write is refused as a type without a query is: at once,
// without holding the call lock through reconnections.
TEST_F(Entries, StatusWithBadModeIsRefusedAtOnce) {
  connectFirst();
  const int connections = printer.connections();
  pauses.ms.clear();
  char out[40];
  for (int modo : {2, -1, 100}) {
    SCOPED_TRACE(modo);
    memset(out, 'X', sizeof out);
    EXPECT_EQ(-99, KV410_rConsultaStatusImpressora(1, modo, out));
    EXPECT_EQ('X', out[0]);
  }
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(connections, printer.connections());
  EXPECT_TRUE(pauses.ms.empty());
}

TEST_F(Entries, UnansweredStatusGivesZeroAfterThreeAttempts) {
  connectFirst();
  char out[40];
  EXPECT_EQ(0, KV410_rConsultaStatusImpressora(3, 0, out));
  // Each attempt: one request, two reads of nothing; then a new connection.
  EXPECT_BYTES_SENT(hex("10 04 04 10 04 04 10 04 04"));
  EXPECT_EQ(2u, pauses.count(10000));
  EXPECT_EQ(4, printer.connections());
  EXPECT_EQ(0, out[0]);
}

// One reading asks three times and takes the last answer.
TEST_F(Entries, StatusTakesTheLastOfThreeAnswers) {
  connectFirst();
  printer.setStatusSequence(4, {0x00, 0x00, 0x40});
  char out[40];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(1, KV410_rConsultaStatusImpressora(3, 1, out));
  EXPECT_STREQ("Fim de papel", out);
  EXPECT_BYTES_SENT(hex("10 04 04 10 04 04 10 04 04"));
  EXPECT_EQ(0u, pauses.count(10000));
}

TEST_F(Entries, StatusAnsweredOnlyAtTheThirdAttemptCounts) {
  connectFirst();
  printer.setStatusSequence(4, {-1, -1, 0x40});  // "Fim de papel" from the third attempt on
  char out[40];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(1, KV410_rConsultaStatusImpressora(3, 1, out));
  EXPECT_STREQ("Fim de papel", out);
  // Attempts 1 and 2 end at their unanswered first request; attempt 3 asks three times.
  EXPECT_BYTES_SENT(hex("10 04 04 10 04 04 10 04 04 10 04 04 10 04 04"));
  EXPECT_EQ(2u, pauses.count(10000));
  EXPECT_EQ(4, printer.connections());
}

TEST_F(Entries, CoverState) {
  connectFirst();
  printer.setStatus(2, 0x04);
  EXPECT_EQ(1, KV410_Estado_Tampa());
  EXPECT_BYTES_SENT(hex("10 04 02 10 04 02"));
  // 1 s before the lock, 300 ms after the stale read, 100 ms before each read.
  EXPECT_EQ((std::vector<unsigned long>{1000, 300, 100, 100}), pauses.ms);
  printer.setStatus(2, 0xFB);
  EXPECT_EQ(0, KV410_Estado_Tampa());
}

TEST_F(Entries, SilentCoverQueryReturnsAfterTwoAttempts) {
  connectFirst();
  EXPECT_EQ(-1, KV410_Estado_Tampa());
  // Two attempts of one request each (its reads time out); never a hang.
  EXPECT_BYTES_SENT(hex("10 04 02 10 04 02"));
  EXPECT_EQ(3, printer.connections());
}

TEST_F(Entries, DrawerPulse) {
  connectFirst();
  EXPECT_EQ(1, KV410_iAcionarGaveta());
  EXPECT_BYTES_SENT(hex("1B 70 00 96 FF"));
  EXPECT_TRUE(pauses.ms.empty());
}

TEST_F(Entries, SerialNumber) {
  connectFirst();
  printer.setIdentity(0x44, "_0123456789");
  char out[20];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(1, KV410_ConsultaNumeroSerie(out));
  EXPECT_STREQ("_0123456789", out);
  EXPECT_EQ('X', out[15]);
  // Asked once, then the printer is reset.
  EXPECT_BYTES_SENT(hex("1B 40 1D 49 44 1B 40"));
  EXPECT_EQ(1u, pauses.count(500));
}

TEST_F(Entries, SerialNumberWithoutTenDigitsIsAskedFourTimesPerAttempt) {
  connectFirst();
  printer.setIdentity(0x44, "_01234A6789");
  char out[20];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(-1, KV410_ConsultaNumeroSerie(out));
  EXPECT_STREQ("_01234A6789", out);
  const Bytes ask = hex("1B 40 1D 49 44");
  EXPECT_BYTES_SENT(concat({ask, ask, ask, ask, ask, ask, ask, ask}));
}

TEST_F(Entries, LongSerialAnswerStaysTerminated) {
  connectFirst();
  printer.setIdentity(0x44, "_0123456789ABCDEFGH");
  char out[20];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(1, KV410_ConsultaNumeroSerie(out));
  EXPECT_STREQ("_0123456789ABC", out);
  EXPECT_EQ('X', out[15]);
}

TEST_F(Entries, DrawerState) {
  connectFirst();
  printer.setStatus(1, 0x04);
  char out[40];
  EXPECT_EQ(1, KV410_rStatusGaveta(out));
  EXPECT_STREQ("0", out);
  EXPECT_EQ(0, KV410_rConsultaStatusCompleto(out));
}

TEST_F(Entries, CodePageSetting) {
  connectFirst();
  EXPECT_EQ(-99, KV410_regCodePageAutomatico("2"));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(1, KV410_regCodePageAutomatico("0"));
  EXPECT_BYTES_SENT(hex("1B 74 00"));
  EXPECT_EQ("0", iniValue("KV410.CODEPAGE_AUTOMATICO"));
  printer.clear();
  EXPECT_EQ(1, KV410_regCodePageAutomatico("1"));
  EXPECT_BYTES_SENT(hex("1B 74 10"));
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
}

TEST_F(Entries, TabStops) {
  connectFirst();
  EXPECT_EQ(1, KV410_regTabulacao(const_cast<char*>("8,16,24")));
  EXPECT_BYTES_SENT(hex("1B 44 08 10 18 00"));
  EXPECT_EQ("8,16,24", iniValue("KV410.TABULACAO"));
  printer.clear();
  EXPECT_EQ(-99, KV410_regTabulacao(const_cast<char*>("10,300")));
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ("8,16,24", iniValue("KV410.TABULACAO"));
}

TEST_F(Entries, FinalLineFeedSetting) {
  EXPECT_EQ(1, KV410_regEnterFinal("1"));
  EXPECT_EQ("1", iniValue("KV410.ENTERAUTOMATICO"));
  EXPECT_EQ(-99, KV410_regEnterFinal("A"));
  EXPECT_EQ(-99, KV410_regEnterFinal(""));
  EXPECT_EQ("1", iniValue("KV410.ENTERAUTOMATICO"));
  EXPECT_EQ(1, KV410_regEnterFinal("0"));
  EXPECT_EQ("0", iniValue("KV410.ENTERAUTOMATICO"));
  EXPECT_EQ(0, printer.connections());
}

TEST_F(Entries, SetUpWithCodePageAndFinalLineFeedOffSendsOnlyTheModelBytes) {
  // With both options off, the first connect sends only the model's bytes.
  writeEthernetIni(printer.address());
  {
    const Bytes b = readFile("CONVERSOR.ini");
    std::string ini(b.begin(), b.end());
    ini.replace(ini.find("CODEPAGE_AUTOMATICO = 1"), 23, "CODEPAGE_AUTOMATICO = 0");
    writeFile("CONVERSOR.ini", ini);
  }
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_BYTES_SENT(hex("1B 40 1D 49 01 1B 40 1D 49 43 10 05 02"));
}

TEST_F(Entries, QrCodeSizeIsClampedAndSaved) {
  const struct {
    int given, stored;
  } rows[] = {{9, 7}, {1, 2}, {5, 5}, {-3, 2}, {7, 7}, {2, 2}};
  for (const auto& r : rows) {
    KV410_setSize_Qrcode(r.given);
    EXPECT_EQ(std::to_string(r.stored), iniValue("KV410.TAMANHO_QRCODE")) << r.given;
  }
  // The other keys stay as the file had them.
  EXPECT_EQ(printer.address(), iniValue("KV410.IP_E_PORTA"));
  EXPECT_EQ("ETHERNET", iniValue("KV410.METODO_DE_COMUNICACAO"));
}

TEST_F(Entries, NullBuffersAreRefusedWithoutTraffic) {
  EXPECT_EQ(-99, KV410_rConsultaStatusImpressora(1, 0, nullptr));
  EXPECT_EQ(-99, KV410_ConsultaNumeroSerie(nullptr));
  EXPECT_EQ(-99, KV410_rStatusGaveta(nullptr));
  EXPECT_EQ(-99, KV410_ModeloImpressora(nullptr));
  EXPECT_EQ(0, printer.connections());
  // The lock was released on every path.
  EXPECT_EQ(0, pthread_mutex_trylock(&lockKV410));
  pthread_mutex_unlock(&lockKV410);
}

class KvbEntries : public Entries {
 protected:
  void SetUp() override {
    model = modelCases()[2];
    Entries::SetUp();
  }
};

TEST_F(KvbEntries, DrawerStateIsNotReadOnThisModel) {
  connectFirst();
  char out[8];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(0, KV410_rStatusGaveta(out));
  EXPECT_EQ('X', out[0]);
  EXPECT_TRUE(sent().empty());
}

class Kv48cEntries : public Entries {
 protected:
  void SetUp() override {
    Entries::SetUp();
    printer.setIdentity(0x43, "_OMBRA75");
  }
};

TEST_F(Kv48cEntries, SerialNumberIsNotAskedOnThisModelAndComesBackEmpty) {
  connectFirst();
  char out[16];
  memset(out, 'X', sizeof out);
  EXPECT_EQ(1, KV410_ConsultaNumeroSerie(out));
  // No number to give: an empty text, not what the buffer held before.
  EXPECT_EQ('\0', out[0]);
  EXPECT_EQ('X', out[1]);
  EXPECT_TRUE(sent().empty());
}

}  // namespace
