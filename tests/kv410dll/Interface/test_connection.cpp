// The first connect over TCP: the configuration file, the identification of
// each model and the exact bytes of the set-up, and what a printer that is
// not one of ours, is silent or has gone away gets.
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "ConnectedPrinter.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/TestDir.h"

using namespace kvtest;

namespace {

// The text of the ETHERNET log file of today, whatever the weekday.
std::string ethernetLog() {
  std::string text;
  DIR* d = opendir(".");
  if (!d) return text;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind("LOG-KV410-ETHERNET-", 0) == 0) {
      const Bytes b = readFile(name);
      text.append(b.begin(), b.end());
    }
  }
  closedir(d);
  return text;
}

class FirstConnect : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    pauses.install();
    writeEthernetIni(printer.address());
  }
  void TearDown() override { Seams::reset(); }
  FakePrinter printer;
  PauseRecorder pauses;
};

TEST_P(FirstConnect, IdentifiesTheModelAndSendsItsSetUp) {
  const ModelCase& m = GetParam();
  answerAs(printer, m);
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(m.type, Type_Printer::GetInstance()->getType());
  const Bytes expected = concat({m.queries, m.setup});
  printer.waitForBytes(expected.size(), 2000);
  ASSERT_TRUE(printer.waitDelivered());
  ASSERT_EQ(1u, printer.sessions().size());
  EXPECT_BYTES(expected, printer.sessions()[0]);
  // Saved before the identification and after the set-up, in the writer's form.
  EXPECT_EQ("ETHERNET", iniValue("KV410.METODO_DE_COMUNICACAO"));
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
  EXPECT_EQ(1, is_TarvikKV410);

  // The next entry finds the model and sends only its own bytes.
  char name[16];
  memset(name, 'X', sizeof name);
  EXPECT_EQ(1, KV410_ModeloImpressora(name));
  EXPECT_STREQ(m.display, name);
  for (size_t i = strlen(m.display); i < 10; ++i) EXPECT_EQ(0, name[i]) << i;
  EXPECT_EQ('X', name[10]);
  ASSERT_TRUE(waitConnections(printer, 2));
  ASSERT_TRUE(printer.waitDelivered());
  EXPECT_TRUE(printer.sessions()[1].empty());
}

INSTANTIATE_TEST_SUITE_P(Models, FirstConnect, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

class Connection : public ::testing::Test {
 protected:
  void SetUp() override {
    pauses.install();
    // The template's serial method searches the fixed device names: none opens.
    Seams::setDeviceMap([](const std::string&) { return kvtest::testDir() + "/no-device"; });
  }
  void TearDown() override { Seams::reset(); }
  PauseRecorder pauses;
};

TEST_F(Connection, FirstCallCreatesTheConfigurationFromTheTemplate) {
  // No file: the controller's first load writes the template (serial, which
  // can't connect here), and nothing is saved over it by a failed connect.
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  const Bytes ini = readFile("CONVERSOR.ini");
  EXPECT_EQ(579u, ini.size());
  EXPECT_BYTES(bytes("\n\r[KV410]\n\r   PORTA = /dev/ttyACM0\n\r"), Bytes(ini.begin(), ini.begin() + 36));
  // fecharPorta closes the transport object the connect made.
  EXPECT_EQ(1, KV410_fecharPorta());
}

TEST_F(Connection, SendBeforeAnyConnectConnectsButSendsNothing) {
  FakePrinter printer;
  writeEthernetIni(printer.address());
  printer.setIdentity(1, "KV");
  printer.setIdentity(0x43, "KV-410");
  PrinterController* pc = PrinterController::getInstance();
  EXPECT_EQ(0, pc->send("ab", 2));
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  const Bytes setUp = hex("1B 40 1D 49 01 1B 40 1D 49 43 1B 74 10 10 05 02");
  printer.waitForBytes(setUp.size(), 2000);
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(setUp, printer.received());
}

// The model's name is looked for in the whole reply, zero bytes and all.
struct ZeroReply {
  const char* label;
  std::vector<std::pair<uint8_t, std::string>> identity;
  int type;
};
void PrintTo(const ZeroReply& r, std::ostream* os) { *os << r.label; }

class ZeroByteReply : public Connection, public ::testing::WithParamInterface<ZeroReply> {};

TEST_P(ZeroByteReply, ModelNameAfterAZeroByteIsRecognised) {
  const ZeroReply& r = GetParam();
  FakePrinter printer;
  writeEthernetIni(printer.address());
  for (const auto& kv : r.identity) printer.setIdentity(kv.first, kv.second);
  ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(r.type, Type_Printer::GetInstance()->getType());
}

INSTANTIATE_TEST_SUITE_P(
    Models, ZeroByteReply,
    ::testing::Values(ZeroReply{"KV410", {{1, "KV"}, {0x43, std::string("\0KV-410\0", 8)}}, 0},
                      ZeroReply{"KV210", {{1, "KV"}, {0x43, "ABCDEFGH"}, {0x10, std::string("\0\0KV210", 7)}}, 1},
                      ZeroReply{"KV410_48c", {{1, "KV"}, {0x43, std::string("\0_OMBRA75", 9)}}, 4}),
    [](const ::testing::TestParamInfo<ZeroReply>& i) { return std::string(i.param.label); });

TEST_F(Connection, FecharPortaBeforeAnyConnectFindsNoTransport) { EXPECT_EQ(0, KV410_fecharPorta()); }

TEST_F(Connection, UnknownPrinterIsRefusedAfterTwoProbesAndSixQueries) {
  FakePrinter printer;
  writeEthernetIni(printer.address(), "", "[SISTEMA]\nLOG = 1\n");
  printer.setIdentity(1, "SOMEONE");
  printer.setIdentity(0x43, "ELSE");
  printer.setIdentity(0x10, "ENTIRELY");
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  const Bytes probe = hex("1B 40 1D 49 01");
  const Bytes detection = concat({probe, hex("1B 40 1D 49 43 1B 40 1D 49 10 1B 40 1D 49 01")});
  printer.waitForBytes(2 * detection.size(), 2000);
  ASSERT_TRUE(printer.waitDelivered());
  ASSERT_EQ(1u, printer.sessions().size());
  EXPECT_BYTES(concat({detection, detection}), printer.sessions()[0]);
  EXPECT_EQ(0, is_TarvikKV410);
  EXPECT_EQ(nullptr, Type_Printer::GetInstance());
  const std::string log = ethernetLog();
  EXPECT_NE(std::string::npos, log.find("IMPRESSORA CONECTADA N\xC3O \xC9 UMA KV-410.")) << log;

  // The next call runs the whole detection again; a known reply now is taken,
  // but the flag stays down.
  printer.setIdentity(0x43, "KV-410");
  EXPECT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(0, is_TarvikKV410);
  ASSERT_NE(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(0, Type_Printer::GetInstance()->getType());
}

TEST_F(Connection, ShortReplyIsLoggedWithItsFill) {
  FakePrinter printer;
  writeEthernetIni(printer.address(), "", "[SISTEMA]\nLOG = 1\n");
  printer.setIdentity(1, "KV");
  printer.setIdentity(0x43, "KV-410");
  EXPECT_EQ(1, KV410_eBuscarPortaVelocidade());
  EXPECT_NE(std::string::npos, ethernetLog().find("Classe instanciada = KV-41000000000000000"));
}

TEST_F(Connection, SilentPrinterFailsWithinTheReadBudget) {
  FakePrinter printer;
  writeEthernetIni(printer.address());
  printer.setSilent(true);
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  printer.waitForBytes(10, 2000);
  ASSERT_TRUE(printer.waitDelivered());
  // Two probes, each unanswered: nothing further is asked.
  EXPECT_BYTES(hex("1B 40 1D 49 01 1B 40 1D 49 01"), printer.received());
  EXPECT_EQ(0, is_TarvikKV410);
  // Every entry that needs the printer gives its failure code.
  char out[32] = {0};
  EXPECT_EQ(-1, KV410_Estado_Tampa());
  EXPECT_EQ(0, KV410_iAcionarGaveta());
  EXPECT_EQ(0, KV410_rConsultaStatusImpressora(1, 0, out));
  EXPECT_EQ(0, KV410_ModeloImpressora(out));
  EXPECT_EQ(0, KV410_regTabulacao(const_cast<char*>("8")));
}

TEST_F(Connection, VanishedPrinterGivesFailureCodes) {
  std::string address;
  {
    FakePrinter printer;
    address = printer.address();
    writeEthernetIni(address);
    printer.setIdentity(1, "KV");
    printer.setIdentity(0x43, "KV-410");
    ASSERT_EQ(1, KV410_eBuscarPortaVelocidade());
  }
  // Nothing listens on the port any more: connects are refused.
  char out[32] = {0};
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(-1, KV410_Estado_Tampa());
  EXPECT_EQ(0, KV410_iAcionarGaveta());
  EXPECT_EQ(0, KV410_rConsultaStatusImpressora(5, 1, out));
  EXPECT_EQ(0, KV410_ConsultaNumeroSerie(out));
  EXPECT_EQ(0, KV410_rStatusGaveta(out));
  EXPECT_EQ(0, KV410_regCodePageAutomatico("1"));
}

TEST_F(Connection, AddressSettingTooLongIsRefusedBeforeAnySocket) {
  FakePrinter printer;
  // 16 characters of host: no field takes it, nothing is cut to fit.
  writeEthernetIni("127.0.0.1000000:" + std::to_string(printer.port()));
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(0, printer.connections());
}

TEST_F(Connection, MethodIsComparedWholeAndCaseSensitively) {
  FakePrinter printer;
  printer.setIdentity(1, "KV");
  printer.setIdentity(0x43, "KV-410");
  writeEthernetIni(printer.address());
  // "ethernet" is not ETHERNET: the serial transport is chosen, and kept.
  {
    std::string ini;
    const Bytes b = readFile("CONVERSOR.ini");
    ini.assign(b.begin(), b.end());
    ini.replace(ini.find("= ETHERNET"), 10, "= ethernet");
    writeFile("CONVERSOR.ini", ini);
  }
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  // Reloaded with the right name, the transport made first stays.
  writeEthernetIni(printer.address());
  KV410_setSize_Qrcode(3);
  EXPECT_EQ(0, KV410_eBuscarPortaVelocidade());
  EXPECT_EQ(0, printer.connections());
}

}  // namespace
