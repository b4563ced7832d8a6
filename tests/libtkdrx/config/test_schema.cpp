// The configuration record over "CONVERSOR.ini": defaults, bounds, layouts
// and files written by the first library.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ConfigTestUtil.h"
#include "config/Parametros.h"

using TARVIK_DRX::ArquivoConfiguracao;
using namespace cfgtest;

// The constructor alone creates the file: ler() is compared before any call to salvar. The test
// therefore needs to start without a CONVERSOR.ini, or the values checked below would come from
// that file and not from the defaults.
TEST(DrxConfigSchema, NoFileGivesTheCompleteDefaultFileAndRecord) {
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(ler(), arquivoPadrao());
  EXPECT_EQ(cfg.log, 0);
  EXPECT_EQ(cfg.porta, "");
  EXPECT_EQ(cfg.velocidade, 115200);
  EXPECT_EQ(cfg.larguraBobina, 80);
  EXPECT_TRUE(cfg.codepageAutomatico);
  EXPECT_TRUE(cfg.enterAutomatico);
  EXPECT_TRUE(cfg.enterAlinhamento);
  EXPECT_EQ(cfg.metodoDeComunicacao, TARVIK_DRX::SERIAL);
  EXPECT_EQ(cfg.tamanhoQRCode, 3);
  EXPECT_EQ(cfg.alturaCabecalho, 4);
  EXPECT_FALSE(cfg.guilhotinaPDF);
  EXPECT_TRUE(cfg.guilhotinaCupom);
  EXPECT_EQ(cfg.timeout, 30000);
  EXPECT_EQ(cfg.espacamentoXML, 4);
  EXPECT_EQ(cfg.simboloMoeda, "R$");
  EXPECT_EQ(cfg.moedaSingular, "REAL");
  EXPECT_EQ(cfg.moedaPlural, "REAIS");
  EXPECT_EQ(cfg.leiaute56mm.colunasTextoCabecalho, 26);
  EXPECT_EQ(cfg.leiaute80mm.colunasTextoCabecalho, 40);
  EXPECT_EQ(cfg.leiaute80mm.ajusteBrilhoLogomarca, 7);
  // The record holds the fields of the layout in use a second time at its top level. The default
  // width of 80 picks the 80 mm values, so this is 40 and not the 26 of the 56 mm layout.
  EXPECT_EQ(cfg.colunasTextoCabecalho, 40);  // current layout: 80 mm paper
  EXPECT_TRUE(cfg.nfce.msgAproveitamentoICMS);
  EXPECT_EQ(cfg.nfce.larguraMinimaDescricao, 20);
  EXPECT_TRUE(cfg.sat.valorTributos);
  EXPECT_TRUE(cfg.sat.forcarQuebraLinha);

  // A second load finds every key and leaves the file as it is.
  ArquivoConfiguracao outra("CONVERSOR.ini");
  EXPECT_EQ(ler(), arquivoPadrao());
}

// Bounds are tested in pairs around the edge: 120 is taken and 121 refused for LARGURA_BOBINA, 16
// taken and 17 refused for TAMANHO_QRCODE. Bounds belong to one key in one section, so
// FONTE_PADRAO = 12 is refused for 56 mm and taken for 80 mm. Numbers are read from their leading
// digits: "5abc" gives 5, and "abc" counts as 0, which LOG accepts but ALTURA_CABECALHO turns into
// its default 4. A number too large for an int stops at INT_MAX.
TEST(DrxConfigSchema, BoundsAndAllowedValuesOnLoad) {
  // campo is a plain function pointer, so the lambdas in the table must not capture anything.
  // Flags and the communication method are cast to int there, which lets one EXPECT_EQ serve every
  // row.
  struct Caso {
    int n;
    const char* secao;
    const char* linha;
    int (*campo)(const ArquivoConfiguracao&);
    int esperado;
  } casos[] = {
      // Expected values: the schema's bounds and lists; a refused value keeps the default.
      {1, "KV410", "LARGURA_BOBINA = 50", [](const ArquivoConfiguracao& c) { return c.larguraBobina; }, 80},
      {2, "KV410", "LARGURA_BOBINA = 120", [](const ArquivoConfiguracao& c) { return c.larguraBobina; }, 120},
      {3, "KV410", "LARGURA_BOBINA = 121", [](const ArquivoConfiguracao& c) { return c.larguraBobina; }, 80},
      {4, "KV410", "VELOCIDADE = 4800", [](const ArquivoConfiguracao& c) { return c.velocidade; }, 115200},
      {5, "KV410", "VELOCIDADE = 9600", [](const ArquivoConfiguracao& c) { return c.velocidade; }, 9600},
      {6, "KV410", "VELOCIDADE = DETECTAR", [](const ArquivoConfiguracao& c) { return c.velocidade; }, 115200},
      {7, "KV410", "TAMANHO_QRCODE = 17", [](const ArquivoConfiguracao& c) { return c.tamanhoQRCode; }, 3},
      {8, "KV410", "TAMANHO_QRCODE = 16", [](const ArquivoConfiguracao& c) { return c.tamanhoQRCode; }, 16},
      {9, "KV410", "TAMANHO_QRCODE = 5abc", [](const ArquivoConfiguracao& c) { return c.tamanhoQRCode; }, 5},
      {10, "SISTEMA", "LOG = abc", [](const ArquivoConfiguracao& c) { return c.log; }, 0},  // 0 is in bounds
      {11, "KV410", "ALTURA_CABECALHO = abc", [](const ArquivoConfiguracao& c) { return c.alturaCabecalho; }, 4},
      {12, "KV410", "TIMEOUT = 99999999999", [](const ArquivoConfiguracao& c) { return c.timeout; }, INT_MAX},
      {13, "KV410", "TIMEOUT = -5", [](const ArquivoConfiguracao& c) { return c.timeout; }, -5},  // no bounds
      {14, "KV410", "ENTERAUTOMATICO = nao", [](const ArquivoConfiguracao& c) { return int(c.enterAutomatico); }, 0},
      {15, "KV410", "GUILHOTINA_PDF = Sim", [](const ArquivoConfiguracao& c) { return int(c.guilhotinaPDF); }, 1},
      {16, "KV410", "GUILHOTINA_PDF = true", [](const ArquivoConfiguracao& c) { return int(c.guilhotinaPDF); }, 1},
      {17, "KV410", "GUILHOTINA_CUPOM = x", [](const ArquivoConfiguracao& c) { return int(c.guilhotinaCupom); }, 1},
      {18, "KV410", "METODO_DE_COMUNICACAO = 1", [](const ArquivoConfiguracao& c) { return int(c.metodoDeComunicacao); }, 0},
      {19, "KV410", "METODO_DE_COMUNICACAO = ETHERNET", [](const ArquivoConfiguracao& c) { return int(c.metodoDeComunicacao); }, 2},
      {20, "KV410", "METODO_DE_COMUNICACAO = serial", [](const ArquivoConfiguracao& c) { return int(c.metodoDeComunicacao); }, 0},
      {21, "BOBINA_56MM", "FONTE_PADRAO = 12", [](const ArquivoConfiguracao& c) { return c.leiaute56mm.fontePadrao; }, 9},
      {22, "BOBINA_80MM", "FONTE_PADRAO = 12", [](const ArquivoConfiguracao& c) { return c.leiaute80mm.fontePadrao; }, 12},
      {23, "NFCE", "LARGURA_MINIMA_DESCRICAO = 0", [](const ArquivoConfiguracao& c) { return c.nfce.larguraMinimaDescricao; }, 0},
      {24, "kv410", "tamanho_qrcode = 7", [](const ArquivoConfiguracao& c) { return c.tamanhoQRCode; }, 7},  // case-folded names
  };
  for (const auto& c : casos) {
    // The file holds one section with one key, so every other field comes from the defaults and a
    // row can't affect the next. Each linha must have exactly one space after its '=': the search
    // below skips two characters from there, taking "50" out of "LARGURA_BOBINA = 50".
    kvtest::writeFile("CONVERSOR.ini", std::string("[") + c.secao + "]\n" + c.linha + "\n");
    ArquivoConfiguracao cfg("CONVERSOR.ini");
    EXPECT_EQ(c.campo(cfg), c.esperado) << "case " << c.n;
    // The refused text stays in the file until a save rewrites it.
    EXPECT_NE(ler().find(std::string(c.linha).substr(std::string(c.linha).find('=') + 2)), std::string::npos)
        << "case " << c.n;
  }
}

// The word null, in lower case here and in capitals in the template below, stands for an empty
// text, but only as the whole value: "Nul" is kept as it is. Blanks around a value are dropped and
// those inside it stay, so "  8 16 " is read as "8 16".
TEST(DrxConfigSchema, TextKeysAndNull) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nCABECALHO = null\nTABULACAO =  8 16 \nPORTA=\nSIMBOLO_MOEDA = US$\n[SAT]\nAPLICATIVO_CONSULTA = Nul\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.cabecalho, "");
  EXPECT_EQ(cfg.tabulacao, "8 16");
  EXPECT_EQ(cfg.porta, "");
  EXPECT_EQ(cfg.simboloMoeda, "US$");
  EXPECT_EQ(cfg.sat.aplicativoConsulta, "Nul");
  // "PORTA=" is a key with an empty value: found, so not added a second time.
  std::string t = ler();
  // Equal first and last positions mean the key occurs at most once, and the next check proves
  // that it is there. The three leading blanks matter: without them the search would also match
  // the end of IP_E_PORTA.
  EXPECT_EQ(t.find("   PORTA ="), t.rfind("   PORTA ="));
  EXPECT_NE(t.find("   PORTA = \n"), std::string::npos);
}

// The two sections carry 30 and 50 columns, which differ from each other and from the defaults 26
// and 40. The number found at the top level thus tells which section was used, and that it was
// read from the file.
TEST(DrxConfigSchema, CurrentLayoutFollowsThePaperWidth) {
  struct Caso {
    int n;
    int largura;
    int colunas;
  } casos[] = {{1, 56, 30}, {2, 57, 50}, {3, 80, 50}, {4, 120, 50}};  // < 57 is the 56 mm layout
  for (const auto& c : casos) {
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nLARGURA_BOBINA=" + std::to_string(c.largura) +
                                           "\n[BOBINA_56MM]\nCOLUNAS_TEXTO_CABECALHO=30\n"
                                           "[BOBINA_80MM]\nCOLUNAS_TEXTO_CABECALHO=50\n");
    ArquivoConfiguracao cfg("CONVERSOR.ini");
    // Only the top-level copy is checked, as it is the one that changes with the width: 56 gives
    // 30 and 57 already gives 50.
    EXPECT_EQ(cfg.colunasTextoCabecalho, c.colunas) << "case " << c.n;
  }
}

// PATH_LOGO_XML is one key for both paper widths. It fills the two layouts when they have no
// ARQUIVO_IMAGEM_LOGOMARCA, and its presence also keeps the load from adding that key to them.
TEST(DrxConfigSchema, LogoPathOfTheFirstLibraryReachesBothLayouts) {
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPATH_LOGO_XML=/opt/pdv/logo.bmp\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.leiaute56mm.arquivoImagemLogomarca, "/opt/pdv/logo.bmp");
  EXPECT_EQ(cfg.leiaute80mm.arquivoImagemLogomarca, "/opt/pdv/logo.bmp");
  EXPECT_EQ(cfg.arquivoImagemLogomarca, "/opt/pdv/logo.bmp");
  EXPECT_EQ(ler().find("ARQUIVO_IMAGEM_LOGOMARCA"), std::string::npos);  // neither layout key added

  // With layout keys of their own, each layout keeps its file.
  kvtest::writeFile("CONVERSOR.ini",
                    "[KV410]\nLARGURA_BOBINA=56\n[BOBINA_56MM]\nARQUIVO_IMAGEM_LOGOMARCA=a.bmp\n"
                    "[BOBINA_80MM]\nARQUIVO_IMAGEM_LOGOMARCA=b.bmp\n");
  ArquivoConfiguracao outra("CONVERSOR.ini");
  EXPECT_EQ(outra.leiaute56mm.arquivoImagemLogomarca, "a.bmp");
  EXPECT_EQ(outra.leiaute80mm.arquivoImagemLogomarca, "b.bmp");
  // Width 56 makes the first layout the current one, so the top level has its file and not b.bmp.
  EXPECT_EQ(outra.arquivoImagemLogomarca, "a.bmp");
}

// With LF CR line ends, a split at LF leaves the CR at the front of the following line. It has to
// be dropped there, or section headers and key names would not be recognised and each key would be
// added again with its default.
TEST(DrxConfigSchema, TemplateOfTheFirstLibraryWithLfCrLineEnds) {
  kvtest::writeFile("CONVERSOR.ini", dados("template-primeira-biblioteca.ini"));
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  // Its values are read through the CR that starts every line.
  EXPECT_EQ(cfg.porta, "/dev/ttyACM0");
  EXPECT_FALSE(cfg.enterAutomatico);
  // Only the record turns the word into an empty text; the file keeps NULL, as the expected text
  // below shows.
  EXPECT_EQ(cfg.tabulacao, "");  // NULL
  EXPECT_EQ(cfg.metodoDeComunicacao, TARVIK_DRX::SERIAL);
  EXPECT_FALSE(cfg.sat.valorTributos);
  EXPECT_EQ(cfg.sat.infoDetalheVenda, "1");
  // Found keys keep their text, the first library's own keys stay, missing
  // keys are added at the end of their section, missing sections at the end.
  const std::string esperado =
      "\n[KV410]\n"
      "   PORTA = /dev/ttyACM0\n"
      "   VELOCIDADE = 115200\n"
      "   CODEPAGE_AUTOMATICO = 1\n"
      "   ENTERAUTOMATICO = 0\n"
      "   ENTER_ALINHAMENTO = 0\n"
      "   TABULACAO = NULL\n"
      "   METODO_DE_COMUNICACAO = SERIAL\n"
      "   TAMANHO_QRCODE = 3\n"
      "   IP_E_PORTA = NULL\n"
      "   ALTURA_CABECALHO = 4\n"
      "   CABECALHO = NULL\n"
      "   PATH_LOGO_XML = NULL\n"
      "   GUILHOTINA_PDF = 0\n"
      "   GUILHOTINA_CUPOM = 1\n"
      "   TIMEOUT = 30000\n"
      "   ESPACAMENTO_XML = 4\n"
      "   LARGURA_BOBINA = 80\n"
      "   ENTERALINHAMENTO = 1\n"
      "   VERIFICAR_CALCULOS_XML = 0\n"
      "   RECONHECER_PIPE_COMO_NOVA_LINHA = 0\n"
      "   SIMBOLO_MOEDA = R$\n"
      "   MOEDA_SINGULAR = REAL\n"
      "   MOEDA_PLURAL = REAIS\n"
      "\n[NFCE]\n"
      "   WS_CONSULTA_QRCODE = NULL\n"
      "   URL_CONSULTA = NULL\n"
      "   INFO_DETALHE_VENDA = NULL\n"
      "   MSG_APROVEITAMENTO_ICMS = 1\n"
      "   LEIAUTE_PADRAO = 0\n"
      "   FORCAR_QUEBRA_LINHA = 0\n"
      "   TRUNCAR_DESCRICAO = 0\n"
      "   LARGURA_MINIMA_DESCRICAO = 20\n"
      "\n[SAT]\n"
      "   VALOR_TRIBUTOS = 0\n"
      "   INFO_DETALHE_VENDA = 1\n"
      "   FORCAR_QUEBRA_LINHA = 1\n"
      "   TRUNCAR_DESCRICAO = 0\n"
      "   LARGURA_MINIMA_DESCRICAO = 20\n"
      "   APLICATIVO_CONSULTA = \n"
      "\n[SISTEMA]\n"
      "   LOG = 0\n"
      "\n[BOBINA_56MM]\n"
      "   FONTE_PADRAO = 9\n"
      "   COLUNAS_TEXTO_CABECALHO = 26\n"
      "   CENTRALIZAR_TEXTO_CABECALHO = 0\n"
      "   TAMANHO_LOGOMARCA = 100\n"
      "   CENTRALIZAR_LOGOMARCA = 0\n"
      "   AJUSTE_BRILHO_LOGOMARCA = 7\n"
      "\n[BOBINA_80MM]\n"
      "   FONTE_PADRAO = 9\n"
      "   COLUNAS_TEXTO_CABECALHO = 40\n"
      "   CENTRALIZAR_TEXTO_CABECALHO = 0\n"
      "   TAMANHO_LOGOMARCA = 100\n"
      "   CENTRALIZAR_LOGOMARCA = 0\n"
      "   AJUSTE_BRILHO_LOGOMARCA = 7\n";
  // Comparing the whole text also fixes the order of keys, the three-blank indent and the empty
  // line before each section. ENTER_ALINHAMENTO and ENTERALINHAMENTO stand side by side as two
  // separate keys. The layout sections get no ARQUIVO_IMAGEM_LOGOMARCA, although PATH_LOGO_XML is
  // only NULL: that the key exists is enough.
  EXPECT_EQ(ler(), esperado);
}

TEST(DrxConfigSchema, BoostFileOfTheFirstLibraryKeepsItsKeysThroughAPortSave) {
  kvtest::writeFile("CONVERSOR.ini", dados("boost-primeira-biblioteca.ini"));
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  EXPECT_EQ(cfg.porta, "/dev/ttyS1");
  EXPECT_EQ(cfg.log, 1);
  EXPECT_EQ(cfg.tamanhoQRCode, 5);
  EXPECT_EQ(cfg.cabecalho, "[LOJA 1]");  // a value, not a section header
  EXPECT_EQ(cfg.nfce.wsConsultaQRCode, "http://nfce.example/qrcode?");
  std::string t = ler();
  EXPECT_NE(t.find("   ENTER_ALINHAMENTO = 1\n"), std::string::npos);
  EXPECT_NE(t.find("   CABECALHO = [LOJA 1]\n"), std::string::npos);
  EXPECT_NE(t.find("   TABULACAO = \n"), std::string::npos);  // "KEY=" kept as an empty value
  EXPECT_EQ(t.find("TABULACAO"), t.rfind("TABULACAO"));

  // The first library changes VELOCIDADE meanwhile; a save of the port alone
  // leaves it (and every other key) as the file has it.
  std::string editado = t;
  // 21 is the length of "VELOCIDADE = DETECTAR". The text must be present, since replace throws
  // when find returns npos.
  editado.replace(editado.find("VELOCIDADE = DETECTAR"), 21, "VELOCIDADE = 9600");
  kvtest::writeFile("CONVERSOR.ini", editado);
  cfg.porta = "/dev/ttyUSB0";
  // A list of section and key pairs limits the save to those keys. It has to start from the file
  // as it is now, not from what was loaded, or the 9600 written just above would be lost.
  ASSERT_TRUE(cfg.salvar({{"KV410", "PORTA"}}));
  std::string depois = editado;
  depois.replace(depois.find("PORTA = /dev/ttyS1"), 18, "PORTA = /dev/ttyUSB0");
  EXPECT_EQ(ler(), depois);
  // DETECTAR had left the default 115200 in the record, so the record and the file now differ on
  // purpose.
  EXPECT_EQ(cfg.velocidade, 115200);  // the record is not reloaded by it
}

TEST(DrxConfigSchema, PortSaveAddsPortaWhenTheFileLacksIt) {
  kvtest::writeFile("CONVERSOR.ini", "[LOJA]\nNOME=Centro\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  // The load has just added PORTA and the other missing keys, so the file is written again without
  // them. Otherwise the save would find PORTA and only change it.
  kvtest::writeFile("CONVERSOR.ini", "[LOJA]\nNOME=Centro\n[KV410]\nVELOCIDADE=9600\n");
  cfg.porta = "/dev/ttyS3";
  ASSERT_TRUE(cfg.salvar({{"KV410", "PORTA"}}));
  // PORTA goes to the end of its section, and no other missing key is added: completing the file
  // belongs to the load, not to a save of chosen keys. The section [LOJA], which the record
  // doesn't know, stays, but its line is put into the usual indented form.
  EXPECT_EQ(ler(), "\n[LOJA]\n   NOME = Centro\n\n[KV410]\n   VELOCIDADE = 9600\n   PORTA = /dev/ttyS3\n");
}

// Without a list, salvar writes the record's own values over the file's, while keys outside the
// record keep their text.
TEST(DrxConfigSchema, FullSaveWritesTheRecordAndKeepsForeignKeys) {
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nVELOCIDADE=DETECTAR\nENTER_ALINHAMENTO=0\nPATH_LOGO_XML=x.bmp\n");
  ArquivoConfiguracao cfg("CONVERSOR.ini");
  cfg.tamanhoQRCode = 9;
  // The assignment goes to the top-level copy. The save must take the value from there, as the two
  // layout members still hold x.bmp.
  cfg.arquivoImagemLogomarca = "novo.bmp";
  ASSERT_TRUE(cfg.salvar());
  std::string t = ler();
  EXPECT_NE(t.find("   VELOCIDADE = 115200\n"), std::string::npos);  // the record's value, not the file's
  EXPECT_NE(t.find("   ENTER_ALINHAMENTO = 0\n"), std::string::npos);
  EXPECT_NE(t.find("   TAMANHO_QRCODE = 9\n"), std::string::npos);
  EXPECT_NE(t.find("   PATH_LOGO_XML = novo.bmp\n"), std::string::npos);  // bound to the current layout
  // A save that would write a line break into the file refuses that key.
  cfg.cabecalho = "LOJA\n[SISTEMA]\nLOG=1";
  // False reports that a key was refused. Written as it is, the value would be read back as
  // several lines, with a [SISTEMA] section and a LOG key of its own.
  EXPECT_FALSE(cfg.salvar());
  t = ler();
  // Not even the part before the line break is written; CABECALHO keeps the empty value it had.
  EXPECT_EQ(t.find("LOJA"), std::string::npos);
  EXPECT_NE(t.find("   CABECALHO = \n"), std::string::npos);
}
