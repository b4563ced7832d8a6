// The two entries served by the other library: stand-ins record what they
// get and answer a chosen code; a missing library, a missing function and a
// library name that leads back to this library answer -27; a program finds
// the stand-ins by the loader's search path alone.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "KV410DLL.h"
#include "Utils/Seams.h"

extern char** environ;

namespace {

std::string registro() {
  std::ifstream f("registro.txt", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string campo(const std::string& s) { return std::to_string(s.size()) + ":" + s + "\n"; }

std::string encaminhado(const std::string& nome) { return std::string(KV_ENCAMINHADO_DIR) + "/" + nome; }

class Encaminhamento : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KV_STANDIN_REGISTRO", "registro.txt", 1);
    setenv("KV_STANDIN_RETORNO", "7", 1);
    usar([](const std::string& nome) { return encaminhado(nome); });
  }
  void TearDown() override { Seams::reset(); }
  void usar(std::function<std::string(const std::string&)> mapa) { Seams::setLibraryMap(mapa); }

  int nfce(bool nome, int tipoCupom = 16) {
    char xml[] = "<NFe>x</NFe>", aut[] = "2026-12-24T10:00:00", token[] = "000001", csc[] = "ABCDEF-123",
         pago[] = "20.00";
    return KV410_iImprimirXML_NFCe(xml, "135260000001234", aut, tipoCupom, token, csc, 2, nome, pago);
  }
};

// Every argument by position, unchanged (the type 16 stays 16, the flag an
// int 0 or 1), and the other library's result back.
TEST_F(Encaminhamento, ArgumentosPorPosicaoEResultadoDeVolta) {
  const std::string nove = campo("<NFe>x</NFe>") + campo("135260000001234") + campo("2026-12-24T10:00:00") +
                           "16\n" + campo("000001") + campo("ABCDEF-123") + "2\n";
  EXPECT_EQ(7, nfce(true));
  EXPECT_EQ(nove + "1\n" + campo("20.00"), registro());
  unlink("registro.txt");
  setenv("KV_STANDIN_RETORNO", "-8", 1);
  EXPECT_EQ(-8, nfce(false));
  EXPECT_EQ(nove + "0\n" + campo("20.00"), registro());
  unlink("registro.txt");
  EXPECT_EQ(-8, KV410_iImprimirXML_NFCe(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, false, nullptr));
  EXPECT_EQ("null\nnull\nnull\n0\nnull\nnull\n0\n0\nnull\n", registro());

  unlink("registro.txt");
  char qr[] = "http://qr.example/?p=1", texto[] = "<b>ao lado</b>";
  EXPECT_EQ(-8, KV410_iImprimeQRCode_TextoDireita(qr, texto));
  EXPECT_EQ(campo(qr) + campo(texto), registro());
  // The other library's refusal of a null text comes back as it is.
  EXPECT_EQ(-99, KV410_iImprimeQRCode_TextoDireita(nullptr, texto));
}

// A missing library: -27 with nothing on the error stream; a library without
// the function: -27 with the loader's message there.
TEST_F(Encaminhamento, SemBibliotecaOuSemFuncaoMenos27) {
  struct Caso {
    const char* arquivo;
    bool mensagem;
  } casos[] = {{"/nonexistent/lib.so", false}, {KV_STANDIN_SEM_SIMBOLO, true}};
  for (const Caso& c : casos) {
    const std::string arquivo = c.arquivo;
    usar([arquivo](const std::string&) { return arquivo; });
    char qr[] = "q", texto[] = "t";
    testing::internal::CaptureStderr();
    EXPECT_EQ(-27, nfce(true)) << arquivo;
    EXPECT_EQ(-27, KV410_iImprimeQRCode_TextoDireita(qr, texto)) << arquivo;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.mensagem, err.find("KV410_iImprimirXML_NFCe") != std::string::npos) << err;
    EXPECT_EQ(c.mensagem, err.find("KV410_iImprimeQRCode_TextoDireita") != std::string::npos) << err;
    EXPECT_TRUE(registro().empty());
  }
}

struct Saida {
  int status = -1;
  std::string texto;
};

// The program linked to the shared library, run with only LD_LIBRARY_PATH
// (and the stand-ins' variables) in its environment.
Saida rodar(const std::string& pasta) {
  std::vector<std::string> env = {"LD_LIBRARY_PATH=" + pasta, "KV_STANDIN_REGISTRO=registro.txt",
                                  "KV_STANDIN_RETORNO=3"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  std::string programa = KV_PROGRAMA_ENCAMINHADO;
  char* argv[] = {&programa[0], nullptr};
  Saida s;
  int fds[2];
  if (pipe(fds) != 0) return s;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, fds[1], 1);
  posix_spawn_file_actions_addclose(&acoes, fds[0]);
  pid_t pid;
  const int r = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  close(fds[1]);
  if (r == 0) {
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) s.texto.append(buf, static_cast<size_t>(n));
    waitpid(pid, &s.status, 0);
  }
  close(fds[0]);
  return s;
}

TEST(EncaminhamentoPrograma, NomeSimplesPeloLdLibraryPath) {
  const Saida s = rodar(KV_ENCAMINHADO_DIR);
  EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.status;
  EXPECT_EQ("3 3\n", s.texto);
  EXPECT_EQ(campo("<NFe>y</NFe>") + campo("987") + campo("2026-12-24T10:00:00") + "16\n" + campo("000002") +
                campo("CSC-PROGRAMA") + "1\n1\n" + campo("10.00") + campo("http://qr.example/x") +
                campo("<b>Texto</b>"),
            registro());
}

// Both library names leading back to this library: each entry finds itself
// and answers -27 instead of calling itself until the stack runs out.
TEST(EncaminhamentoPrograma, NomeQueLevaDeVoltaAEstaBiblioteca) {
  mkdir("volta", 0700);
  ASSERT_EQ(0, symlink(KV_BIBLIOTECA_KV410, "volta/libTarvikImp.so"));
  ASSERT_EQ(0, symlink(KV_BIBLIOTECA_KV410, "volta/libTKDRX.so"));
  char pasta[4096];
  ASSERT_NE(nullptr, getcwd(pasta, sizeof pasta));
  const Saida s = rodar(std::string(pasta) + "/volta");
  EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.status;
  EXPECT_EQ("-27 -27\n", s.texto);
}

}  // namespace
