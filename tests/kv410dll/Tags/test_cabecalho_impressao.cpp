// The receipt header end to end over TCP to the fake printer, on every model
// type: from CABECALHO through KV410_iImprimirTexto, from the tag's content,
// and from a fiscal receipt's header printed by its own markup printer. The
// logo is read back from the bands that arrived.
#include <string>

#include "KV410DLL.h"
#include "Protocol/ImprimeTexto.h"
#include "RQ/PrinterController.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"
#include "Utils/Seams.h"
#include "kv410dll/Comum/BandasPagina.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "kv410dll/Tags/Marcacao.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

bool logoPreto(int x, int y) { return (x + 2 * y) % 5 == 0 || y == 29; }

class CabecalhoImpresso : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    pausas.install();
    monoFixture(40, 30, logoPreto).write("logo.bmp");
  }
  void TearDown() override { Seams::reset(); }

  // Every print reloads "CONVERSOR.ini", so the header goes into the file
  // before the first connect (which saves the file in its own layout).
  void conectar(const std::string& cabecalho) {
    writeEthernetIni(printer.address());
    Bytes b = readFile("CONVERSOR.ini");
    std::string ini(b.begin(), b.end());
    const size_t pos = ini.find("CABECALHO = NULL");
    ASSERT_NE(std::string::npos, pos);
    ini.replace(pos, 16, "CABECALHO = " + cabecalho);
    writeFile("CONVERSOR.ini", ini);
    const ModelCase& m = GetParam();
    answerAs(printer, m);
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    PrinterController::getInstance()->disconnect();
    ASSERT_TRUE(printer.waitForBytes(m.queries.size() + m.setup.size(), 5000));
    ASSERT_TRUE(printer.waitDelivered());
    printer.clear();
  }
  int imprimir(const std::string& texto) {
    std::vector<char> t(texto.begin(), texto.end());
    t.push_back('\0');
    return KV410_iImprimirTexto(t.data());
  }
  // The bytes that arrived once they stop: code page, the header, the rest.
  Bytes chegou(size_t n) { return takeSent(printer, n); }

  // The logo block (types other than 1) read back and checked; the offset behind it.
  size_t logo(const Bytes& b, size_t pos, int tipo) {
    const char* tabela = tipo == 2 ? "07" : tipo == 3 ? "08" : "10";
    EXPECT_BYTES(esperado(std::string("1B 40 1B 4C 1B 74 ") + tabela), Bytes(b.begin() + pos, b.begin() + pos + 7));
    LogoLido l = lerBandasPagina(b, pos + 7, tipo == 2 || tipo == 3);
    EXPECT_EQ("", l.erro);
    EXPECT_EQ(40, l.w);
    EXPECT_EQ(30, l.h);
    const long passo = (tipo == 0 || tipo == 4) ? 48 : 24;
    EXPECT_EQ((std::vector<long>{0, passo}), l.ys);
    for (int y = 0; y < 48 && l.erro.empty(); ++y)
      for (int x = 0; x < 40; ++x) EXPECT_EQ(y < 30 && logoPreto(x, y), l.at(x, y)) << x << "," << y;
    return l.fim;
  }

  // The text area beside a 40-dot logo, ALTURA_CABECALHO 4, then the text,
  // the page printed, the reset and the code page.
  std::string texto(int tipo, const std::string& corpo) {
    const int d = tipo == 2 ? 5 * 12 : 5 * 24 * ((tipo == 0 || tipo == 4) ? 2 : 1);
    char area[64];
    snprintf(area, sizeof area, "1B 57 35 00 09 00 00 02 %02X %02X ", d & 0xFF, d >> 8);
    return area + corpo + " 0C 1B 40 " + codePage(tipo);
  }

  PauseRecorder pausas;
  FakePrinter printer;
};

TEST_P(CabecalhoImpresso, DoConversorIni) {
  const int tipo = GetParam().type;
  conectar("<logo>logo.bmp</logo><b>Loja</b>\\nRua 1");
  ASSERT_EQ(1, imprimir("<cabecalho></cabecalho>ok"));
  const Bytes b = chegou(20);
  const Bytes cp = esperado(codePage(tipo));
  ASSERT_GT(b.size(), cp.size());
  EXPECT_BYTES(cp, Bytes(b.begin(), b.begin() + 3));
  if (tipo == 1) {
    EXPECT_BYTES(esperado("'Loja' 0A 'Rua 1' 'ok'"), Bytes(b.begin() + 3, b.end()));
    return;
  }
  const size_t fim = logo(b, 3, tipo);
  EXPECT_BYTES(esperado(texto(tipo, "1B 45 01 'Loja' 1B 45 00 0A 'Rua 1'") + " 'ok'"),
               Bytes(b.begin() + static_cast<long>(fim), b.end()));
}

TEST_P(CabecalhoImpresso, DoConteudoDaTag) {
  const int tipo = GetParam().type;
  conectar("<logo>logo.bmp</logo>ignorado");
  ASSERT_EQ(1, imprimir("<cabecalho>Caixa 2</cabecalho>"));
  const Bytes b = chegou(10);
  if (tipo == 1) {
    EXPECT_BYTES(esperado(std::string(codePage(tipo)) + " 'Caixa 2'"), b);
    return;
  }
  const size_t fim = logo(b, 3, tipo);
  EXPECT_BYTES(esperado(texto(tipo, "'Caixa 2'")), Bytes(b.begin() + static_cast<long>(fim), b.end()));
}

// A fiscal receipt fills the header after building its markup printer.
TEST_P(CabecalhoImpresso, DeUmCupom) {
  const int tipo = GetParam().type;
  conectar("NULL");
  PrinterController* pc = PrinterController::getInstance();
  ASSERT_EQ(1, pc->connect());
  {
    ImprimeTexto it;
    strcpy(Cabecalho::cabecalho_xml, "<logo>logo.bmp</logo><c>EMITENTE</c>");
    Cabecalho::ImpXml = true;
    char markup[] = "<cabecalho></cabecalho>";
    ASSERT_EQ(1, it.tratarTexto(markup, 0));
  }
  pc->disconnect();
  EXPECT_FALSE(Cabecalho::ImpXml);
  const Bytes b = chegou(10);
  const std::string c = tipo == 3 ? "1B 16 01 'EMITENTE' 1B 16 00" : "1B 4D 01 'EMITENTE' 1B 4D 00";
  if (tipo == 1) {
    EXPECT_BYTES(esperado(std::string(codePage(tipo)) + " 'EMITENTE'"), b);
    return;
  }
  const size_t fim = logo(b, 3, tipo);
  EXPECT_BYTES(esperado(texto(tipo, c)), Bytes(b.begin() + static_cast<long>(fim), b.end()));
}

INSTANTIATE_TEST_SUITE_P(Modelos, CabecalhoImpresso, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

}  // namespace
