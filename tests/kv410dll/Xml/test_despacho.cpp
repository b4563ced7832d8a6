// The fiscal XML entries end to end: requests the dispatcher refuses before
// anything prints, and the SAT receipts as they reach the fake printer on
// each model, their Code 128 and QR codes read back from the bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Documento.h"
#include "Impressao.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "support/BmpFixture.h"
#include "support/SharedData.h"

using namespace kvtest;

namespace {

void escrever(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// The n-th assinaturaQRCODE of a file, cut out of its text.
std::string assinatura(const std::string& path, int n) {
  const Bytes b = readFile(path);
  const std::string t(b.begin(), b.end());
  size_t p = 0;
  for (int i = 0; i <= n; ++i) p = t.find("<assinaturaQRCODE>", p) + 18;
  return t.substr(p, t.find("</assinaturaQRCODE>", p) - p);
}

const char* const CHAVE_UM_ITEM = "35261144555666000177599004567890000421234561";
const char* const QR_UM_ITEM =
    "35261144555666000177599004567890000421234561|20261224091503|4.50|98765432100|QUJDRA==";

class Entradas : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    Seams::setClock([this] { return agora; });
    Seams::setSleep([this](unsigned long ms) { agora += static_cast<int64_t>(ms) * 10; });
  }
  void TearDown() override { Seams::reset(); }

  void conectar(const ModelCase& m) { connectAndClear(printer, m); }
  int porArquivo(const std::string& path, int tipoCupom = 0) {
    std::vector<char> p = cstr(path);
    int r = KV410_iImprimirXML(p.data(), nullptr, nullptr, tipoCupom, nullptr, nullptr, 0, false);
    EXPECT_TRUE(printer.waitDelivered());
    return r;
  }
  int porTexto(const std::string& xml, int tipoCupom = 0) {
    std::vector<char> x = cstr(xml);
    int r = KV410_iImprimirXMLString(x.data(), nullptr, nullptr, tipoCupom, nullptr, nullptr, 0, false);
    EXPECT_TRUE(printer.waitDelivered());
    return r;
  }

  FakePrinter printer;
  int64_t agora = 1000;
};

TEST_P(Entradas, VendaPorArquivoEPorTexto) {
  const ModelCase& m = GetParam();
  conectar(m);
  // By file: the code page step, the receipt, the QR and the key.
  ASSERT_EQ(1, porArquivo(fixturePath("venda-um-item.xml")));
  Bytes got = printer.received();
  EXPECT_BYTES(hex(codePage(m.type)), Bytes(got.begin(), got.begin() + 3));
  EXPECT_EQ(std::vector<std::string>{CHAVE_UM_ITEM}, codigos128(got));
  EXPECT_EQ(std::vector<std::string>{QR_UM_ITEM}, qrcodes(got, m.type));
  EXPECT_TRUE(BytesContain(got, bytes("Padaria P\xE3o Quente")));
  EXPECT_TRUE(BytesContain(got, bytes("CUPOM FISCAL ELETR\xD4NICO - SAT")));
  EXPECT_TRUE(BytesContain(got, hex("1D 56 42 00"))) << "the cut";
  EXPECT_EQ("1\n", statusFile());
  EXPECT_FALSE(Cabecalho::ImpXml);

  // By text: the same receipt.
  printer.clear();
  ASSERT_EQ(1, porTexto(fixture("venda-um-item.xml")));
  Bytes porTextoBytes = printer.received();
  EXPECT_EQ(std::vector<std::string>{CHAVE_UM_ITEM}, codigos128(porTextoBytes));
  EXPECT_EQ(std::vector<std::string>{QR_UM_ITEM}, qrcodes(porTextoBytes, m.type));
}

TEST_P(Entradas, CancelamentoDuasChavesDoisQr) {
  const ModelCase& m = GetParam();
  conectar(m);
  ASSERT_EQ(1, porArquivo(fixturePath("cancelamento.xml")));
  const Bytes got = printer.received();
  const std::vector<std::string> chaves = {"35261144555666000177599004567890000421234561",
                                           "35261144555666000177599004567890000431234568"};
  EXPECT_EQ(chaves, codigos128(got));
  const std::vector<std::string> qr = {chaves[0] + "|20261224091503|4.50|98765432100|REVGRw==",
                                       chaves[1] + "|20261224092011|4.50|98765432100|REVGRw=="};
  EXPECT_EQ(qr, qrcodes(got, m.type));
}

TEST_P(Entradas, MarcacaoNosValoresNaoComanda) {
  const ModelCase& m = GetParam();
  conectar(m);
  ASSERT_EQ(1, porArquivo(fixturePath("venda-marcacao.xml")));
  const Bytes got = printer.received();
  EXPECT_FALSE(BytesContain(got, hex("1B 70"))) << "no drawer pulse";
  EXPECT_TRUE(BytesContain(got, bytes("<gui></gui>Ana")));
  EXPECT_TRUE(BytesContain(got, bytes("<g></g>P\xC3O<sp>")));
  // One cut only: the receipt's own.
  size_t cortes = 0;
  for (size_t p = procurar(got, hex("1D 56 42")); p != std::string::npos; p = procurar(got, hex("1D 56 42"), p + 1))
    ++cortes;
  EXPECT_EQ(1u, cortes);
}

TEST_P(Entradas, AmostrasCompartilhadas) {
  KV_SHARED_FILE_OR_SKIP(venda, "fiscal-samples/cfe-venda.xml");
  KV_SHARED_FILE_OR_SKIP(cancelamento, "fiscal-samples/cfe-cancelamento.xml");
  const ModelCase& m = GetParam();
  conectar(m);
  ASSERT_EQ(1, porArquivo(venda));
  Bytes got = printer.received();
  EXPECT_EQ(std::vector<std::string>{"35150708723218000186599000040190000215133408"}, codigos128(got));
  // key | dEmi hEmi | vCFe | no consumer | the SAT's signature
  EXPECT_EQ(std::vector<std::string>{"35150708723218000186599000040190000215133408|20150718154423|2.00||" +
                                     assinatura(venda, 0)},
            qrcodes(got, m.type));
  // The same document as text.
  printer.clear();
  const Bytes vendaTexto = readFile(venda);
  ASSERT_EQ(1, porTexto(std::string(vendaTexto.begin(), vendaTexto.end())));
  EXPECT_EQ(std::vector<std::string>{"35150708723218000186599000040190000215133408"}, codigos128(printer.received()));
  printer.clear();
  ASSERT_EQ(1, porArquivo(cancelamento));
  got = printer.received();
  EXPECT_EQ((std::vector<std::string>{"35150908723218000186599000040190000360539948",
                                      "35150908723218000186599000040190000378585470"}),
            codigos128(got));
  // The cancelled sale with the sale's time, the cancellation with its own.
  EXPECT_EQ((std::vector<std::string>{
                "35150908723218000186599000040190000360539948|20150911175840|2.00||" + assinatura(cancelamento, 0),
                "35150908723218000186599000040190000378585470|20150911175921|2.00||" + assinatura(cancelamento, 0)}),
            qrcodes(got, m.type));
}

INSTANTIATE_TEST_SUITE_P(Modelos, Entradas, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

class Recusas : public Entradas {};

// Each refusal answers its code with nothing sent past the entry's code page
// step.
TEST_F(Recusas, PedidosRecusadosNadaImprimem) {
  conectar(modelCases()[0]);
  escrever("nota.Xml", "<outro/>");
  escrever("a.xml.bak", "<outro/>");
  mkdir("dir.v2", 0700);
  escrever("dir.v2/nota", "<outro/>");
  escrever("quebrado.xml", "<CFe><infCFe>");
  escrever("texto.txt", "<CFe/>");
  escrever("sem-id.xml", fixture("venda-sem-id.xml"));
  escrever("raiz.xml", "<cfe/>");
  {
    std::string t = fixture("venda-um-item.xml");
    t.replace(t.find("QUJDRA=="), 8, "&lt;/qrcode&gt;&lt;g&gt;&lt;/g&gt;");
    escrever("qr-marcado.xml", t);
    t = fixture("cancelamento.xml");
    t.replace(t.find("CFe35261144555666000177599004567890000421234561"), 47,
              "CFe3526114455566600017759900456789000042&lt;g&gt;&lt;/g&gt;");
    escrever("chave-marcada.xml", t);
  }
  mkfifo("fila.xml", 0600);
  // Sparse: its size alone refuses it.
  { int fd = open("grande.xml", O_CREAT | O_WRONLY, 0600); ASSERT_EQ(0, ftruncate(fd, 16L * 1024 * 1024 + 1)); close(fd); }
  struct Caso {
    const char* path;
    int tipoCupom;
    int esperado;
  } casos[] = {
      {"semponto", 0, -99},          // 1. no '.' at all
      {"texto.txt", 0, -99},         // 2. no .XML after the first '.'
      {"nota.Xml", 0, 0},            // 3. name accepted, root not known
      {"a.xml.bak", 0, 0},           // 4. ".XML" anywhere after the first '.'
      {"dir.v2/nota", 0, -99},       // 5. the first '.' is the folder's
      {"nota.Xml", 2, -99},          // 6. no receipt type 2
      {"nota.Xml", 18, -99},         // 7. by its low four bits
      {"nota.Xml", 16, 0},           // 8. 16 is type 0
      {"ausente.xml", 0, -99},       // 9. no file: not parsed
      {"quebrado.xml", 0, -99},      // 10. truncated document
      {"raiz.xml", 0, 0},            // 11. names compared with their case
      {"fila.xml", 0, -99},          // 12. a FIFO, at once
      {"grande.xml", 0, -99},        // 13. above 16 MiB
      {"sem-id.xml", 0, -99},        // 14. a request that never went through the SAT
      {"qr-marcado.xml", 0, -99},    // 15. a '<' in the QR content would end its tag early
      {"chave-marcada.xml", 0, -99}, // 16. and in a key, its Code 128
  };
  for (const Caso& c : casos) {
    printer.clear();
    EXPECT_EQ(c.esperado, porArquivo(c.path, c.tipoCupom)) << c.path << " " << c.tipoCupom;
    // All of this case's bytes, before the next case clears the record.
    printer.waitForBytes(3, 3000);
    const Bytes got = printer.received();
    EXPECT_BYTES(hex("1B 74 10"), got) << c.path;
  }
  // The text entry skips the name checks: a path is text that doesn't parse.
  printer.clear();
  EXPECT_EQ(-99, porTexto("nota.xml"));
  EXPECT_EQ(-99, porTexto(""));
  EXPECT_EQ(-99, porTexto(fixture("venda-sem-id.xml")));
  EXPECT_EQ(1, porTexto(fixture("venda-um-item.xml"), 1));
}

TEST_F(Recusas, SemImpressoraZero) {
  writeEthernetIni("127.0.0.1:1");
  std::vector<char> p = cstr(fixturePath("venda-um-item.xml"));
  EXPECT_EQ(0, KV410_iImprimirXML(p.data(), nullptr, nullptr, 0, nullptr, nullptr, 0, false));
  std::vector<char> x = cstr(fixture("venda-um-item.xml"));
  EXPECT_EQ(0, KV410_iImprimirXMLString(x.data(), nullptr, nullptr, 0, nullptr, nullptr, 0, false));
  EXPECT_EQ("0\n", statusFile());
}

TEST_F(Recusas, ConfiguracaoRestauradaEmTodoCaminho) {
  IniDeTeste ini;
  ini.metodo = "ETHERNET";
  ini.ipPorta = printer.address();
  ini.write();
  // The stored switches the other way round from a receipt's.
  {
    Bytes b = readFile("CONVERSOR.ini");
    std::string t(b.begin(), b.end());
    t.replace(t.find("ENTERAUTOMATICO = 0"), 19, "ENTERAUTOMATICO = 0");
    t.replace(t.find("ENTER_ALINHAMENTO = 0"), 21, "ENTER_ALINHAMENTO = 1");
    writeFile("CONVERSOR.ini", t);
  }
  answerAs(printer, modelCases()[0]);
  CFG& cfg = MasterController::getInstance()->cfg;
  escrever("raiz.xml", "<cfe/>");
  for (const std::string& doc : {fixturePath("venda-um-item.xml"), fixturePath("venda-sem-id.xml"),
                                 fixturePath("cancelamento.xml"), std::string("raiz.xml")}) {
    printer.clear();
    EXPECT_NE(-98, porArquivo(doc));
    EXPECT_EQ('1', cfg.ENTER_ALINHAMENTO) << doc;
    EXPECT_EQ('0', cfg.ENTERAUTOMATICO) << doc;
    EXPECT_FALSE(Cabecalho::ImpXml) << doc;
  }
}

}  // namespace

namespace {

std::string pastaAtual() {
  char b[4096];
  return getcwd(b, sizeof b) ? b : "";
}

// One key of the test's CONVERSOR.ini, in whatever form the file was saved.
void definirChave(const std::string& chave, const std::string& valor) {
  Bytes b = readFile("CONVERSOR.ini");
  std::string t(b.begin(), b.end());
  const size_t k = t.find(chave);
  ASSERT_NE(std::string::npos, k) << chave;
  const size_t igual = t.find('=', k);
  const size_t fim = t.find_first_of("\r\n", igual);
  t.replace(igual + 1, fim - igual - 1, " " + valor);
  writeFile("CONVERSOR.ini", t);
}

void comLogo(const std::string& caminho) {
  definirChave("PATH_LOGO_XML", caminho);
  MasterController::getInstance()->lerArquivoINI();
}

class Logo : public Entradas {};

TEST_F(Logo, CabecalhoComLogoSoQuandoATagPodeImprimi_lo) {
  carregarIni();
  monoFixture(16, 8, [](int x, int y) { return (x + y) % 2 == 0; }).write("logo.bmp");
  const std::string logo = pastaAtual() + "/logo.bmp";
  comLogo(logo);
  usarModelo(0);
  std::string m = markupVenda(fixture("venda-um-item.xml"));
  EXPECT_EQ(0u, m.find("<cespl>40</cespl><cabecalho></cabecalho><cespl>40</cespl><c><b><ce>CNPJ: 44555666000177 IE: "
                       "244555666777 IM: 1234</ce></b></c>\n<ln></ln><b><ce>Extrato No."))
      << m.substr(0, 200);
  EXPECT_EQ("<logo>" + logo + "</logo><c><c>Padaria P\xE3o Quente\nPAO QUENTE\nAV BRASIL, 10 - CENTRO, CAMPINAS - SP</c>",
            std::string(Cabecalho::cabecalho_xml));
  EXPECT_FALSE(Cabecalho::ImpXml) << "withdrawn when the renderer ended";
  // The cancellation's logo header ends its text with a line feed.
  m = markupCancelamento(fixture("cancelamento.xml"));
  EXPECT_EQ(0u, m.find("<cespl>40</cespl><cabecalho></cabecalho>"));
  EXPECT_EQ("<logo>" + logo + "</logo><c><c>Padaria P\xE3o Quente\nPAO QUENTE\nAV BRASIL, 10 - CENTRO, CAMPINAS - SP</c>\n",
            std::string(Cabecalho::cabecalho_xml));

  // The text form wherever the tag would refuse the logo, and on the KV210.
  rename("logo.bmp", "logo.BMP");
  const std::string longo = pastaAtual() + "/" + std::string(300, 'l') + ".bmp";
  const std::string outros[] = {logo, pastaAtual() + "/logo.BMP", longo};
  for (const std::string& p : outros) {
    comLogo(p);
    EXPECT_EQ(0u, markupVenda(fixture("venda-um-item.xml")).find("<cespl>40</cespl><c><ce><c>Padaria")) << p;
  }
  rename("logo.BMP", "logo.bmp");
  comLogo(logo);
  usarModelo(1);
  EXPECT_EQ(0u, markupVenda(fixture("venda-um-item.xml")).find("<cespl>40</cespl><c><ce><c>Padaria"));
}

TEST_F(Logo, ImpressoComOLogoNoModelo0) {
  conectar(modelCases()[0]);
  monoFixture(16, 8, [](int x, int y) { return (x + y) % 2 == 0; }).write("logo.bmp");
  comLogo(pastaAtual() + "/logo.bmp");
  ASSERT_EQ(1, porArquivo(fixturePath("venda-um-item.xml")));
  const Bytes got = printer.received();
  // ESC L, then the logo's band: ESC W at the origin, 16 by 8 dots, ESC * 33 of 16 columns.
  EXPECT_TRUE(BytesContain(got, hex("1B 4C 1B 57 00 00 00 00 10 00 08 00 1B 2A 21 10 00")));
  EXPECT_TRUE(BytesContain(got, bytes("Padaria P\xE3o Quente\nPAO QUENTE\n")));
  EXPECT_EQ(std::vector<std::string>{QR_UM_ITEM}, qrcodes(got, 0));
  EXPECT_FALSE(Cabecalho::ImpXml);
}

TEST_F(Logo, MarcacaoNoEmitenteDoCabecalhoComLogoETexto) {
  conectar(modelCases()[0]);
  monoFixture(16, 8, [](int x, int y) { return (x + y) % 2 == 0; }).write("logo.bmp");
  comLogo(pastaAtual() + "/logo.bmp");
  std::string t = fixture("venda-um-item.xml");
  t.replace(t.find("Padaria P\xC3\xA3o Quente"), 19, "&lt;g&gt;&lt;/g&gt;Padaria");
  escrever("emitente.xml", t);
  // The header tag's walk prints the emitter's '<' as text, as the interpreter does.
  ASSERT_EQ(1, porArquivo("emitente.xml"));
  Bytes got = printer.received();
  EXPECT_TRUE(BytesContain(got, bytes("<g></g>Padaria\nPAO QUENTE")));
  EXPECT_FALSE(BytesContain(got, hex("1B 70")));
  EXPECT_FALSE(BytesContain(got, hex("1F")));
  // And in the text form of the header.
  comLogo("NULL");
  printer.clear();
  ASSERT_EQ(1, porArquivo("emitente.xml"));
  got = printer.received();
  EXPECT_TRUE(BytesContain(got, bytes("<g></g>Padaria\nPAO QUENTE")));
  EXPECT_FALSE(BytesContain(got, hex("1B 70")));
}

// Without a model object no receipt is laid out: 0, nothing sent.
TEST(Despacho, SemModeloZero) {
  carregarIni();
  Type_Printer::GetInstance("nenhum");
  ASSERT_EQ(nullptr, Type_Printer::GetInstance());
  for (const char* f : {"venda-um-item.xml", "cancelamento.xml"}) {
    std::vector<char> x = cstr(fixture(f));
    RedirectXml r;
    EXPECT_EQ(0, r.starPrinterXml(x.data(), nullptr, nullptr, 0, 1, nullptr, nullptr, 0, false, nullptr, nullptr)) << f;
  }
}

// The two operations nothing in the library calls.
TEST(Despacho, SetXmlEntregaODonoEGetStringUtf8) {
  struct Contador : XmlAbstract {
    int* destruidos;
    explicit Contador(int* d) : destruidos(d) {}
    ~Contador() override { ++*destruidos; }
    int readXml(pugi::xml_node) override { return 1; }
    int writeXml(const char*, char*, int, char*, char*, int, bool, char*, char*) override { return 1; }
    std::string getHeaderXml() override { return ""; }
    std::string getBodyXml1() override { return ""; }
    std::string getBodyXml2() override { return ""; }
    std::string getBodyXml3() override { return ""; }
    std::string getBodyXml4() override { return ""; }
    std::string getBodyXml5() override { return ""; }
    std::string getFooterXml() override { return ""; }
  };
  int destruidos = 0;
  {
    RedirectXml r;
    r.setXml(new Contador(&destruidos));
    r.setXml(new Contador(&destruidos));  // the first one goes at once
    EXPECT_EQ(1, destruidos);
    char texto[] = "S\xC3O Jos\xE9";
    char saida[32];
    r.getStringUTF8(texto, saida, 0);
    EXPECT_STREQ("S\xC3\x83O Jos\xC3\xA9", saida);
  }
  EXPECT_EQ(2, destruidos);
}

class CodePage : public Entradas {};

TEST_F(CodePage, TextoAplicaOGuardado) {
  conectar(modelCases()[0]);
  // Stored as 0: the text entry sends ESC t 0, then prints.
  definirChave("CODEPAGE_AUTOMATICO", "0");
  ASSERT_EQ(1, porTexto(fixture("venda-um-item.xml")));
  const Bytes got = printer.received();
  EXPECT_BYTES(hex("1B 74 00"), Bytes(got.begin(), got.begin() + 3));
  EXPECT_EQ(std::vector<std::string>{CHAVE_UM_ITEM}, codigos128(got));
  // A stored flag that is neither 0 nor 1 ends the entry with -99, nothing sent.
  definirChave("CODEPAGE_AUTOMATICO", "7");
  printer.clear();
  EXPECT_EQ(-99, porTexto(fixture("venda-um-item.xml")));
  EXPECT_TRUE(printer.received().empty()) << dump(printer.received());
  // The file entry stores 1 whatever was stored.
  definirChave("CODEPAGE_AUTOMATICO", "0");
  EXPECT_EQ(1, porArquivo(fixturePath("venda-um-item.xml")));
  EXPECT_EQ("1", iniValue("KV410.CODEPAGE_AUTOMATICO"));
}

}  // namespace
