// The facade object itself: code mapping, configuration application and the
// port write-back.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../config/ConfigTestUtil.h"
#include "api/Fachada.h"
#include "support/Privileges.h"

using TARVIK_DRX::TKDRX;
using namespace cfgtest;

TEST(FachadaCodigos, CompatibilityMapping) {
  // DRX_ code -> KV410_ code: 0 -> 1; 2-5 -> -99; 8 -> -8; 10, 13 -> -27; all else 0.
  const int esperado[] = {1, 0, -99, -99, -99, -99, 0, 0, -8, 0, -27, 0, 0, -27, 0};
  for (int c = 0; c <= 14; ++c) EXPECT_EQ(TKDRX::converterRetornoCompativel(c), esperado[c]) << "code " << c;
  EXPECT_EQ(TKDRX::converterRetornoCompativel(-1), 0);
  EXPECT_EQ(TKDRX::converterRetornoCompativel(99), 0);
}

TEST(FachadaConfiguracao, ConstructionLoadsAndAppliesTheConfiguration) {
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nTAMANHO_QRCODE=8\n");
  TKDRX f;
  EXPECT_EQ(f.tamanhoModuloQRCode, 8);
  EXPECT_EQ(f.fonteCondensada, 1);
  EXPECT_EQ(f.fonteAposCondensada, 4);
  EXPECT_EQ(f.fonteNormal, 1);
  EXPECT_EQ(f.fontePadrao, 1);
  EXPECT_EQ(f.coluna, 0);
  EXPECT_EQ(f.modoImpressao, 0);
  EXPECT_EQ(f.callbackEventos, nullptr);
  EXPECT_EQ(f.firmware[0] | f.modelo[31] | f.nomePorta[255], 0);
  EXPECT_NE(ler().find("   LARGURA_BOBINA = 80\n"), std::string::npos);  // missing keys added

  // A module size set meanwhile is replaced at the next reload.
  f.tamanhoModuloQRCode = 12;
  f.configuracao.alterarChave("KV410", "TAMANHO_QRCODE", "5");
  EXPECT_EQ(f.tamanhoModuloQRCode, 12);
  f.recarregarConfiguracao();
  EXPECT_EQ(f.tamanhoModuloQRCode, 5);
}

TEST(FachadaConfiguracao, BrokenOrMissingFilesNeverStopTheConstruction) {
  // Bytes of every kind, no line ends.
  std::string lixo;
  for (int i = 0; i < 4096; ++i) lixo += static_cast<char>((i * 7919) & 0xFF);
  kvtest::writeFile("CONVERSOR.ini", lixo);
  {
    TKDRX f;
    EXPECT_EQ(f.tamanhoModuloQRCode, 3);
  }
  // A directory in the file's place: nothing can be read or written.
  ASSERT_EQ(unlink("CONVERSOR.ini"), 0);
  ASSERT_EQ(mkdir("CONVERSOR.ini", 0755), 0);
  {
    TKDRX f;
    EXPECT_EQ(f.configuracao.larguraBobina, 80);
  }
  // A FIFO would block a plain open for reading until a writer came.
  ASSERT_EQ(rmdir("CONVERSOR.ini"), 0);
  ASSERT_EQ(mkfifo("CONVERSOR.ini", 0644), 0);
  {
    TKDRX f;
    EXPECT_EQ(f.tamanhoModuloQRCode, 3);
  }
  struct stat st;
  ASSERT_EQ(lstat("CONVERSOR.ini", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // not replaced
}

TEST(FachadaConfiguracao, PortWriteBackChangesOnlyPorta) {
  // Files of root that nobody may write: the case drops root privileges.
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  TKDRX f;
  // The first library rewrote the file meanwhile with its own values.
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=/dev/ttyS0\nVELOCIDADE=DETECTAR\nENTER_ALINHAMENTO=0\n");
  ASSERT_TRUE(f.escreverPortaDeVolta("/dev/ttyUSB1"));
  EXPECT_EQ(ler(), "\n[KV410]\n   PORTA = /dev/ttyUSB1\n   VELOCIDADE = DETECTAR\n   ENTER_ALINHAMENTO = 0\n");
  EXPECT_EQ(f.configuracao.porta, "/dev/ttyUSB1");

  kvtest::writeFile("CONVERSOR.ini", "[NFCE]\nURL_CONSULTA=x\n");
  ASSERT_TRUE(f.escreverPortaDeVolta("/dev/ttyS2"));
  EXPECT_EQ(ler(), "\n[NFCE]\n   URL_CONSULTA = x\n\n[KV410]\n   PORTA = /dev/ttyS2\n");

  // A file nobody may write: reported.
  chmod(".", 0755);
  int r = kvtest::runUnprivileged([&f] { return f.escreverPortaDeVolta("/dev/ttyS3") ? 1 : 0; });
  chmod(".", 0777);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ler(), "\n[NFCE]\n   URL_CONSULTA = x\n\n[KV410]\n   PORTA = /dev/ttyS2\n");
}
