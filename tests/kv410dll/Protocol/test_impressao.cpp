// KV410_iImprimirTexto end to end over TCP to the fake printer: the bytes of
// every tag for each model, the status file, refusals, and the confirmation
// of long prints, with the clock and the pauses under the test's control.
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "Tags/Tag_tc.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "kv410dll/Tags/Marcacao.h"

using namespace kvtest;

namespace {

// The pauses the library asks for move a clock of the test's own, ten times
// as far, so a time-out of seconds passes in a fraction of it.
struct Relogio {
  int64_t agora = 1000;
  std::vector<unsigned long> pausas;
  std::function<void(unsigned long)> aoPausar;
  void instalar() {
    Seams::setClock([this] { return agora; });
    Seams::setSleep([this](unsigned long ms) {
      pausas.push_back(ms);
      agora += static_cast<int64_t>(ms) * 10;
      if (aoPausar) aoPausar(ms);
    });
  }
  size_t quantas(unsigned long ms) const {
    size_t c = 0;
    for (unsigned long p : pausas) c += p == ms;
    return c;
  }
};

class TextoImpressao : public ::testing::Test {
 protected:
  void SetUp() override {
    relogio.instalar();
    instante = instanteDeTeste();
    Seams::setWallTime([this] { return instante; });
  }
  void TearDown() override { Seams::reset(); }

  // The first connect of the process identifies the model; what the test
  // looks at is what comes after it.
  // Each print reloads "CONVERSOR.ini" (the QR tag's constructor does), so
  // settings of a case go into the file: "KEY = old" replaced by "KEY = new".
  void conectar(const ModelCase& m, const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
    conectar(printer, m, trocas);
  }
  void conectar(FakePrinter& p, const ModelCase& m,
                const std::vector<std::pair<std::string, std::string>>& trocas = {}) {
    writeEthernetIni(p.address());
    Bytes b = readFile("CONVERSOR.ini");
    std::string ini(b.begin(), b.end());
    for (const auto& t : trocas) {
      size_t pos = ini.find(t.first);
      ASSERT_NE(std::string::npos, pos) << t.first;
      ini.replace(pos, t.first.size(), t.second);
    }
    writeFile("CONVERSOR.ini", ini);
    answerAs(p, m);
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    PrinterController::getInstance()->disconnect();
    // The identification and set-up bytes are all in before the slate is cleared.
    ASSERT_TRUE(p.waitForBytes(m.queries.size() + m.setup.size(), 3000));
    ASSERT_TRUE(p.waitDelivered());
    p.clear();
  }
  int imprimir(const std::string& texto) {
    std::vector<char> t(texto.begin(), texto.end());
    t.push_back('\0');
    int r = KV410_iImprimirTexto(t.data());
    EXPECT_TRUE(printer.waitDelivered());
    return r;
  }

  // What reached the printer once the expected count has arrived, and
  // everything written so far.
  Bytes chegou(const Bytes& esperados) {
    printer.waitForBytes(esperados.size(), 3000);
    EXPECT_TRUE(printer.waitDelivered());
    return printer.received();
  }

  FakePrinter printer;
  Relogio relogio;
  time_t instante;
};

// Every tag of this group in one text, and its bytes on each model.
const char* const kTodas =
    "<b>B</b><c>C</c><da>D</da><e>E</e><n>N</n><s>S</s><xl>X</xl>"
    "<ce>ce</ce>\n<ad>ad</ad>"
    "<bmp></bmp><l></l><tb>t</tb><dti></dti><hri></hri>"
    "<cespl>30</cespl><slm>10</slm><sp>2</sp><mg>2|3</mg>"
    "<gui></gui><gui>T</gui><g></g>.<confgui>k</confgui>"
    "<sn>2</sn><sl>3</sl><a>a</a><bm></bm>"
    "<tc>-</tc><ln></ln>"
    "ação<dt></dt><hr></hr>";

Bytes bytesDeTodas(int tipo) {
  const bool metade = tipo == 1 || tipo == 2;
  const int w = Tagtc::larguraLinha(tipo);
  const std::string regua = (tipo == 0 || tipo == 3) ? "1D 76 30 00 40 00 02 00 64*AA 63*55 54"
                                                      : "1D 76 30 00 48 00 02 00 71*AA A0 71*55 50";
  return esperado(std::string(codePage(tipo)) +
                  " 1B 45 01 'B' 1B 45 00" + (tipo == 3 ? " 1B 16 01 'C' 1B 16 00" : " 1B 4D 01 'C' 1B 4D 00") +
                  " 1B 21 10 'D' 1B 21 00  1B 21 20 'E' 1B 21 00  1B 21 00 'N' 1B 21 00"
                  " 1B 2D 01 'S' 1B 2D 00  1B 21 20 'X' 1B 21 00"
                  " 1B 61 01 'ce' 0A 1B 61 00  1B 61 02 'ad' 0A 1B 61 00"
                  " 1C 70 01 00  0A  09 't'" +
                  (metade ? " 1B 33 0F" : " 1B 33 1E") +
                  " 1B 4A 0A  20 20 00  1D 4C 18 00 1D 57 C4 01"
                  " 1B 40 1D 56 42 00 00 00 1B 74 10  1B 40 1D 56 43 00 00 00 1B 74 10  1B 70 00 96 FF  'k'"
                  " 1E 1E  1B 64 03  'a' " +
                  std::to_string(w - 1) + "*2D 00 2D " + regua + " 'a' E7 E3 'o'  '05/03/26' 00  '09:07:03' 00 00");
}

class TextoModelos : public TextoImpressao, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(TextoModelos, TodasAsTagsChegamComoEsperado) {
  const ModelCase& m = GetParam();
  conectar(m);
  Criar_ArqStatus("0");
  ASSERT_EQ(1, imprimir(kTodas));
  // One connection for the identification, one for the print.
  const Bytes esperados = bytesDeTodas(m.type);
  EXPECT_BYTES(esperados, chegou(esperados));
  EXPECT_EQ(2u, printer.sessions().size());
  EXPECT_EQ("1\n", statusFile());
  // The print turned the automatic code page on in the file.
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
}

INSTANTIATE_TEST_SUITE_P(Modelos, TextoModelos, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

const ModelCase& kv410() {
  static const std::vector<ModelCase> casos = modelCases();
  return casos[0];
}

TEST_F(TextoImpressao, EnterAutomaticoEAlinhamento) {
  conectar(kv410(), {{"ENTERAUTOMATICO = 0", "ENTERAUTOMATICO = 1"}, {"ENTER_ALINHAMENTO = 0", "ENTER_ALINHAMENTO = 1"}});
  ASSERT_EQ(1, imprimir("<ce>x</ce>\ny"));
  const Bytes esperados = esperado("1B 74 10 0A 1B 61 31 'x' 0A 1B 61 00 'y' 0A");
  EXPECT_BYTES(esperados, chegou(esperados));
}

// "0" goes to the status file before the connect, so a print that fails never
// reads as confirmed.
TEST_F(TextoImpressao, StatusSemImpressora) {
  writeEthernetIni("127.0.0.1:1");
  Criar_ArqStatus("1");
  EXPECT_EQ(0, imprimir("abc"));
  EXPECT_EQ("0\n", statusFile());
  EXPECT_EQ(0, KV410_Consulta_UltimaImpressao());
}

TEST_F(TextoImpressao, ParametroInvalidoNadaEnvia) {
  conectar(kv410());
  Criar_ArqStatus("1");
  EXPECT_EQ(-99, imprimir("antes<sl>0</sl>depois"));
  EXPECT_EQ(-99, imprimir("<tc>\x1B</tc>"));
  EXPECT_EQ(-99, imprimir(""));
  EXPECT_TRUE(printer.received().empty());
  EXPECT_EQ("0\n", statusFile());
}

TEST_F(TextoImpressao, AcentosEmLatin1) {
  conectar(kv410());
  ASSERT_EQ(1, imprimir("Ação É ü"));
  const Bytes esperados = esperado("1B 74 10 'A' E7 E3 'o ' C9 ' ' FC");
  EXPECT_BYTES(esperados, chegou(esperados));
}

// Output of 500 to 14999 bytes is reported printed after a pause of 1 s.
TEST_F(TextoImpressao, SaidaMediaPausaUmSegundo) {
  conectar(kv410());
  ASSERT_EQ(1, imprimir(std::string(499, 'x')));
  EXPECT_EQ(0u, relogio.quantas(1000));
  ASSERT_EQ(1, imprimir(std::string(500, 'x')));
  EXPECT_EQ(1u, relogio.quantas(1000));
  EXPECT_EQ("1\n", statusFile());
}

// 15000 bytes or more: the printer must answer its identification query.
TEST_F(TextoImpressao, SaidaLongaConfirmada) {
  conectar(kv410());
  ASSERT_EQ(1, imprimir("<sp>14999</sp>"));  // 14999 spaces and their 0x00: 15000 bytes
  Bytes esperados = concat({hex("1B 74 10"), Bytes(14999, 0x20), hex("00 1D 49 43")});
  EXPECT_BYTES(esperados, chegou(esperados));
  EXPECT_EQ("1\n", statusFile());
}

TEST_F(TextoImpressao, TempoEsgotadoComFimDePapel) {
  conectar(kv410());
  printer.setIdentity(0x43, "");  // no longer answers the identification
  printer.setStatus(2, 0x12);
  printer.setStatus(4, 0x12 | 0x40);  // paper end
  const int64_t inicio = relogio.agora;
  Criar_ArqStatus("0");
  EXPECT_EQ(0, imprimir("<sp>15000</sp>"));
  EXPECT_EQ("0\n", statusFile());
  // TIMEOUT 30000 in the file: at least that long on the library's clock.
  EXPECT_GE(relogio.agora - inicio, 30000);
  const Bytes b = printer.received();
  ASSERT_GT(b.size(), 15004u);
  // Each communication test is three DLE EOT 2; count them as one.
  std::string q;
  size_t i = 15004;
  while (i + 2 < b.size()) {
    if (b[i] == 0x1D && b[i + 1] == 0x49 && b[i + 2] == 0x43) {
      q += 'Q';
      i += 3;
    } else if (b[i] == 0x10 && b[i + 1] == 0x04 && b[i + 2] == 0x02) {
      q += 'T';
      i += 9;
    } else if (b[i] == 0x10 && b[i + 1] == 0x04 && b[i + 2] == 0x04) {
      q += 'P';
      i += 9;
    } else {
      ADD_FAILURE() << "unexpected byte at " << i << ": " << dump(b, i);
      break;
    }
  }
  // Passes 0 (both), 3, 5, 6, 9, 10, 12, 15 (both), 18, 20, 21, 24, 25 ...
  const std::string plano = "QTQTQQTQQTQTQQ";
  ASSERT_GE(q.size(), plano.size()) << q;
  EXPECT_EQ(plano, q.substr(0, plano.size())) << q;
  EXPECT_EQ('P', q.back()) << q;
  EXPECT_EQ(1u, static_cast<size_t>(std::count(q.begin(), q.end(), 'P')));
}

// Settings up to 5000 ms give 10 s.
TEST_F(TextoImpressao, TempoMinimoDeDezSegundos) {
  conectar(kv410(), {{"TIMEOUT = 30000", "TIMEOUT = 4000"}});
  printer.setIdentity(0x43, "");
  printer.setStatus(2, 0x12);
  printer.setStatus(4, 0x12);
  const int64_t inicio = relogio.agora;
  EXPECT_EQ(0, imprimir("<sp>15000</sp>"));
  const int64_t gasto = relogio.agora - inicio;
  EXPECT_GE(gasto, 10000);
  EXPECT_LT(gasto, 30000);
}

// The printer stops answering; after the pause of 10 s and a new connection
// it answers again: confirmed, and the printer is reset.
TEST_F(TextoImpressao, ReconexaoConfirma) {
  conectar(kv410());
  printer.setIdentity(0x43, "");
  printer.clearStatus(2);
  relogio.aoPausar = [this](unsigned long ms) {
    if (ms == 10000) printer.setIdentity(0x43, "_KV-410_V1");
  };
  Criar_ArqStatus("0");
  EXPECT_EQ(1, imprimir("<sp>15000</sp>"));
  EXPECT_EQ("1\n", statusFile());
  EXPECT_EQ(1u, relogio.quantas(10000));
  // The text, one identification query and one unanswered DLE EOT 2, then on
  // the new connection the query and ESC @.
  printer.waitForBytes(15004 + 3 + 3 + 3 + 2, 3000);
  EXPECT_TRUE(printer.waitDelivered());
  const std::vector<Bytes> s = printer.sessions();
  ASSERT_GE(s.size(), 3u);
  EXPECT_BYTES(hex("1D 49 43 1B 40"), s.back());
}

// The printer is gone for good at the reconnection: the print fails at once.
TEST_F(TextoImpressao, ReconexaoFalha) {
  auto outra = std::make_unique<FakePrinter>();
  conectar(*outra, kv410());
  outra->setIdentity(0x43, "");
  outra->clearStatus(2);
  relogio.aoPausar = [&outra](unsigned long ms) {
    if (ms == 10000) outra.reset();
  };
  Criar_ArqStatus("0");
  std::vector<char> t(15000, 'x');
  t.push_back('\0');
  EXPECT_EQ(0, KV410_iImprimirTexto(t.data()));
  EXPECT_EQ(nullptr, outra);
  EXPECT_EQ("0\n", statusFile());
  EXPECT_EQ(1u, relogio.quantas(10000));
}

// The side variant puts its extra text after "Leitor QR Code" and the
// character behind it, or at the end when the output ends sooner.
TEST_F(TextoImpressao, VarianteComTextoExtra) {
  conectar(kv410());
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  ImprimeTexto it;
  char meio[] = "<b>Leitor QR Code: fim</b>";
  ASSERT_EQ(1, it.tratarTextoNFCe(meio, "[QR]", 0));
  char fim[] = "Leitor QR Code:";
  ASSERT_EQ(1, it.tratarTextoNFCe(fim, "[QR]", 0));
  char sem[] = "nada";
  ASSERT_EQ(1, it.tratarTextoNFCe(sem, "[QR]", 0));
  PrinterController::getInstance()->disconnect();
  EXPECT_TRUE(printer.waitDelivered());
  const Bytes esperados = esperado(
      "1B 74 10 1B 45 01 'Leitor QR Code:[QR] fim' 1B 45 00  1B 74 10 'Leitor QR Code:[QR]'  1B 74 10 'nada'");
  EXPECT_BYTES(esperados, chegou(esperados));
}

TEST_F(TextoImpressao, StatusDaImpressora) {
  conectar(kv410());
  PrinterController::getInstance()->connect();
  printer.setStatus(2, 0x12);
  printer.setStatus(4, 0x12);
  EXPECT_EQ(1, StatusPrinter());
  printer.setStatus(4, 0x12 | 0x40);  // paper end
  EXPECT_EQ(-1, StatusPrinter());
  printer.setStatus(4, 0x12);
  printer.setStatus(2, 0x12 | 0x04);  // cover open
  EXPECT_EQ(-1, StatusPrinter());
  printer.clearStatus(2);
  EXPECT_EQ(-1, StatusPrinter());
  PrinterController::getInstance()->disconnect();
}

// A tag that answers "0" reports a communication failure: nothing of the
// text goes out, the configured final line feed does, and the print failed.
class TagSemComunicacao : public ProtocolGeneric {
 public:
  TagSemComunicacao() { definirTags("<zz>", 4, "</zz>", 5); }
  char* getBytes() override { return recusar(TagErro::COMUNICACAO); }
};

TEST_F(TextoImpressao, FalhaDeComunicacaoDeUmaTag) {
  conectar(kv410());
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  ImprimeTexto it;
  it.acrescentarTag(new TagSemComunicacao);
  char texto[] = "abc<zz>def";
  MasterController::getInstance()->cfg.ENTERAUTOMATICO = '1';
  Criar_ArqStatus("0");
  EXPECT_EQ(0, it.tratarTexto(texto, 0));
  MasterController::getInstance()->cfg.ENTERAUTOMATICO = '0';
  EXPECT_EQ(0, it.tratarTexto(texto, 0));
  EXPECT_EQ(0, it.tratarTexto_Gravar_Disco(texto, 0));
  PrinterController::getInstance()->disconnect();
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_BYTES(hex("0A"), chegou(hex("0A")));
  EXPECT_EQ("0\n", statusFile());
  EXPECT_TRUE(readFile("printer.dat").empty());
}

TEST_F(TextoImpressao, SemModeloNadaEnvia) {
  writeEthernetIni(printer.address());
  ImprimeTexto it;
  char texto[] = "<c>abc</c>";
  EXPECT_EQ(0, it.tratarTexto(texto, 0));
  // No tag runs without a model, not even to refuse its argument.
  char recusado[] = "<sl>0</sl>";
  EXPECT_EQ(0, it.tratarTexto(recusado, 0));
  EXPECT_TRUE(printer.received().empty());
}

TEST(TextoTempo, GetTimeout) {
  const struct {
    const char* texto;
    int ms;
  } casos[] = {{"30000", 30000}, {"4000", 4000}, {"", 100}, {"99", 100}, {"100", 100}, {"12a", -1},
               {"-5", -1},      {"12345678", 12345678}};
  for (const auto& c : casos) {
    CFG& k = MasterController::getInstance()->cfg;
    memset(k.TIMEOUT, 0, sizeof k.TIMEOUT);
    memcpy(k.TIMEOUT, c.texto, strlen(c.texto));
    EXPECT_EQ(c.ms, GetTimeout()) << c.texto;
  }
}

TEST(TextoTempo, VerificaPrinter) {
  std::vector<unsigned long> pausas;
  Seams::setSleep([&](unsigned long ms) { pausas.push_back(ms); });
  usarModelo(0);
  VerificaPrinter(99);
  VerificaPrinter(20000);
  EXPECT_TRUE(pausas.empty());
  const struct {
    int tipo, size;
    unsigned long ms;
  } casos[] = {{1, 99, 100}, {1, 100, 1000}, {1, 101, 500}, {1, 15000, 500}, {1, 15001, 1000}, {3, 99, 100},
               {3, 15001, 1000}};
  for (const auto& c : casos) {
    usarModelo(c.tipo);
    pausas.clear();
    VerificaPrinter(c.size);
    ASSERT_EQ(1u, pausas.size()) << c.tipo << " " << c.size;
    EXPECT_EQ(c.ms, pausas[0]) << c.tipo << " " << c.size;
  }
  for (int tipo : {2, 4}) {
    usarModelo(tipo);
    pausas.clear();
    VerificaPrinter(20000);
    EXPECT_TRUE(pausas.empty());
  }
  Seams::reset();
}

}  // namespace
