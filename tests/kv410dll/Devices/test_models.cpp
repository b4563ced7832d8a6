// The model factory and the five models' values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../Interface/ConnectedPrinter.h"
#include "Communication/Abstract_Printer.h"
#include "KV410DLL.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using namespace kvtest;

namespace {

struct FactoryRow {
  const char* reply;
  int type;  // -1: no model
};

TEST(Factory, FirstKnownTextInItsOwnOrderDecides) {
  const FactoryRow rows[] = {
      /* 1 */ {"xxKV210xx", 1},
      /* 2 */ {"_KV-410_", 0},
      /* 3 */ {"(HRD)", 3},
      /* 4 */ {"RX-7720", 2},
      /* 5 */ {"_OMBRA75", 4},
      /* 6 KV210 before KV-410 */ {"KV-410 KV210", 1},
      /* 7 KV-410 before ( */ {"(KV-410", 0},
      /* 8 ( before _OMBRA75 and RX-7720 */ {"_OMBRA75 RX-7720 (", 3},
      /* 9 case-sensitive */ {"kv-410", -1},
      /* 10 */ {"", -1},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    Type_Printer* m = Type_Printer::GetInstance(rows[i].reply);
    EXPECT_EQ(m, Type_Printer::GetInstance());
    if (rows[i].type < 0) {
      EXPECT_EQ(nullptr, m);
    } else {
      ASSERT_NE(nullptr, m);
      EXPECT_EQ(rows[i].type, m->getType());
    }
  }
}

TEST(Factory, UnknownReplyDiscardsTheCurrentModel) {
  ASSERT_NE(nullptr, Type_Printer::GetInstance("KV-410"));
  EXPECT_EQ(nullptr, Type_Printer::GetInstance("nothing known"));
  EXPECT_EQ(nullptr, Type_Printer::GetInstance());
  delete Type_Printer::GetInstance("KV210");  // destroying it clears the current model
  EXPECT_EQ(nullptr, Type_Printer::GetInstance());
}

struct ModelRow {
  const char* reply;
  int type, lines;
  const char* typeLine;
  const char* query;
  const char* codePage;
  const char* modelo;
  const char* name;
  int memoria;   // iCarregarBMPMemoria / iImprimirBMPMemoria without a printer: -27 when the model lacks it
  int serial;    // getNumberSerial of the models that don't ask
};

TEST(Models, ValuesOfTheFiveModels) {
  const ModelRow rows[] = {
      {"KV-410", 0, 56, "\n<ln></ln>", "\x1D\x49\x43", "\x1B\x74\x10", "KV-410", "KV-410", 0, 0},
      {"KV210", 1, 64, "<ln></ln>", "\x1D\x49\x10", "\x1B\x74\x19", "KV210", "KV-210", -27, 0},
      {"RX-7720", 2, 64, "<ln></ln>", "\x1D\x49\x01", "\x1B\x74\x07", "RX-7720", "KVB-7000", 0, 0},
      {"(", 3, 56, "<tc>-</tc>", "\x1D\x49\x01", "\x1B\x74\x08", "(", "KV-960", -27, 0},
      {"_OMBRA75", 4, 64, "<ln></ln>", "\x1D\x49\x43", "\x1B\x74\x10", "_OMBRA75", "KV-410", 0, 1},
  };
  for (const ModelRow& r : rows) {
    SCOPED_TRACE(r.name + std::string(" type ") + std::to_string(r.type));
    Type_Printer* m = Type_Printer::GetInstance(r.reply);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(r.type, m->getType());
    EXPECT_EQ(r.lines, m->Get_Printer_Total_Linhas());
    EXPECT_STREQ(r.typeLine, m->Get_Printer_Type_Line());
    EXPECT_EQ(0, memcmp(r.query, m->getModelCommand(), 3));
    EXPECT_EQ(0, memcmp(r.codePage, m->getCommandCodePage(), 3));
    EXPECT_STREQ(r.modelo, m->getModelo());
    EXPECT_STREQ(r.name, m->getNomeImpressora());
    EXPECT_EQ(1, m->iImprimirArquivo(const_cast<char*>("x")));
    if (r.memoria == -27) {
      EXPECT_EQ(-27, m->iCarregarBMPMemoria(const_cast<char*>("x.bmp"), 0));
      EXPECT_EQ(-27, m->iImprimirBMPMemoria());
    }
    if (r.type != 3) {
      EXPECT_EQ(1, m->ImprimirCheque(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    if (r.type != 0) {
      char out[16];
      memset(out, 'X', sizeof out);
      EXPECT_EQ(r.serial, m->getNumberSerial(out));
      // Nothing written, but the 48-column model, which has no number to
      // give and answers success, gives an empty text.
      EXPECT_EQ(r.type == 4 ? '\0' : 'X', out[0]);
    }
  }
  // Only that model prints no colour image: 0, like a send that failed, never
  // a success for an image that was not printed.
  EXPECT_EQ(0, Type_Printer::GetInstance("RX-7720")->iImprimirImagem(const_cast<char*>("x.bmp")));
}

// The code page setting of a model goes through a Register: sent to the
// printer, and the flag kept in the file.
class CodePage : public ::testing::TestWithParam<int> {};

TEST_P(CodePage, ModelSendsItsOwnCommand) {
  const ModelCase m = modelCases()[GetParam()];
  FakePrinter printer;
  writeEthernetIni(printer.address());
  answerAs(printer, m);
  PauseRecorder pauses;
  pauses.install();
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  ASSERT_TRUE(printer.waitForBytes(m.queries.size() + m.setup.size(), 2000));
  EXPECT_TRUE(printer.waitDelivered());
  printer.clear();
  EXPECT_EQ(1, KV410_regCodePageAutomatico("1"));
  ASSERT_TRUE(printer.waitForBytes(3, 2000));
  EXPECT_BYTES(Bytes(m.setup.begin(), m.setup.begin() + 3), printer.received());
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
  Seams::reset();
}

INSTANTIATE_TEST_SUITE_P(Models, CodePage, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
