// The file engine: line syntax, single-key read and change, and how the file
// is replaced.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ConfigTestUtil.h"
#include "config/Parametros.h"
#include "support/Privileges.h"

using TARVIK_DRX::ArquivoConfiguracao;
using namespace cfgtest;

TEST(DrxConfigEngine, LineSyntaxOfHeadersKeysAndDroppedLines) {
  kvtest::writeFile("CONVERSOR.ini",
                    "ANTES=1\n"                 // before any header: kept, never matched
                    "; comentario sem igual\n"  // no '=': dropped
                    "=sem nome\n"               // '=' first: dropped
                    "  [KV410]  \n"             // blanks before '[' allowed
                    "TAMANHO_QRCODE=7\n"
                    "CABECALHO = x[A]y\n"       // brackets inside a value
                    "[ SAT]\n"                  // blank inside brackets: not SAT
                    "VALOR_TRIBUTOS=0\n"
                    "[]\n"                      // empty name: kept, never matched
                    "[LOJA]\n"
                    "Nome da Loja = Centro = 2\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.tamanhoQRCode, 7);
  EXPECT_EQ(cfg.cabecalho, "x[A]y");
  EXPECT_TRUE(cfg.sat.valorTributos);  // the key under "[ SAT]" is not SAT's
  std::string v;
  EXPECT_TRUE(cfg.lerChave("LOJA", "NOME DA LOJA", v));
  EXPECT_EQ(v, "Centro = 2");
  EXPECT_TRUE(cfg.lerChave(" SAT", "VALOR_TRIBUTOS", v));
  EXPECT_EQ(v, "0");
  EXPECT_FALSE(cfg.lerChave("", "ANTES", v));
  const std::string t = ler();
  EXPECT_EQ(t.rfind("ANTES", 0), std::string::npos);
  EXPECT_EQ(t.find("   ANTES = 1\n"), 0u);
  EXPECT_EQ(t.find("comentario"), std::string::npos);
  EXPECT_EQ(t.find("sem nome"), std::string::npos);
  EXPECT_NE(t.find("\n[ SAT]\n   VALOR_TRIBUTOS = 0\n"), std::string::npos);
  EXPECT_NE(t.find("\n[ SAT]\n   VALOR_TRIBUTOS = 0\n\n[]\n\n[LOJA]\n"), std::string::npos);
  EXPECT_NE(t.find("\n[LOJA]\n   Nome da Loja = Centro = 2\n"), std::string::npos);
  EXPECT_EQ(t.find('\r'), std::string::npos);
}

TEST(DrxConfigEngine, ReadOneKeyAndSections) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nPORTA=/dev/ttyS0\nporta=/dev/ttyS9\nMETODO_DE_COMUNICACAO=1\n[TKDRX]\nPORTA=/dev/usb/lp0\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.porta, "/dev/ttyS9");  // duplicates: a load keeps the last accepted value
  std::string v;
  EXPECT_TRUE(cfg.lerChave("kv410", "Porta", v));
  EXPECT_EQ(v, "/dev/ttyS0");  // a read returns the first
  EXPECT_TRUE(cfg.lerChave("KV410", "METODO_DE_COMUNICACAO", v));
  EXPECT_EQ(v, "1");  // the file's text, not the record's value
  EXPECT_TRUE(cfg.lerChave("TKDRX", "PORTA", v));
  EXPECT_EQ(v, "/dev/usb/lp0");
  EXPECT_FALSE(cfg.lerChave("KV410", "NAO_EXISTE", v));
  EXPECT_EQ(v, "");
  EXPECT_TRUE(cfg.existeSecao("TKDRX"));
  EXPECT_TRUE(cfg.existeSecao("BOBINA_80MM"));  // added by the load
  EXPECT_FALSE(cfg.existeSecao("LOJA"));
  EXPECT_TRUE(cfg.existeChave("NFCE", "URL_CONSULTA"));

  // Reading never writes, not even when there is no file.
  unlink("CONVERSOR.ini");
  EXPECT_FALSE(cfg.lerChave("KV410", "PORTA", v));
  EXPECT_EQ(access("CONVERSOR.ini", F_OK), -1);
}

// A section named twice (in any case): a missing key is made at the end of the
// first, every occurrence is read and rewritten, a read returns the first.
TEST(DrxConfigEngine, SectionNamedTwice) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[kv410]\nPORTA=/dev/ttyS1\n[LOJA]\nNOME=x\n[KV410]\nTAMANHO_QRCODE=7\nPORTA=/dev/ttyS2\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.porta, "/dev/ttyS2");
  EXPECT_EQ(cfg.tamanhoQRCode, 7);  // made at 3 in the first, then read from the second
  std::string t = ler();
  const size_t loja = t.find("\n[LOJA]\n   NOME = x\n\n[KV410]\n   TAMANHO_QRCODE = 7\n   PORTA = /dev/ttyS2\n\n[SISTEMA]\n");
  ASSERT_NE(loja, std::string::npos) << t;
  EXPECT_EQ(t.find("\n[kv410]\n   PORTA = /dev/ttyS1\n   VELOCIDADE = 115200\n"), 0u) << t;
  const size_t feito = t.find("   TAMANHO_QRCODE = 3\n");
  EXPECT_LT(feito, loja) << t;
  std::string v;
  EXPECT_TRUE(cfg.lerChave("KV410", "TAMANHO_QRCODE", v));
  EXPECT_EQ(v, "3");

  cfg.porta = "/dev/ttyS5";
  ASSERT_TRUE(cfg.salvar());
  t = ler();
  EXPECT_EQ(t.find("ttyS1"), std::string::npos) << t;
  EXPECT_EQ(t.find("ttyS2"), std::string::npos) << t;
  const size_t primeira = t.find("   PORTA = /dev/ttyS5\n");
  ASSERT_NE(primeira, std::string::npos) << t;
  EXPECT_NE(t.find("   PORTA = /dev/ttyS5\n", primeira + 1), std::string::npos) << t;
  const size_t sete = t.find("   TAMANHO_QRCODE = 7\n");  // the record's 7, saved in both
  ASSERT_NE(sete, std::string::npos) << t;
  EXPECT_NE(t.find("   TAMANHO_QRCODE = 7\n", sete + 1), std::string::npos) << t;
  EXPECT_EQ(cfg.tamanhoQRCode, 7);
}

TEST(DrxConfigEngine, ChangeOneKey) {
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  struct Caso {
    int n;
    const char* secao;
    const char* chave;
    const char* texto;
    bool aceito;
    const char* noArquivo;
  } casos[] = {
      // Rows follow the change pass: the typed key must take the text and write it back unchanged.
      {1, "KV410", "TAMANHO_QRCODE", "5", true, "5"},
      {2, "KV410", "TAMANHO_QRCODE", "17", false, "5"},  // out of bounds: unchanged
      {3, "KV410", "TAMANHO_QRCODE", " 6 ", true, "6"},  // blanks around an accepted value
      {4, "KV410", "GUILHOTINA_PDF", "sim", false, "0"}, // would be written as "1": refused, unchanged
      {5, "KV410", "GUILHOTINA_PDF", "0", true, "0"},
      {6, "KV410", "METODO_DE_COMUNICACAO", "ETHERNET", true, "ETHERNET"},
      {7, "KV410", "VELOCIDADE", "4800", false, "115200"},
      {8, "NFCE", "INFO_DETALHE_VENDA", "Obrigado", true, "Obrigado"},
      {9, "kv410", "TAMANHO_QRCODE", "7", false, "6"},   // the change acts only on the schema's spelling
      {10, "KV410", "CABECALHO", "A\r\nLOG=1", false, ""},  // control bytes refused
      {11, "KV410", "CABECALHO", "Loja\t1", false, ""},
      {12, "KV410", "NAO_EXISTE", "1", false, nullptr},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(cfg.alterarChave(c.secao, c.chave, c.texto), c.aceito) << "case " << c.n;
    EXPECT_FALSE(cfg.ultimaEscritaFalhou()) << "case " << c.n;
    std::string v;
    if (c.noArquivo) {
      EXPECT_TRUE(cfg.lerChave(c.secao, c.chave, v)) << "case " << c.n;
      EXPECT_EQ(v, c.noArquivo) << "case " << c.n;
    } else {
      EXPECT_FALSE(cfg.existeChave(c.secao, c.chave)) << "case " << c.n;
    }
  }
  EXPECT_EQ(cfg.tamanhoQRCode, 6);
  EXPECT_EQ(cfg.metodoDeComunicacao, TARVIK_DRX::ETHERNET);
  EXPECT_EQ(cfg.nfce.infoDetalheVenda, "Obrigado");
  EXPECT_EQ(cfg.sat.infoDetalheVenda, "");  // the SAT key of the same name is left alone
  const std::string t = ler();
  EXPECT_EQ(t.find("LOG=1"), std::string::npos);
  EXPECT_EQ(t.find('\r'), std::string::npos);
}

TEST(DrxConfigEngine, ChangeOfAKvKeyLeavesTheLayoutLogosAlone) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nLARGURA_BOBINA=80\n[BOBINA_56MM]\nARQUIVO_IMAGEM_LOGOMARCA=a.bmp\n"
                    "[BOBINA_80MM]\nARQUIVO_IMAGEM_LOGOMARCA=b.bmp\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  ASSERT_EQ(cfg.leiaute56mm.arquivoImagemLogomarca, "a.bmp");
  EXPECT_TRUE(cfg.alterarChave("KV410", "TAMANHO_QRCODE", "4"));
  EXPECT_EQ(cfg.leiaute56mm.arquivoImagemLogomarca, "a.bmp");
  EXPECT_EQ(cfg.leiaute80mm.arquivoImagemLogomarca, "b.bmp");
  EXPECT_TRUE(cfg.alterarChave("KV410", "LARGURA_BOBINA", "56"));
  EXPECT_EQ(cfg.arquivoImagemLogomarca, "a.bmp");  // the current layout follows the width
  EXPECT_EQ(cfg.colunasTextoCabecalho, 26);
}

TEST(DrxConfigEngine, ARefusedChangeLeavesTheRecordAsItWas) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nPORTA=/dev/ttyS1\nMETODO_DE_COMUNICACAO=SERIAL\nTIMEOUT=30000\nGUILHOTINA_PDF=0\n"
                    "[BOBINA_56MM]\nARQUIVO_IMAGEM_LOGOMARCA=a.bmp\n[BOBINA_80MM]\nARQUIVO_IMAGEM_LOGOMARCA=b.bmp\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  const std::string antes = ler();
  const TARVIK_DRX::ParametrosDoArquivoInicializacao registro = cfg;
  struct Caso {
    const char* chave;
    const char* texto;
  } casos[] = {{"METODO_DE_COMUNICACAO", "serial"}, {"TIMEOUT", "abc"}, {"TIMEOUT", "05"},
               {"PORTA", "NULL"},                   {"GUILHOTINA_PDF", "sim"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave + std::string("=") + c.texto);
    EXPECT_FALSE(cfg.alterarChave("KV410", c.chave, c.texto));
    EXPECT_FALSE(cfg.ultimaEscritaFalhou());
    EXPECT_EQ(ler(), antes);
    EXPECT_EQ(cfg.metodoDeComunicacao, registro.metodoDeComunicacao);
    EXPECT_EQ(cfg.timeout, registro.timeout);
    EXPECT_EQ(cfg.porta, registro.porta);
    EXPECT_EQ(cfg.guilhotinaPDF, registro.guilhotinaPDF);
    EXPECT_EQ(cfg.leiaute80mm.arquivoImagemLogomarca, "b.bmp");
    EXPECT_EQ(cfg.arquivoImagemLogomarca, "b.bmp");
  }
}

TEST(DrxConfigEngine, FileIsReplacedByRenameKeepingModeAndLinks) {
  kvtest::writeFile("alvo.ini", "[KV410]\nVELOCIDADE=9600\n");
  chmod("alvo.ini", 0640);
  ASSERT_EQ(symlink("alvo.ini", "CONVERSOR.ini"), 0);
  struct stat antes;
  ASSERT_EQ(stat("alvo.ini", &antes), 0);
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  struct stat depois, link;
  ASSERT_EQ(stat("alvo.ini", &depois), 0);
  ASSERT_EQ(lstat("CONVERSOR.ini", &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));  // the link still stands
  EXPECT_NE(depois.st_ino, antes.st_ino);  // a new file took the name
  EXPECT_EQ(depois.st_mode & 07777, 0640u);
  EXPECT_NE(ler("alvo.ini").find("   VELOCIDADE = 9600\n   PORTA = \n   LARGURA_BOBINA = 80\n"), std::string::npos);
  // No temporary file is left behind; the lock file sits beside the target.
  EXPECT_EQ(system("test \"$(ls -A | tr '\\n' ' ')\" = 'CONVERSOR.ini alvo.ini alvo.ini.lock '"), 0);
}

TEST(DrxConfigEngine, ReadOnlyFolderFailsTheChangeAndKeepsTheFileWhole) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  const std::string original = "[KV410]\nVELOCIDADE=9600\n";
  // Without the lock file, then with one that nobody may take but root
  // made writable: either way no temporary file can be made, and the file
  // is never rewritten in place.
  for (bool lockFile : {false, true}) {
    SCOPED_TRACE(lockFile);
    kvtest::writeFile("CONVERSOR.ini", original);
    chmod("CONVERSOR.ini", 0666);
    if (lockFile) {
      kvtest::writeFile("CONVERSOR.ini.lock", "");
      chmod("CONVERSOR.ini.lock", 0666);
    }
    ASSERT_EQ(chmod(".", 0755), 0);  // root's folder: nobody can't make a temporary file here
    int r = kvtest::runUnprivileged([] {
      ArquivoConfiguracao cfg("CONVERSOR.ini");
      if (cfg.velocidade != 9600) return 1;
      if (cfg.alterarChave("KV410", "VELOCIDADE", "19200")) return 2;
      return cfg.ultimaEscritaFalhou() ? 0 : 3;
    });
    chmod(".", 0777);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(ler(), original);
  }
}

TEST(DrxConfigEngine, FailedWriteIsReportedAndUnreadableFileIsNotReplaced) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nVELOCIDADE=9600\nENTER_ALINHAMENTO=1\n");
  chmod("CONVERSOR.ini", 0644);  // root's, read-only for nobody
  ASSERT_EQ(chmod(".", 0755), 0);
  int r = kvtest::runUnprivileged([] {
    ArquivoConfiguracao cfg("CONVERSOR.ini");  // the load can't add its keys
    if (cfg.velocidade != 9600) return 1;
    if (cfg.alterarChave("KV410", "VELOCIDADE", "19200")) return 2;
    return cfg.ultimaEscritaFalhou() ? 0 : 3;
  });
  EXPECT_EQ(r, 0);

  // Unreadable but present, in a folder where a temporary file could be made:
  // what a pass makes of "nothing" must not replace it.
  chmod(".", 0777);
  chmod("CONVERSOR.ini", 0600);
  r = kvtest::runUnprivileged([] {
    ArquivoConfiguracao cfg("CONVERSOR.ini");
    if (cfg.velocidade != 115200) return 1;  // read as empty: defaults
    if (cfg.salvar()) return 2;
    return cfg.ultimaEscritaFalhou() ? 0 : 3;
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ler(), "[KV410]\nVELOCIDADE=9600\nENTER_ALINHAMENTO=1\n");
}
