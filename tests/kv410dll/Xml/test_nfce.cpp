// An NFC-e goes to the second library unchanged: stand-ins built beside the
// tests record what they get and answer a chosen code, lack the entry, or
// are missing altogether; one run finds the library by the loader's path.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Documento.h"
#include "Impressao.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"

extern char** environ;

using namespace kvtest;

namespace {

std::string registro() {
  std::ifstream f("registro.txt", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string campo(const std::string& s) { return std::to_string(s.size()) + ":" + s + "\n"; }

class Nfce : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KV_STANDIN_REGISTRO", "registro.txt", 1);
    setenv("KV_STANDIN_RETORNO", "7", 1);
    usarBiblioteca(KV_STANDIN_GRAVA);
    Seams::setClock([this] { return agora; });
    Seams::setSleep([this](unsigned long ms) { agora += static_cast<int64_t>(ms) * 10; });
  }
  void TearDown() override { Seams::reset(); }
  void usarBiblioteca(const std::string& arquivo) {
    Seams::setLibraryMap([arquivo](const std::string& nome) {
      return nome == "libTKDRX.so" ? arquivo : std::string("/nonexistent/") + nome;
    });
  }
  int64_t agora = 1000;
};

// The caller's own bytes, not the folded ones, and every argument in order.
TEST_F(Nfce, TextoDoChamadorChegaInalteradoEOCodigoVolta) {
  FakePrinter printer;
  writeEthernetIni(printer.address());
  answerAs(printer, modelCases()[0]);
  const std::string xml = "<nfeProc><NFe><infNFe><emit><xNome>Jos\xC3\xA9 &amp; Cia</xNome></emit></infNFe></NFe></nfeProc>";
  std::vector<char> x = cstr(xml);
  char prot[] = "135260000001234", aut[] = "2026-12-24T10:00:00", token[] = "000001", csc[] = "ABCDEF-123";
  EXPECT_EQ(7, KV410_iImprimirXMLString(x.data(), prot, aut, 1, token, csc, 2, true));
  EXPECT_EQ(campo(xml) + campo(prot) + campo(aut) + "1\n" + campo(token) + campo(csc) + "2\n1\nnull\n", registro());
  // By path: the path itself; the name flag off is 0.
  std::ofstream("nfce.xml") << "<NFe/>";
  std::vector<char> p = cstr("nfce.xml");
  setenv("KV_STANDIN_RETORNO", "-8", 1);
  EXPECT_EQ(-8, KV410_iImprimirXML(p.data(), nullptr, nullptr, 0, nullptr, nullptr, 0, false));
  EXPECT_EQ(campo("nfce.xml") + "null\nnull\n0\nnull\nnull\n0\n0\nnull\n", registro());
  // The first library printed nothing of it.
  EXPECT_TRUE(printer.waitDelivered());
  const Bytes got = printer.received();
  EXPECT_FALSE(BytesContain(got, bytes("Cia")));
}

TEST_F(Nfce, SemBibliotecaOuSemFuncaoMenos27) {
  char xml[] = "<NFe/>";
  // 1. no library: the log alone, nothing on the error stream
  usarBiblioteca("/nonexistent/libTKDRX.so");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(-27, impXMLNFCe(xml, nullptr, nullptr, 0, nullptr, nullptr, 0, false, nullptr, nullptr));
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  // 2. a library without the function: the loader's message on the error stream
  usarBiblioteca(KV_STANDIN_SEM_SIMBOLO);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(-27, impXMLNFCe(xml, nullptr, nullptr, 0, nullptr, nullptr, 0, false, nullptr, nullptr));
  const std::string erro = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, erro.find("KV410_iImprimirXML_NFCe")) << erro;
  EXPECT_EQ('\n', erro.empty() ? 0 : erro.back());
  EXPECT_EQ("", registro());
}

TEST_F(Nfce, SemBibliotecaPeloDespacho) {
  usarBiblioteca("/nonexistent/libTKDRX.so");
  RedirectXml r;
  char xml[] = "<NFe><infNFe/></NFe>";
  EXPECT_EQ(-27, r.starPrinterXml(xml, nullptr, nullptr, 0, 1, nullptr, nullptr, 0, false, nullptr, nullptr));
  // A lower-case root is no NFC-e: nothing is handed over.
  usarBiblioteca(KV_STANDIN_GRAVA);
  char outro[] = "<nfe/>";
  EXPECT_EQ(0, r.starPrinterXml(outro, nullptr, nullptr, 0, 1, nullptr, nullptr, 0, false, nullptr, nullptr));
  EXPECT_EQ("", registro());
}

// The shipped form: no seam, the bare file name found through LD_LIBRARY_PATH.
TEST(NfceCaminhoDoCarregador, NomeSimplesPeloLdLibraryPath) {
  std::vector<std::string> env = {std::string("LD_LIBRARY_PATH=") + KV_STANDIN_DIR, "KV_STANDIN_REGISTRO=registro.txt",
                                  "KV_STANDIN_RETORNO=3"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::string programa = KV_STANDIN_PROGRAMA, doc = "<NFe>x</NFe>";
  char* argv[] = {&programa[0], &doc[0], nullptr};
  int fds[2];
  ASSERT_EQ(0, pipe(fds));
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, fds[1], 1);
  posix_spawn_file_actions_addclose(&acoes, fds[0]);
  pid_t pid;
  ASSERT_EQ(0, posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, envp.data()));
  posix_spawn_file_actions_destroy(&acoes);
  close(fds[1]);
  std::string saida;
  char buf[64];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) saida.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ("3\n", saida);
  EXPECT_EQ(campo(doc) + campo("123") + "null\n1\n" + campo("000001") + campo("CSC-DE-TESTE") + "2\n1\nnull\n",
            registro());
}

}  // namespace
