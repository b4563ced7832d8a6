// The exported configuration entries on the built library, loaded by each
// case in its own folder as an application would load it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "../config/ConfigTestUtil.h"
#include "support/Privileges.h"

using namespace cfgtest;

namespace {

typedef int (*LerFn)(const char*, const char*, char*, unsigned int);
typedef int (*AlterarFn)(const char*, const char*, const char*);

struct Biblioteca {
  void* h = nullptr;
  LerFn ler = nullptr;
  AlterarFn alterar = nullptr;

  Biblioteca() {
    const char* dir = std::getenv("KV_TEST_LIBDIR");
    std::string caminho = std::string(dir ? dir : ".") + "/libTKDRX.so";
    h = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      ADD_FAILURE() << dlerror();
      return;
    }
    ler = reinterpret_cast<LerFn>(dlsym(h, "DRX_LerParametroConfiguracaoDRX"));
    alterar = reinterpret_cast<AlterarFn>(dlsym(h, "DRX_AlterarParametroConfiguracaoDRX"));
  }
  ~Biblioteca() {
    if (h) dlclose(h);
  }
  bool ok() const { return ler && alterar; }

  // Reads a key; the code, and the text when it is 0.
  int lerTexto(const char* secao, const char* chave, std::string& saida, unsigned tamanho = 512) {
    std::vector<char> buf(tamanho + 1, '#');
    int r = ler(secao, chave, buf.data(), tamanho);
    saida = r == 0 ? std::string(buf.data()) : std::string();
    return r;
  }
};

}  // namespace

TEST(EntradasConfiguracao, LoadingWithoutAFileWritesTheCompleteDefaultFile) {
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  EXPECT_EQ(ler(), arquivoPadrao());
}

TEST(EntradasConfiguracao, LoadingKeepsTheFirstLibrarysKeysAndAddsTheMissingOnes) {
  kvtest::writeFile("CONVERSOR.ini", dados("boost-primeira-biblioteca.ini"));
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  std::string v;
  EXPECT_EQ(lib.lerTexto("KV410", "ENTER_ALINHAMENTO", v), 0);
  EXPECT_EQ(v, "1");
  EXPECT_EQ(lib.lerTexto("KV410", "VELOCIDADE", v), 0);
  EXPECT_EQ(v, "DETECTAR");  // the other library's text stays until a save of that key
  EXPECT_EQ(lib.lerTexto("KV410", "LARGURA_BOBINA", v), 0);
  EXPECT_EQ(v, "80");
  EXPECT_EQ(lib.lerTexto("KV410", "CABECALHO", v), 0);
  EXPECT_EQ(v, "[LOJA 1]");
  EXPECT_EQ(lib.lerTexto("SISTEMA", "LOG", v), 0);
  EXPECT_EQ(v, "1");
  EXPECT_EQ(lib.lerTexto("BOBINA_80MM", "COLUNAS_TEXTO_CABECALHO", v), 0);
  EXPECT_EQ(v, "40");
  // Every key of the first library's file is still there with its value.
  const std::string original = dados("boost-primeira-biblioteca.ini");
  const std::string agora = ler();
  size_t ini = 0;
  while (ini < original.size()) {
    size_t fim = original.find('\n', ini);
    std::string linha = original.substr(ini, fim - ini);
    ini = fim + 1;
    size_t e = linha.find('=');
    if (e == std::string::npos) continue;
    std::string normal = "   " + linha.substr(0, e) + " = " + linha.substr(e + 1) + "\n";
    EXPECT_NE(agora.find(normal), std::string::npos) << linha;
  }
}

TEST(EntradasConfiguracao, ReadEntryCodes) {
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  char buf[16];
  std::string v;
  // 3: a null argument.
  EXPECT_EQ(lib.ler(nullptr, "PORTA", buf, sizeof buf), 3);
  EXPECT_EQ(lib.ler("KV410", nullptr, buf, sizeof buf), 3);
  EXPECT_EQ(lib.ler("KV410", "PORTA", nullptr, 16), 3);
  // 1: no such key or section.
  EXPECT_EQ(lib.lerTexto("KV410", "NAO_EXISTE", v), 1);
  EXPECT_EQ(lib.lerTexto("LOJA", "PORTA", v), 1);
  // 14: the buffer must hold the text and its zero byte; the buffer is left untouched.
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(lib.ler("KV410", "VELOCIDADE", buf, 6), 14);  // "115200" is 6 bytes
  EXPECT_EQ(buf[0], '#');
  EXPECT_EQ(lib.ler("KV410", "VELOCIDADE", buf, 7), 0);
  EXPECT_STREQ(buf, "115200");
  EXPECT_EQ(lib.ler("KV410", "PORTA", buf, 0), 14);  // even an empty text needs a byte
  EXPECT_EQ(lib.ler("KV410", "PORTA", buf, 1), 0);
  EXPECT_STREQ(buf, "");
  // Names are case-folded.
  EXPECT_EQ(lib.lerTexto("kv410", "tamanho_qrcode", v), 0);
  EXPECT_EQ(v, "3");
}

TEST(EntradasConfiguracao, PaperWidthSectionAndTheTkdrxAlias) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nLARGURA_BOBINA=56\nMETODO_DE_COMUNICACAO=1\n[BOBINA_56MM]\nFONTE_PADRAO=10\n");
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  std::string v;
  EXPECT_EQ(lib.lerTexto("BOBINA_XXMM", "FONTE_PADRAO", v), 0);
  EXPECT_EQ(v, "10");  // 56 -> BOBINA_56MM
  EXPECT_EQ(lib.lerTexto("bobina_xxmm", "FONTE_PADRAO", v), 1);  // only the exact name is mapped
  EXPECT_EQ(lib.lerTexto("KV410", "METODO_DE_COMUNICACAO", v), 0);
  EXPECT_EQ(v, "1");  // the file's text, not the record's value
  EXPECT_EQ(lib.alterar("KV410", "LARGURA_BOBINA", "57"), 0);
  EXPECT_EQ(lib.lerTexto("BOBINA_XXMM", "FONTE_PADRAO", v), 0);
  EXPECT_EQ(v, "9");  // 57 -> BOBINA_80MM, at its default
  EXPECT_EQ(lib.alterar("BOBINA_XXMM", "FONTE_PADRAO", "12"), 0);
  EXPECT_EQ(lib.lerTexto("BOBINA_80MM", "FONTE_PADRAO", v), 0);
  EXPECT_EQ(v, "12");
  // TKDRX stands for KV410 when the file has no TKDRX section.
  EXPECT_EQ(lib.lerTexto("TKDRX", "LARGURA_BOBINA", v), 0);
  EXPECT_EQ(v, "57");
}

TEST(EntradasConfiguracao, FileWithATkdrxSection) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const std::string arquivo = "[TKDRX]\nPORTA=/dev/ttyS4\n";
  kvtest::writeFile("CONVERSOR.ini", arquivo);
  chmod("CONVERSOR.ini", 0644);
  chmod(".", 0755);
  // Where the load can't add its KV410 section, KV410 finds the TKDRX keys.
  int r = kvtest::runUnprivileged([] {
    Biblioteca lib;
    if (!lib.ok()) return 1;
    std::string v;
    if (lib.lerTexto("KV410", "PORTA", v) != 0 || v != "/dev/ttyS4") return 2;
    return 0;
  });
  chmod(".", 0777);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ler(), arquivo);

  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  std::string v;
  EXPECT_EQ(lib.lerTexto("TKDRX", "PORTA", v), 0);
  EXPECT_EQ(v, "/dev/ttyS4");
  EXPECT_EQ(lib.lerTexto("KV410", "PORTA", v), 0);
  EXPECT_EQ(v, "");  // the load added KV410 with its defaults
  EXPECT_EQ(lib.alterar("TKDRX", "PORTA", "/dev/ttyS5"), 10);  // no schema key there
}

TEST(EntradasConfiguracao, ARefusedChangeLeavesTheFileAsItWas) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nPORTA=/dev/ttyS1\nMETODO_DE_COMUNICACAO=SERIAL\nTIMEOUT=30000\nCHAVE_ESTRANHA=x\n"
                    "[SAT]\nPORTA=/dev/ttyS2\n");
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  const std::string antes = ler();  // as the load completed it
  struct Caso {
    int n;
    const char* secao;
    const char* chave;
    const char* valor;
  } casos[] = {
      // Each would have stored another value than the one asked for.
      {1, "KV410", "METODO_DE_COMUNICACAO", "serial"},  // would be USB
      {2, "KV410", "METODO_DE_COMUNICACAO", "FOO"},
      {3, "KV410", "TIMEOUT", "abc"},  // would be 0
      {4, "KV410", "TIMEOUT", "05"},   // would be 5
      {5, "KV410", "TIMEOUT", "5abc"},
      {6, "KV410", "PORTA", "NULL"},  // would clear the port
      // No declaration acts on these: even the empty text is no change.
      {7, "KV410", "CHAVE_ESTRANHA", ""},
      {8, "SAT", "PORTA", ""},
      {9, "KV410", "", ""},
      {10, "KV410", "", "x"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(lib.alterar(c.secao, c.chave, c.valor), 10);
    EXPECT_EQ(ler(), antes);
  }
  // The record kept its values too: a later accepted change of another key
  // writes the file from it.
  EXPECT_EQ(lib.alterar("KV410", "TAMANHO_QRCODE", "4"), 0);
  std::string v;
  EXPECT_EQ(lib.lerTexto("KV410", "METODO_DE_COMUNICACAO", v), 0);
  EXPECT_EQ(v, "SERIAL");
  EXPECT_EQ(lib.lerTexto("KV410", "TIMEOUT", v), 0);
  EXPECT_EQ(v, "30000");
  EXPECT_EQ(lib.lerTexto("KV410", "PORTA", v), 0);
  EXPECT_EQ(v, "/dev/ttyS1");
}

TEST(EntradasConfiguracao, ChangeEntryCodes) {
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  struct Caso {
    int n;
    const char* secao;
    const char* chave;
    const char* valor;
    int codigo;
    const char* lido;  // the file's text afterwards
  } casos[] = {
      // Codes: 0 taken, 10 refused, 1 no such key, 3 null argument.
      {1, "KV410", "TAMANHO_QRCODE", "5", 0, "5"},
      {2, "KV410", "TAMANHO_QRCODE", "17", 10, "5"},  // above 16
      {3, "KV410", "TAMANHO_QRCODE", " 6", 0, "6"},   // blanks trimmed
      {4, "KV410", "TAMANHO_QRCODE", "6", 0, "6"},    // same text: nothing to do
      {5, "KV410", "VELOCIDADE", "57600", 0, "57600"},
      {6, "KV410", "VELOCIDADE", "4800", 10, "57600"},
      {7, "KV410", "GUILHOTINA_CUPOM", "nao", 10, "1"},  // would be written as "0": refused, unchanged
      {8, "KV410", "METODO_DE_COMUNICACAO", "USB", 0, "USB"},
      {9, "KV410", "LARGURA_BOBINA", "50", 10, "80"},
      {10, "KV410", "CABECALHO", "LOJA\nLOG=1", 10, ""},  // a line break could add keys
      {11, "KV410", "CABECALHO", "LOJA\r", 10, ""},
      {12, "KV410", "CABECALHO", "LOJA [CENTRO]", 0, "LOJA [CENTRO]"},
      {13, "KV410", "tamanho_qrcode", "7", 10, "6"},  // found, but the schema spells it otherwise
      {14, "KV410", "NAO_EXISTE", "1", 1, nullptr},
      {15, "LOJA", "PORTA", "1", 1, nullptr},
      {16, "NFCE", "INFO_DETALHE_VENDA", "Volte sempre", 0, "Volte sempre"},
      {17, nullptr, "PORTA", "1", 3, nullptr},
      {18, "KV410", nullptr, "1", 3, nullptr},
      {19, "KV410", "PORTA", nullptr, 3, nullptr},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(lib.alterar(c.secao, c.chave, c.valor), c.codigo) << "case " << c.n;
    if (c.lido) {
      std::string v;
      EXPECT_EQ(lib.lerTexto(c.secao, c.chave, v), 0) << "case " << c.n;
      EXPECT_EQ(v, c.lido) << "case " << c.n;
    }
  }
  std::string v;
  EXPECT_EQ(lib.lerTexto("SAT", "INFO_DETALHE_VENDA", v), 0);
  EXPECT_EQ(v, "");  // the SAT key of the same name is left alone
  const std::string t = ler();
  EXPECT_EQ(t.find("LOG=1"), std::string::npos);
  EXPECT_EQ(t.find("LOJA\n"), std::string::npos);
}

TEST(EntradasConfiguracao, AFailedWriteIsNeverASuccess) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  Biblioteca inicial;  // writes the default file
  ASSERT_TRUE(inicial.ok());
  chmod("CONVERSOR.ini", 0644);
  chmod(".", 0755);
  int r = kvtest::runUnprivileged([] {
    Biblioteca lib;
    if (!lib.ok()) return -1;
    return lib.alterar("KV410", "TAMANHO_QRCODE", "9");
  });
  chmod(".", 0777);
  EXPECT_EQ(r, 7);
  std::string v;
  EXPECT_EQ(inicial.lerTexto("KV410", "TAMANHO_QRCODE", v), 0);
  EXPECT_EQ(v, "3");
}

TEST(EntradasConfiguracao, LoadsInAFolderWhereNothingCanBeWritten) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  chmod(".", 0555);
  int r = kvtest::runUnprivileged([] {
    Biblioteca lib;
    if (!lib.ok()) return -1;
    std::string v;
    int a = lib.lerTexto("KV410", "PORTA", v);  // no file: no key
    int b = lib.alterar("KV410", "PORTA", "/dev/ttyS0");
    return a * 100 + b;
  });
  chmod(".", 0777);
  EXPECT_EQ(r, 101);
}

TEST(EntradasConfiguracao, CallsFromManyThreadsAreSerialised) {
  Biblioteca lib;
  ASSERT_TRUE(lib.ok());
  const char* chaves[] = {"TAMANHO_QRCODE", "ALTURA_CABECALHO", "ESPACAMENTO_XML", "TIMEOUT"};
  const int maximos[] = {16, 60, 6, 100000};
  std::vector<std::thread> threads;
  std::vector<int> falhas(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 1; i <= 40; ++i) {
        std::string valor = std::to_string(1 + (i % maximos[t]));
        if (lib.alterar("KV410", chaves[t], valor.c_str()) != 0) ++falhas[t];
        char buf[32];
        if (lib.ler("KV410", chaves[t], buf, sizeof buf) != 0 || valor != buf) ++falhas[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(falhas[t], 0) << chaves[t];
  // The file is whole: the default file with the four last values.
  std::string esperado = arquivoPadrao();
  auto trocar = [&](const std::string& de, const std::string& para) {
    size_t p = esperado.find(de);
    ASSERT_NE(p, std::string::npos) << de;
    esperado.replace(p, de.size(), para);
  };
  trocar("   TAMANHO_QRCODE = 3\n", "   TAMANHO_QRCODE = 9\n");    // 1 + 40 % 16
  trocar("   ALTURA_CABECALHO = 4\n", "   ALTURA_CABECALHO = 41\n");  // 1 + 40 % 60
  trocar("   ESPACAMENTO_XML = 4\n", "   ESPACAMENTO_XML = 5\n");    // 1 + 40 % 6
  trocar("   TIMEOUT = 30000\n", "   TIMEOUT = 41\n");
  EXPECT_EQ(ler(), esperado);
}
