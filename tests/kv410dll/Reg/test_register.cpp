// The stored settings: checks, what reaches the printer and what the record
// and "CONVERSOR.ini" keep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../Interface/ConnectedPrinter.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Reg/Register.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using namespace kvtest;

namespace {

CFG& cfg() { return MasterController::getInstance()->cfg; }

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses.install();
    writeEthernetIni(printer.address());
    answerAs(printer, modelCases()[0]);
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    // Connecting sends the model's queries and setup. They are awaited and cleared here so that
    // each test sees only its own bytes.
    printer.waitForBytes(modelCases()[0].queries.size() + modelCases()[0].setup.size(), 2000);
    EXPECT_TRUE(printer.waitDelivered());
    printer.clear();
  }
  void TearDown() override {
    // The connection is closed while the test's seams are still in place; only then are they
    // reset.
    PrinterController::getInstance()->disconnect();
    Seams::reset();
  }
  Bytes sent(size_t expected) {
    // An expected size of 0 skips the wait for bytes, but delivery is still awaited, so an empty
    // result means nothing was sent. Each call also clears what it returns.
    if (expected) printer.waitForBytes(expected, 2000);
    EXPECT_TRUE(printer.waitDelivered());
    Bytes b = printer.received();
    printer.clear();
    return b;
  }
  FakePrinter printer;
  PauseRecorder pauses;
};

struct TabRow {
  std::string list;
  int result;
  const char* command;  // hex, empty: nothing sent
  // "<kept>" marks a refused list: the record must hold what it held before the row.
  std::string stored;
};

TEST_F(Settings, TabStops) {
  const std::string longList = "1,2,3,4,5,6,7,8,9,10,11,1";  // 25 characters
  const TabRow rows[] = {
      /* 1 ESC D n1..nk NUL */ {"8,16,24", 1, "1B 44 08 10 18 00", "8,16,24"},
      /* 2 */ {"5", 1, "1B 44 05 00", "5"},
      /* 3 stops need not ascend; blanks before a number are skipped */ {"24, 8", 1, "1B 44 18 08 00", "24, 8"},
      /* 4 sent whole, stored as its first 20 characters */
      {longList, 1, "1B 44 01 02 03 04 05 06 07 08 09 0A 0B 01 00", longList.substr(0, 20)},
      /* 5 empty */ {"", -99, "", "<kept>"},
      /* 6 31 characters */ {std::string(31, '1'), -99, "", "<kept>"},
      /* 7 first stop 0 */ {"0,8", -99, "", "<kept>"},
      /* 8 a stop above 255 */ {"10,300", -99, "", "<kept>"},
      /* 9 an empty field reads 0 */ {"10,,20", -99, "", "<kept>"},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const TabRow& r = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    // strnlen stops at the field's size, so a value that fills the field without a closing NUL is
    // still read correctly. The earlier value is taken first because the refused rows compare
    // against it.
    const std::string before(cfg().TABULACAO, strnlen(cfg().TABULACAO, sizeof cfg().TABULACAO));
    {
      // The inner block ends the Register before the file is read, because its destruction is what
      // saves the record.
      Register reg;
      EXPECT_EQ(r.result, reg.regTabulacao(r.list.c_str()));
    }
    const Bytes command = hex(r.command);
    EXPECT_BYTES(command, sent(command.size()));
    const std::string now(cfg().TABULACAO, strnlen(cfg().TABULACAO, sizeof cfg().TABULACAO));
    EXPECT_EQ(r.stored == "<kept>" ? before : r.stored, now);
    EXPECT_EQ(now, iniValue("KV410.TABULACAO"));
  }
}

TEST_F(Settings, CodePageFlag) {
  {
    Register reg;
    // Flag 0 sends code page 0 whatever command is given.
    EXPECT_EQ(1, reg.regCodepageAutomatico("0", "\x1B\x74\x19"));
    EXPECT_BYTES(hex("1B 74 00"), sent(3));
    EXPECT_EQ('0', cfg().CODEPAGE_AUTOMATICO);
    EXPECT_EQ(1, reg.regCodepageAutomatico("1", "\x1B\x74\x19"));
    // Already stored: still sent.
    EXPECT_EQ(1, reg.regCodepageAutomatico("1", "\x1B\x74\x19"));
    // Flag 1 sends the caller's command unchanged, here once for each of the two calls.
    EXPECT_BYTES(hex("1B 74 19 1B 74 19"), sent(6));
    // Refused arguments, null included, answer -99 and send nothing.
    EXPECT_EQ(-99, reg.regCodepageAutomatico("2", "\x1B\x74\x19"));
    EXPECT_EQ(-99, reg.regCodepageAutomatico(nullptr, "\x1B\x74\x19"));
    EXPECT_TRUE(sent(0).empty());
  }
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
}

TEST_F(Settings, CodePageNotSentKeepsTheFlag) {
  PrinterController::getInstance()->disconnect();
  {
    Register reg;
    // With no connection the command cannot go out. The answer is 0, unlike the -99 of a refused
    // argument, and the file still holds the flag.
    EXPECT_EQ(0, reg.regCodepageAutomatico("0", "\x1B\x74\x10"));
  }
  EXPECT_EQ("0", iniValue("KV410.CODEPAGE_AUTOMATICO"));
}

TEST_F(Settings, FlagsAndCutterLines) {
  // One Register serves every row, so the stored flag carries over: after "1", the refused "A" and
  // "" leave '1'. "10" is accepted and stored as its first character.
  Register reg;
  const struct {
    const char* flag;
    int result;
    char stored;
  } flags[] = {{"1", 1, '1'}, {"A", -99, '1'}, {"", -99, '1'}, {"10", 1, '1'}, {"0", 1, '0'}, {nullptr, -99, '0'}};
  for (const auto& f : flags) {
    EXPECT_EQ(f.result, reg.regEnterFinal(f.flag)) << (f.flag ? f.flag : "null");
    EXPECT_EQ(f.stored, cfg().ENTERAUTOMATICO);
    EXPECT_EQ(f.result, reg.regModoGaveta(f.flag));
    EXPECT_EQ(f.stored, cfg().MODO_GAVETA);
  }
  // "0" and "10000" are refused, while "12" and "1234" are accepted.
  EXPECT_EQ(-99, reg.regLinhasGuilhotina("0"));
  EXPECT_EQ(-99, reg.regLinhasGuilhotina("10000"));
  EXPECT_EQ(1, reg.regLinhasGuilhotina("12"));
  // All four bytes are compared: a shorter value is filled up with NULs, and "1234" takes all four
  // with no terminator.
  EXPECT_EQ(0, memcmp("12\0\0", cfg().LINHAS_GUILHOTINA, 4));
  EXPECT_EQ(1, reg.regLinhasGuilhotina("1234"));
  EXPECT_EQ(0, memcmp("1234", cfg().LINHAS_GUILHOTINA, 4));
  EXPECT_TRUE(sent(0).empty());
}

TEST_F(Settings, DrawerModeIsKeptInMemoryOnly) {
  {
    // Both flags are set in the same block. ENTERAUTOMATICO reaching the file proves that the save
    // ran, so the absence of MODO_GAVETA is not due to a missed save.
    Register reg;
    EXPECT_EQ(1, reg.regModoGaveta("1"));
    EXPECT_EQ(1, reg.regEnterFinal("1"));
  }
  EXPECT_EQ("1", iniValue("KV410.ENTERAUTOMATICO"));
  EXPECT_EQ("<absent>", iniValue("KV410.MODO_GAVETA"));
  // A reload keeps it.
  Register again;
  EXPECT_EQ('1', cfg().MODO_GAVETA);
}

TEST_F(Settings, ConstructionReloadsAndDropsUnsavedChanges) {
  // Set directly in the record, so the file still holds '0', and constructing a Register loads
  // that over it.
  cfg().ENTERAUTOMATICO = '1';
  {
    Register reg;
    EXPECT_EQ('0', cfg().ENTERAUTOMATICO);
    EXPECT_EQ(-99, reg.regEnterFinal("x"));
  }
  // Saved even after a refusal.
  EXPECT_EQ("0", iniValue("KV410.ENTERAUTOMATICO"));
}

}  // namespace
