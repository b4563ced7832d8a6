// The NFC-e receipt printed through the dispatcher's NFC-e step at the fake
// printer on each model: the consultation QR read back from the bytes (its
// hash checked against digests computed with sha1sum), the refusals, the
// contingency copies with their headers, and the CSC kept out of every
// output.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstring>

#include "Documento.h"
#include "Impressao.h"
#include "RQ/PrinterController.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"
#include "Xml/Nfce_Xml_Generic.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "support/BmpFixture.h"
#include "support/SharedData.h"

using namespace kvtest;

namespace {

const char* const CSC = "CSCsegredo7f3aK9QzX2";
const char* const TOKEN = "000001";
const std::string CHAVE = "35261111222333000181650010000045671123456784";
const std::string DH_HEX = "323032362D31312D33305431343A33323A30352D30333A3030";  // "2026-11-30T14:32:05-03:00"
const std::string DV_HEX = "5A5859794E5449784E7A41784D6A4D304E5459334F446B774D5449304E5459334F446B77";

// The parameter text of the project's NFC-e with the parts a case changes.
std::string parametros(const std::string& cDest = "", const std::string& dhEmi = DH_HEX,
                       const std::string& digVal = DV_HEX) {
  return "chNFe=" + CHAVE + "&nVersao=100&tpAmb=2" + (cDest.empty() ? "" : "&cDest=" + cDest) + "&dhEmi=" + dhEmi +
         "&vNF=13.50&vICMS=0.00&digVal=" + digVal + "&cIdToken=" + TOKEN;
}

std::string nfce() {
  const Bytes b = readFile(projectDataPath("fiscal/nfce-proc.xml"));
  return std::string(b.begin(), b.end());
}

std::string trocar(std::string t, const std::string& de, const std::string& para) {
  const size_t p = t.find(de);
  EXPECT_NE(std::string::npos, p) << de;
  if (p != std::string::npos) t.replace(p, de.size(), para);
  return t;
}

// The document without its authorisation protocol: the NFe element alone.
std::string semProtocolo(const std::string& proc) {
  const size_t a = proc.find("<NFe ");
  const size_t b = proc.find("</NFe>") + 6;
  return "<?xml version=\"1.0\"?>\n" + proc.substr(a, b - a);
}

size_t ocorrencias(const std::string& t, const std::string& agulha) {
  size_t n = 0;
  for (size_t p = t.find(agulha); p != std::string::npos; p = t.find(agulha, p + 1)) ++n;
  return n;
}

// One key of the test's CONVERSOR.ini.
void definirChave(const std::string& chave, const std::string& valor) {
  Bytes b = readFile("CONVERSOR.ini");
  std::string t(b.begin(), b.end());
  const size_t k = t.find(chave);
  ASSERT_NE(std::string::npos, k) << chave;
  const size_t igual = t.find('=', k);
  const size_t fim = t.find_first_of("\r\n", igual);
  t.replace(igual + 1, fim - igual - 1, " " + valor);
  writeFile("CONVERSOR.ini", t);
  MasterController::getInstance()->lerArquivoINI();
}

std::string pastaAtual() {
  char b[4096];
  return getcwd(b, sizeof b) ? b : "";
}

class Danfe : public ::testing::Test {
 protected:
  void TearDown() override {
    PrinterController::getInstance()->disconnect();
    Seams::reset();
  }
  void ligar(const ModelCase& m, const std::string& extra = "") {
    connectAndClear(printer, m);
    if (!extra.empty()) writeEthernetIni(printer.address(), "", extra);
    MasterController::getInstance()->lerArquivoINI();
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    EXPECT_TRUE(printer.waitDelivered());
    printer.clear();
  }
  // The document through the dispatcher's parse and fold, then its NFC-e step.
  int imprimir(const std::string& xml, int tipoCupom = 0, const char* token = TOKEN, const char* csc = CSC,
               int via = 0, const char* pago = nullptr, const char* protocolo = nullptr,
               const char* autorizacao = nullptr) {
    Documento d(xml);
    RedirectXml r;
    std::vector<char> t = cstr(token ? token : ""), c = cstr(csc ? csc : ""), p = cstr(pago ? pago : ""),
                      a = cstr(autorizacao ? autorizacao : "");
    const int res = r.redirectNFCeXml(d.doc, protocolo, autorizacao ? a.data() : nullptr, tipoCupom,
                                      token ? t.data() : nullptr, csc ? c.data() : nullptr, via, false,
                                      pago ? p.data() : nullptr, nullptr);
    EXPECT_TRUE(printer.waitDelivered());
    return res;
  }
  std::string recebido() {
    const Bytes b = printer.received();
    return std::string(b.begin(), b.end());
  }
  FakePrinter printer;
};

class DanfeModelos : public Danfe, public ::testing::WithParamInterface<ModelCase> {};

// The whole receipt on each model: the QR decodes to the parameters and the
// digest sha1sum gives for them and the CSC; the other sections' key lines.
TEST_P(DanfeModelos, ReciboCompletoComQrConferido) {
  const ModelCase& m = GetParam();
  ligar(m);
  ASSERT_EQ(1, imprimir(nfce()));
  const Bytes got = printer.received();
  // printf %s "$P$CSC" | sha1sum
  const std::string esperado = "?" + parametros() + "&cHashQRCode=6f0280cd0505fd1143979c59c9f9136ff0bb77e8";
  EXPECT_EQ(std::vector<std::string>{esperado}, qrcodes(got, m.type));
  const std::string t(got.begin(), got.end());
  const char* linhas[] = {
      "DANFE NFC - e Documento Auxiliar\nda Nota Fiscal de Consumidor Eletr\xF4nica\n",
      "Padaria P\xE3o de Mel Ltda",
      "N\xE3o permite aproveitamento de cr\xE9"
      "dito de ICMS",
      "EMITIDA EM AMBIENTE DE HOMOLOGA\xC7\xC3O - SEM VALOR FISCAL",
      "N\xFAmero 000004567 S\xE9rie 001 Emiss\xE3o 30/11/2026 14:32:05",
      "\nVia Consumidor - Consulte pela Chave de Acesso em\n\n",
      "3526 1111 2223 3300 0181 6500 1000 0045 6711 2345 6784 ",
      "CONSUMIDOR N\xC3O IDENTIFICADO\n",
      "       Protocolo de Autoriza\xE7\xE3o: 135260000123456\n",
      "                   30/11/2026 14:32:09",
      "Informa\xE7\xE3o dos Tributos Totais Incidentes\n",
      "Tributos aproximados R$ 2,10",
      "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
  };
  for (const char* l : linhas) EXPECT_NE(std::string::npos, t.find(l)) << l;
  EXPECT_EQ(std::string::npos, t.find("NULL"));
  EXPECT_EQ(std::string::npos, t.find(CSC));
  EXPECT_FALSE(Cabecalho::ImpXml);
}

INSTANTIATE_TEST_SUITE_P(Modelos, DanfeModelos, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& i) { return std::string(i.param.label); });

// The parameter text equals the one the document itself carries, and the
// access key of 43 characters or fewer prints the receipt without a QR.
TEST_F(Danfe, QrComoODocumentoOTraz) {
  ligar(modelCases()[0]);
  ASSERT_EQ(1, imprimir(nfce()));
  std::vector<std::string> qr = qrcodes(printer.received(), 0);
  ASSERT_EQ(1u, qr.size());
  std::string proprio = nfce();
  proprio = proprio.substr(proprio.find("chNFe="));
  proprio = proprio.substr(0, proprio.find("&cHashQRCode="));
  std::string nosso = qr[0].substr(1, qr[0].find("&cHashQRCode=") - 1);
  for (char& c : proprio) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  for (char& c : nosso) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(proprio, nosso);
}

TEST_F(Danfe, AmostraCompartilhada) {
  KV_SHARED_FILE_OR_SKIP(amostra, "fiscal-samples/nfce-proc-homologacao.xml");
  ligar(modelCases()[0]);
  const Bytes b = readFile(amostra);
  const std::string xml(b.begin(), b.end());
  ASSERT_EQ(1, imprimir(xml));
  std::vector<std::string> qr = qrcodes(printer.received(), 0);
  ASSERT_EQ(1u, qr.size());
  std::string proprio = xml.substr(xml.find("chNFe="));
  proprio = proprio.substr(0, proprio.find("&cHashQRCode="));
  std::string nosso = qr[0].substr(1, qr[0].find("&cHashQRCode=") - 1);
  EXPECT_TRUE(strcasecmp(proprio.c_str(), nosso.c_str()) == 0) << nosso << "\n" << proprio;
}

// What each part of the QR code takes from the document and the configuration.
TEST_F(Danfe, QrCasosDeBorda) {
  struct Caso {
    const char* nome;
    const char* de;      // replaced in the document
    const char* para;
    const char* url;     // WS_CONSULTA_QRCODE
    std::string texto;   // the expected QR text; empty: no QR
  } casos[] = {
      // 1. An Id of 43 characters: no QR code, the receipt still prints.
      {"id43", "Id=\"NFe35261111222333000181650010000045671123456784\"",
       "Id=\"NFe3526111122233300018165001000004567112\"", "NULL", ""},
      // 1a. One of 44 characters is taken whole.
      {"id44", "Id=\"NFe35261111222333000181650010000045671123456784\"",
       "Id=\"NFe35261111222333000181650010000045671123456\"", "NULL",
       "?" + trocar(parametros(), CHAVE, "35261111222333000181650010000045671123456") +
           "&cHashQRCode=7628c2508c2ec52dc6220a7c47579405bed179a9"},
      // 2. A CPF of 11 characters wins over a CNPJ.
      {"cpf11", "</emit>", "</emit><dest><CPF>12345678901</CPF><CNPJ>99888777000166</CNPJ></dest>", "NULL",
       "?" + parametros("12345678901") + "&cHashQRCode=59ce63ee5e032dda90bdb169692a761fbae9ad93"},
      // 3. A CPF of 9 characters is passed over for the CNPJ.
      {"cpf9", "</emit>", "</emit><dest><CPF>123456789</CPF><CNPJ>99888777000166</CNPJ></dest>", "NULL",
       "?" + parametros("99888777000166") + "&cHashQRCode=e230304ca5366f9535707e23bf23e432e614a108"},
      // 4. CPF 12 and CNPJ 12 characters: the foreign id.
      {"estrangeiro", "</emit>",
       "</emit><dest><CPF>123456789012</CPF><CNPJ>998887770001</CNPJ><idEstrangeiro>X99</idEstrangeiro></dest>",
       "NULL", "?" + parametros("X99") + "&cHashQRCode=7a02b96749e059d83ab42b7ae2b94ac9cafc512b"},
      // 5. A CPF of 10 characters.
      {"cpf10", "</emit>", "</emit><dest><CPF>1234567890</CPF></dest>", "NULL",
       "?" + parametros("1234567890") + "&cHashQRCode=c02a019c6ebcf77cff1467d5b517be119da44b17"},
      // 6. A date alone is kept as it is.
      {"data10", "<dhEmi>2026-11-30T14:32:05-03:00</dhEmi>", "<dhEmi>2026-11-30</dhEmi>", "NULL",
       "?" + parametros("", "2026-11-30") + "&cHashQRCode=3c8f5f4c818a723bd5b9de4f5a181d8c4790427f"},
      // 7. Without tpEmis no digest value.
      {"semTpEmis", "<tpEmis>1</tpEmis>", "<tpEmis></tpEmis>", "NULL",
       "?" + parametros("", DH_HEX, "") + "&cHashQRCode=e48bc4a8c7c18edc1977c593d63b27c0e2d73b72"},
      // 8. A URL ending in '?' gets no second one; the URL is not hashed.
      {"url?", "<nNF>", "<nNF>", "http://qr.example/c?",
       "http://qr.example/c?" + parametros() + "&cHashQRCode=6f0280cd0505fd1143979c59c9f9136ff0bb77e8"},
      // 9. Any other URL gets one.
      {"url", "<nNF>", "<nNF>", "http://qr.example/c",
       "http://qr.example/c?" + parametros() + "&cHashQRCode=6f0280cd0505fd1143979c59c9f9136ff0bb77e8"},
  };
  ligar(modelCases()[0]);
  for (const Caso& c : casos) {
    definirChave("WS_CONSULTA_QRCODE", c.url);
    printer.clear();
    EXPECT_EQ(1, imprimir(trocar(nfce(), c.de, c.para))) << c.nome;
    const std::vector<std::string> qr = qrcodes(printer.received(), 0);
    if (c.texto.empty())
      EXPECT_TRUE(qr.empty()) << c.nome;
    else
      EXPECT_EQ(std::vector<std::string>{c.texto}, qr) << c.nome;
  }
}

// Refused before anything prints: no token of more than five characters, no
// CSC, an unknown receipt type, an amount paid below the total.
TEST_F(Danfe, RecusasNadaImprimem) {
  ligar(modelCases()[0]);
  struct Caso {
    const char* token;
    const char* csc;
    int tipo;
    const char* pago;
  } casos[] = {
      {nullptr, CSC, 0, nullptr},   // 1. no token
      {"12345", CSC, 0, nullptr},   // 2. five characters
      {"", CSC, 0, nullptr},        // 3. empty
      {TOKEN, nullptr, 0, nullptr}, // 4. no CSC
      {TOKEN, "", 0, nullptr},      // 5. an empty CSC
      {TOKEN, CSC, 2, nullptr},     // 6. no receipt type 2
      {TOKEN, CSC, 18, nullptr},    // 7. by its low four bits
      {TOKEN, CSC, 0, "5.00"},      // 8. paid below 13.50
  };
  for (const Caso& c : casos) {
    printer.clear();
    EXPECT_EQ(-99, imprimir(nfce(), c.tipo, c.token, c.csc, 0, c.pago)) << c.token << " " << c.tipo;
    EXPECT_TRUE(printer.received().empty());
  }
  // The renderer refuses on its own too: no QR text is made without the secret.
  Documento d(nfce());
  Nfce_Xml_Generic r;
  r.readXml(d.doc);
  std::vector<char> t = cstr(TOKEN), vazio = cstr("");
  EXPECT_EQ(-99, r.writeXml(nullptr, nullptr, 0, t.data(), vazio.data(), 0, false, nullptr, nullptr));
  EXPECT_EQ(-99, r.writeXml(nullptr, nullptr, 0, vazio.data(), t.data(), 0, false, nullptr, nullptr));
  EXPECT_TRUE(printer.waitDelivered());
  EXPECT_TRUE(printer.received().empty());
  // A '<' in a value the QR code takes as it stands.
  EXPECT_EQ(-99, imprimir(trocar(nfce(), "<vNF>13.50</vNF>", "<vNF>13.50&lt;/qrcode&gt;</vNF>")));
  EXPECT_TRUE(printer.received().empty());
}

// Types 16 and 17 act as 0 and 1; the summary has no item lines.
TEST_F(Danfe, TiposPelosQuatroBitsBaixos) {
  ligar(modelCases()[0]);
  ASSERT_EQ(1, imprimir(nfce(), 16));
  EXPECT_NE(std::string::npos, recebido().find("#|COD |DESC |QTD |UN |VL UNIT R$|"));
  printer.clear();
  ASSERT_EQ(1, imprimir(nfce(), 17));
  const std::string t = recebido();
  EXPECT_EQ(std::string::npos, t.find("#|COD |DESC"));
  EXPECT_EQ(std::string::npos, t.find("NOTA FISCAL EMITIDA EM AMBIENTE"));
  EXPECT_NE(std::string::npos, t.find("QTD. TOTAL DE ITENS"));
}

// Amount paid and cash: "Total Pago" and "Troco" only for an amount that
// covers the total; the cash line takes the paid amount.
TEST_F(Danfe, ValorPagoETroco) {
  ligar(modelCases()[0]);
  ASSERT_EQ(1, imprimir(nfce(), 0, TOKEN, CSC, 0, "20.00"));
  std::string t = recebido();
  EXPECT_NE(std::string::npos, t.find("Total Pago")) ;
  EXPECT_NE(std::string::npos, t.find(" 20.00"));
  EXPECT_NE(std::string::npos, t.find("Troco"));
  EXPECT_NE(std::string::npos, t.find(" 6.50"));
  EXPECT_NE(std::string::npos, t.find("Dinheiro"));
  printer.clear();
  // Nothing paid given: the cash sum, no "Total Pago".
  ASSERT_EQ(1, imprimir(nfce(), 0, TOKEN, CSC, 0, nullptr));
  t = recebido();
  EXPECT_EQ(std::string::npos, t.find("Total Pago"));
  EXPECT_NE(std::string::npos, t.find("Dinheiro"));
}

// Contingency copies counted at the printer; the second keeps its logo header.
TEST_F(Danfe, ContingenciaViasComCabecalho) {
  ligar(modelCases()[0]);
  monoFixture(16, 8, [](int x, int y) { return (x + y) % 2 == 0; }).write("logo.bmp");
  definirChave("PATH_LOGO_XML", pastaAtual() + "/logo.bmp");
  const std::string xml = trocar(nfce(), "<tpEmis>1</tpEmis>", "<tpEmis>9</tpEmis>");
  struct Caso {
    int via;
    size_t consumidor, estabelecimento;
  } casos[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 1}, {18, 1, 1}};
  for (const Caso& c : casos) {
    printer.clear();
    ASSERT_EQ(1, imprimir(xml, 0, TOKEN, CSC, c.via)) << c.via;
    const std::string t = recebido();
    EXPECT_EQ(c.consumidor, ocorrencias(t, "Via Consumidor")) << c.via;
    EXPECT_EQ(c.estabelecimento, ocorrencias(t, "Via Estabelecimento")) << c.via;
    const size_t copias = c.consumidor + c.estabelecimento;
    EXPECT_EQ(copias, ocorrencias(t, "EMITIDA EM CONTING\xCANCIA")) << c.via;
    EXPECT_EQ(copias, ocorrencias(t, "Padaria P\xE3o de Mel Ltda")) << c.via;
    EXPECT_EQ(copias, ocorrencias(t, std::string("\x1B\x4C\x1B\x57", 4))) << "the logo page, copy by copy";
    EXPECT_EQ(copias, qrcodes(printer.received(), 0).size());
    EXPECT_FALSE(Cabecalho::ImpXml);
  }
}

// A document with the NFe root has no protocol: the caller's texts stand in.
TEST_F(Danfe, SemProtocoloUsaOsTextosDoChamador) {
  ligar(modelCases()[0]);
  ASSERT_EQ(1, imprimir(semProtocolo(nfce()), 0, TOKEN, CSC, 0, nullptr, "999888777666", "2026-12-01T08:09:10-03:00"));
  std::string t = recebido();
  EXPECT_NE(std::string::npos, t.find("Protocolo de Autoriza\xE7\xE3o: 999888777666\n"));
  EXPECT_NE(std::string::npos, t.find("                   01/12/2026 08:09:10"));
  printer.clear();
  ASSERT_EQ(1, imprimir(semProtocolo(nfce())));
  t = recebido();
  EXPECT_EQ(std::string::npos, t.find("Protocolo de"));
  EXPECT_EQ(1u, qrcodes(printer.received(), 0).size());
}

// The CSC, with logging on, reaches no log file, stream or printer.
TEST_F(Danfe, CscEmNenhumaSaida) {
  ligar(modelCases()[0], "[SISTEMA]\nLOG = 1\n");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int r1 = imprimir(nfce());
  const int r2 = imprimir(nfce(), 2);
  const int r3 = imprimir(trocar(nfce(), "<tpEmis>1</tpEmis>", "<tpEmis>9</tpEmis>"), 0, TOKEN, CSC, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, r1);
  EXPECT_EQ(-99, r2);
  EXPECT_EQ(1, r3);
  EXPECT_NE(std::string::npos, out.find("CUPOM COMPLETO")) << "logging was on";
  EXPECT_EQ(std::string::npos, out.find(CSC));
  EXPECT_EQ(std::string::npos, err.find(CSC));
  EXPECT_EQ(std::string::npos, recebido().find(CSC));
  int logs = 0;
  DIR* d = opendir(".");
  ASSERT_NE(nullptr, d);
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const Bytes b = readFile(e->d_name);
    const std::string t(b.begin(), b.end());
    if (std::strncmp(e->d_name, "LOG-", 4) == 0) ++logs;
    EXPECT_EQ(std::string::npos, t.find(CSC)) << e->d_name;
  }
  closedir(d);
  EXPECT_GT(logs, 0);
}

}  // namespace
