// The compatibility KV410_ entries on the loaded library, as an application
// written for the first library calls them, with the fake printer on a
// pseudo-terminal. What is printed is decoded from the bands it receives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Biblioteca.h"
#include "libtkdrx/engine/Bandas.h"
#include "support/BmpFixture.h"
#include "support/Privileges.h"
#include "support/Symbols.h"
#include "support/Wait.h"

using compat::Biblioteca;
using compat::Rig;
using compat::Situacao;
using kvtest::Bytes;

// The leak checker at exit crashes reading the thread-local blocks of a
// library loaded with dlopen; its heap and stacks are still checked.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() { return "use_tls=0"; }

namespace {

typedef int (*Texto1)(char*);
typedef int (*ConstTexto1)(const char*);
typedef int (*Status3)(int, int, char*);
typedef int (*CarregarBMP)(char*, int);
typedef int (*QRTexto)(char*, char*);
typedef void (*Tamanho)(int);

std::string arquivo(const std::string& nome) {
  const Bytes b = kvtest::readFile(nome);
  return std::string(b.begin(), b.end());
}

kvtest::Saida decodificar(const Bytes& b) {
  kvtest::Saida s;
  std::string erro;
  EXPECT_TRUE(kvtest::decodificar(b, s, erro)) << erro;
  return s;
}

kvtest::Raster raster(const kvtest::Saida& s) {
  kvtest::Raster r;
  r.width = static_cast<int>(s.largura);
  r.height = static_cast<int>(s.linhas());
  r.rows = s.imagem;
  return r;
}

const char* const kCompatibilidade[] = {
    "KV410_eBuscarPortaVelocidade", "KV410_fecharPorta", "KV410_iAcionarGaveta", "KV410_rConsultaStatusImpressora",
    "KV410_rStatusGaveta", "KV410_regCodePageAutomatico", "KV410_regEnterFinal", "KV410_regTabulacao",
    "KV410_iImprimirTexto", "KV410_iImprimirArquivo", "KV410_iCarregarBMPMemoria", "KV410_iImprimirBMPMemoria",
    "KV410_iImprimeCheque", "KV410_Consulta_UltimaImpressao", "KV410_ModeloImpressora", "KV410_Ler_CMC7",
    "KV410_Autenticar_Doc", "KV410_ConsultaNumeroSerie", "KV410_regLinhasGuilhotina", "KV410_regModoGaveta",
    "KV410_regPortaComunicacao", "KV410_regVelocidade", "KV410_rStatusGuilhotina", "KV410_iConfigurarGuilhotina",
    "KV410_setSize_Qrcode", "KV410_iImprimeQRCode_TextoDireita", "KV410_iImprimirBMP", "KV410_iImprimirImagem",
    "KV410_iImprimirXML", "KV410_iImprimirXMLString", "KV410_iImprimirXML_NFCe",
    // The job and spooler entries.
    "DRX_IniciarTrabalhoImpressao", "DRX_CancelarTrabalhoImpressao", "DRX_SalvarTrabalhoImpressaoEmArquivo",
    "DRX_SalvarTrabalhoImpressaoComoImagem", "DRX_EnviarTrabalhoImpressaoParaSpooler", "DRX_EnviarArquivoParaSpooler",
    "DRX_ObterEstadoDocumentoEmSpooler", "DRX_ReimprimirDocumentoEmSpooler",
    "DRX_CancelarImpressaoDocumentoEmSpooler", "DRX_ReimprimirUltimoDocumento", "DRX_EsvaziarSpooler"};

}  // namespace

// ---- Linking ----

class Nomes : public ::testing::TestWithParam<const char*> {};

// The application loads the library as libKV410.so, the first library as
// libTKDRX.so and libTarvikImp.so: each name finds every entry, and the QR
// entry prints through a pointer of the first library's type.
TEST_P(Nomes, EveryEntryIsFoundAndTheQRCodeBesideTextPrints) {
  Rig r(Situacao::Impressora, "", nullptr, GetParam());
  ASSERT_TRUE(r.l().h);
  for (const char* n : kCompatibilidade) EXPECT_NE(dlsym(r.l().h, n), nullptr) << n;
  QRTexto qr = reinterpret_cast<QRTexto>(dlsym(r.l().h, "KV410_iImprimeQRCode_TextoDireita"));
  ASSERT_NE(qr, nullptr);
  char conteudo[] = "https://exemplo.invalid/nota?p=1";
  char texto[] = "Total 10,00";
  EXPECT_EQ(qr(conteudo, texto), 1);
  const kvtest::Saida s = decodificar(r.colher(true));
  EXPECT_EQ(kvtest::decode(raster(s), ZXing::BarcodeFormat::QRCode).value_or("(none)"), conteudo);
}

INSTANTIATE_TEST_SUITE_P(TresNomes, Nomes, ::testing::Values("libTKDRX.so", "libKV410.so", "libTarvikImp.so"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// A program written against the first library's header, linked to this one.
TEST(Ligacao, AProgramWrittenForTheFirstLibraryRunsOnThisOne) {
  // Read as the program loads: a path, so no device is searched for.
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=./sem-impressora\n");
  const std::string cmd = std::string("timeout -k 5 60 '") + KV_PROGRAMA_C + "' > saida.txt 2>&1";
  const int st = system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << arquivo("saida.txt");
}

// ---- The printing entries in each situation ----

struct EntradaImpressao {
  const char* nome;
  std::function<int(Biblioteca&)> chamar;
};

std::vector<EntradaImpressao> entradasImpressao() {
  return {
      {"KV410_iImprimirTexto",
       [](Biblioteca& l) {
         char t[] = "Texto de teste\n";
         return l.fn<Texto1>("KV410_iImprimirTexto")(t);
       }},
      {"KV410_iImprimirArquivo",
       [](Biblioteca& l) {
         char n[] = "texto.txt";
         return l.fn<Texto1>("KV410_iImprimirArquivo")(n);
       }},
      {"KV410_iAcionarGaveta", [](Biblioteca& l) { return l("KV410_iAcionarGaveta"); }},
      {"KV410_iImprimirBMPMemoria", [](Biblioteca& l) { return l("KV410_iImprimirBMPMemoria"); }},
      {"KV410_iImprimeQRCode_TextoDireita",
       [](Biblioteca& l) {
         char q[] = "QR";
         char t[] = "ao lado";
         return l.fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita")(q, t);
       }},
  };
}

class Situacoes : public ::testing::TestWithParam<Situacao> {};

std::string nomeSituacao(const ::testing::TestParamInfo<Situacao>& i) {
  static const char* const kNomes[] = {"Impressora", "Nenhuma", "Silenciosa", "Trabalho"};
  return kNomes[static_cast<int>(i.param)];
}

// With a printer each entry answers 1 and sends; with none, a silent one and
// while a job is collected nothing reaches the printer, and only the job
// answers 1 (its bytes go into the job).
TEST_P(Situacoes, ThePrintingEntriesAnswerAndSendAsThePrinterAllows) {
  const Situacao s = GetParam();
  kvtest::writeFile("texto.txt", "Arquivo de teste\n");
  kvtest::monoFixture(64, 16, [](int x, int y) { return (x + y) % 3 == 0; }).write("imagem.bmp");
  Rig r(s);
  char bmp[] = "imagem.bmp";
  ASSERT_EQ(r.l().fn<CarregarBMP>("KV410_iCarregarBMPMemoria")(bmp, '0'), 1);
  const int esperado = (s == Situacao::Impressora || s == Situacao::Trabalho) ? 1 : 0;
  for (const EntradaImpressao& e : entradasImpressao()) {
    SCOPED_TRACE(e.nome);
    EXPECT_EQ(e.chamar(r.l()), esperado);
    const Bytes b = compat::semConsultas(r.colher(s == Situacao::Impressora));
    if (s == Situacao::Impressora)
      EXPECT_FALSE(b.empty());
    else
      EXPECT_TRUE(b.empty()) << kvtest::dump(b);
  }
  if (s == Situacao::Trabalho) {
    EXPECT_EQ(r.l().fn<ConstTexto1>("DRX_SalvarTrabalhoImpressaoEmArquivo")("job.bin"), 0);
    const Bytes job = kvtest::readFile("job.bin");
    EXPECT_TRUE(kvtest::BytesContain(job, kvtest::bytes("Texto de teste")));
    EXPECT_TRUE(kvtest::BytesContain(job, kvtest::bytes("Arquivo de teste")));
  }
  // The queries answer without a printer as without a model name.
  char modelo[10];
  EXPECT_EQ(r.l().fn<Texto1>("KV410_ModeloImpressora")(modelo), s == Situacao::Impressora ? 1 : 0);
  EXPECT_EQ(r.l()("KV410_eBuscarPortaVelocidade"), s == Situacao::Impressora ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Quatro, Situacoes,
                         ::testing::Values(Situacao::Impressora, Situacao::Nenhuma, Situacao::Silenciosa,
                                           Situacao::Trabalho),
                         nomeSituacao);

// Refusals come before the printer is looked at.
TEST(Entradas, RefusedArgumentsAnswerMinus99AndUnreadableFilesTheirCodes) {
  Rig r(Situacao::Nenhuma);
  Biblioteca& l = r.l();
  EXPECT_EQ(l.fn<Texto1>("KV410_iImprimirTexto")(nullptr), -99);
  EXPECT_EQ(l.fn<Texto1>("KV410_iImprimirArquivo")(nullptr), -99);
  EXPECT_EQ(l.fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita")(nullptr, const_cast<char*>("x")), -99);
  EXPECT_EQ(l.fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita")(const_cast<char*>("x"), nullptr), -99);
  EXPECT_EQ(l.fn<Texto1>("KV410_ModeloImpressora")(nullptr), -99);
  CarregarBMP carregar = l.fn<CarregarBMP>("KV410_iCarregarBMPMemoria");
  kvtest::monoFixture(8, 8, [](int x, int) { return x < 4; }).write("i.bmp");
  kvtest::writeFile("nao-bmp.bmp", "texto");
  EXPECT_EQ(carregar(nullptr, '0'), -99);
  EXPECT_EQ(carregar(const_cast<char*>(""), '0'), -99);
  EXPECT_EQ(carregar(const_cast<char*>("i.bmp"), 0), -99);
  EXPECT_EQ(carregar(const_cast<char*>("i.bmp"), 1), -99);
  EXPECT_EQ(carregar(const_cast<char*>("i.bmp"), '2'), -99);
  EXPECT_EQ(carregar(const_cast<char*>("nao-bmp.bmp"), '0'), -8);
  // No image loaded yet.
  EXPECT_EQ(l("KV410_iImprimirBMPMemoria"), 0);
}

// Every file entry in bounded time: a regular file works, a missing one, a
// directory and a FIFO (no writer: opening it for reading would wait) are
// refused at once.
TEST(Entradas, FileEntriesRefuseAMissingFileADirectoryAndAFifoAtOnce) {
  kvtest::writeFile("texto.txt", "linha\n");
  kvtest::monoFixture(16, 4, [](int x, int) { return x < 8; }).write("i.bmp");
  mkdir("pasta", 0755);
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  Rig r(Situacao::Trabalho);
  Biblioteca& l = r.l();
  auto texto = [&](const char* n) { return l.fn<Texto1>("KV410_iImprimirArquivo")(const_cast<char*>(n)); };
  auto bmp = [&](const char* n) { return l.fn<CarregarBMP>("KV410_iCarregarBMPMemoria")(const_cast<char*>(n), '1'); };
  auto spool = [&](const char* n) {
    int id = -1;
    return l.fn<int (*)(const char*, int, int*)>("DRX_EnviarArquivoParaSpooler")(n, 0, &id);
  };
  struct Caso {
    const char* nome;
    int arquivoTexto, imagem, spooler;
  } casos[] = {
      {"regular", 1, 1, 0},
      {"falta", -27, -8, 8},
      {"pasta", -27, -8, 8},
      {"fifo", -27, -8, 8},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const char* n = c.arquivoTexto == 1 ? "texto.txt" : c.nome;
    const char* ni = c.imagem == 1 ? "i.bmp" : c.nome;
    EXPECT_EQ(texto(n), c.arquivoTexto);
    EXPECT_EQ(bmp(ni), c.imagem);
    EXPECT_EQ(spool(n), c.spooler);
  }
  // The save entries: a FIFO or a directory is no output file.
  auto salvar = l.fn<ConstTexto1>("DRX_SalvarTrabalhoImpressaoEmArquivo");
  auto imagem = l.fn<ConstTexto1>("DRX_SalvarTrabalhoImpressaoComoImagem");
  EXPECT_EQ(salvar("fifo"), 7);
  EXPECT_EQ(imagem("fifo"), 7);
  EXPECT_EQ(salvar("pasta"), 7);
  EXPECT_EQ(imagem("pasta"), 7);
  EXPECT_EQ(salvar("nenhuma/pasta/job.bin"), 7);
  EXPECT_EQ(imagem("nenhuma/pasta/job.bmp"), 7);
  EXPECT_NE(access("nenhuma", F_OK), 0);
  EXPECT_EQ(salvar(nullptr), 3);
  EXPECT_EQ(imagem(nullptr), 3);
}

// ---- Status ----

struct CasoStatus {
  const char* nome;
  uint8_t s1, s2, s4;
  const char* posicoes;  // positions 1-8
};

class Status : public ::testing::TestWithParam<CasoStatus> {};

// Positions 1-8 in both forms; eight calls in a row read the printer once.
TEST_P(Status, PositionsOneToEightInBothFormsFromOneRead) {
  const CasoStatus c = GetParam();
  Rig r(Situacao::Impressora, "", [&](kvtest::FakePrinter& f) {
    f.setStatus(1, c.s1);
    f.setStatus(2, c.s2);
    f.setStatus(4, c.s4);
  });
  Status3 st = r.l().fn<Status3>("KV410_rConsultaStatusImpressora");
  const Bytes eot1 = kvtest::hex("10 04 01");
  auto leituras = [&] {
    const Bytes b = r.fake.received();
    int n = 0;
    for (size_t i = 0; i + 3 <= b.size(); ++i)
      if (std::equal(eot1.begin(), eot1.end(), b.begin() + static_cast<long>(i))) ++n;
    return n;
  };
  std::string obtido;
  int depoisDaPrimeira = 0;
  for (int p = 1; p <= 8; ++p) {
    char saida[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(st(p, 1, saida), 1) << p;
    EXPECT_EQ(saida[1], '\0') << p;
    EXPECT_EQ(saida[2], '#') << p;
    obtido += saida[0];
    if (p == 1) depoisDaPrimeira = leituras();
  }
  EXPECT_EQ(obtido, c.posicoes);
  EXPECT_GT(depoisDaPrimeira, 0);
  EXPECT_EQ(leituras(), depoisDaPrimeira) << "eight calls, one read";
  // The int form, into a buffer that isn't aligned for one.
  for (int p = 1; p <= 8; ++p) {
    unsigned char b[12];
    memset(b, 0x5A, sizeof b);
    EXPECT_EQ(st(p, 0, reinterpret_cast<char*>(b + 1)), 1) << p;
    int32_t v;
    memcpy(&v, b + 1, sizeof v);
    EXPECT_EQ(v, c.posicoes[p - 1] - '0') << p;
    EXPECT_EQ(b[0], 0x5A);
    EXPECT_EQ(b[5], 0x5A);
  }
  char gaveta[3] = {'#', '#', '#'};
  EXPECT_EQ(r.l().fn<Texto1>("KV410_rStatusGaveta")(gaveta), 1);
  EXPECT_EQ(gaveta[0], c.posicoes[6]);
  EXPECT_EQ(gaveta[1], '\0');
  char x[4];
  EXPECT_EQ(st(0, 1, x), -99);
  EXPECT_EQ(st(9, 1, x), -99);
  EXPECT_EQ(st(1, 1, nullptr), -99);
}

INSTANTIATE_TEST_SUITE_P(Casos, Status,
                         ::testing::Values(CasoStatus{"Pronta", 0x12, 0x12, 0x12, "01110110"},
                                           CasoStatus{"SensorGaveta", 0x16, 0x12, 0x12, "01110100"},
                                           CasoStatus{"Offline", 0x1A, 0x12, 0x12, "10110110"},
                                           CasoStatus{"TampaAberta", 0x12, 0x16, 0x12, "11111110"},
                                           CasoStatus{"PapelPertoDoFim", 0x12, 0x12, 0x1E, "01110010"},
                                           CasoStatus{"FimDoPapel", 0x12, 0x12, 0x72, "11010110"}),
                         [](const ::testing::TestParamInfo<CasoStatus>& i) { return std::string(i.param.nome); });

TEST(StatusSemImpressora, EveryPositionAnswers0) {
  Rig r(Situacao::Nenhuma);
  char saida[4] = {'#', '#', '#', '#'};
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(r.l().fn<Status3>("KV410_rConsultaStatusImpressora")(p, 1, saida), 0);
  EXPECT_EQ(r.l().fn<Texto1>("KV410_rStatusGaveta")(saida), 0);
}

// ---- Model name, fixed entries ----

TEST(Entradas, TheModelNameIsCutToNineCharactersAndAZero) {
  const std::string longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  ASSERT_EQ(longo.size(), 40u);
  Rig r(Situacao::Impressora, "", [&](kvtest::FakePrinter& f) { f.setIdentity('C', "_" + longo); });
  unsigned char b[20];
  memset(b, 0x5A, sizeof b);
  EXPECT_EQ(r.l().fn<Texto1>("KV410_ModeloImpressora")(reinterpret_cast<char*>(b + 5)), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 5)), longo.substr(0, 9));
  for (int i : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19}) EXPECT_EQ(b[i], 0x5A) << i;
}

TEST(Entradas, AShortModelNameIsCopiedWhole) {
  Rig r;
  char b[10];
  memset(b, '#', sizeof b);
  EXPECT_EQ(r.l().fn<Texto1>("KV410_ModeloImpressora")(b), 1);
  EXPECT_STREQ(b, "KV-410");
}

TEST(Entradas, FixedEntriesAnswerTheirValuesAndSendNothing) {
  Rig r;
  Biblioteca& l = r.l();
  struct {
    const char* nome;
    int valor;
  } fixas[] = {{"KV410_regLinhasGuilhotina", 0}, {"KV410_regModoGaveta", 1}, {"KV410_regPortaComunicacao", 0},
               {"KV410_regVelocidade", 0},       {"KV410_rStatusGuilhotina", 1}, {"KV410_iConfigurarGuilhotina", 0},
               {"KV410_fecharPorta", 1}};
  for (const auto& f : fixas) EXPECT_EQ(l(f.nome), f.valor) << f.nome;
  auto sete = l.fn<int (*)(char*, char*, char*, char*, char*, char*)>("KV410_iImprimeCheque");
  char a[] = "1";
  EXPECT_EQ(sete(a, a, a, a, a, a), 0);
  EXPECT_EQ(l.fn<Texto1>("KV410_Autenticar_Doc")(a), 0);
  char cmc7[8] = "velho";
  EXPECT_EQ(l.fn<Texto1>("KV410_Ler_CMC7")(cmc7), 1);
  EXPECT_STREQ(cmc7, "");
  char serie[8] = "velho";
  EXPECT_EQ(l.fn<Texto1>("KV410_ConsultaNumeroSerie")(serie), 1);
  EXPECT_STREQ(serie, "");
  EXPECT_EQ(l.fn<Texto1>("KV410_Ler_CMC7")(nullptr), 1);
  EXPECT_EQ(l.fn<Texto1>("KV410_ConsultaNumeroSerie")(nullptr), 1);
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty());
  // The port stays open: the next print still reaches the printer.
  char t[] = "depois\n";
  EXPECT_EQ(l.fn<Texto1>("KV410_iImprimirTexto")(t), 1);
  EXPECT_FALSE(r.colher(true).empty());
}

// 1 when what was drawn since the last wait reached the printer; bands
// dropped for want of a printer make it 0, once.
TEST(Entradas, TheLastPrintAnswers1WhenItsBandsWentOut) {
  Rig r;
  char t[] = "linha\n";
  EXPECT_EQ(r.l().fn<Texto1>("KV410_iImprimirTexto")(t), 1);
  EXPECT_EQ(r.l()("KV410_Consulta_UltimaImpressao"), 1);
}

TEST(Entradas, TheLastPrintAnswers0OnceForBandsDroppedWithoutAPrinter) {
  Rig r(Situacao::Nenhuma);
  r.l().fn<void (*)(unsigned)>("DRX_AvancarPapelBobina")(100);
  EXPECT_EQ(r.l()("KV410_Consulta_UltimaImpressao"), 0);
  EXPECT_EQ(r.l()("KV410_Consulta_UltimaImpressao"), 1);
}

// ---- Setters ----

std::string comValor(const std::string& arquivo, const std::string& chave, const std::string& valor) {
  const std::string marca = "   " + chave + " = ";
  const size_t i = arquivo.find(marca);
  if (i == std::string::npos) return "(no " + chave + ")";
  const size_t fim = arquivo.find('\n', i);
  return arquivo.substr(0, i + marca.size()) + valor + arquivo.substr(fim);
}

struct CasoSetter {
  const char* entrada;
  const char* valor;  // null: a null pointer
  int resposta;
  const char* chave;
  const char* gravado;  // null: the file unchanged
};

class Setters : public ::testing::TestWithParam<CasoSetter> {};

// Each setter changes its own key only: a key the first library changed in
// the file meanwhile keeps its new value.
TEST_P(Setters, OnlyTheirOwnKeyChangesInTheFile) {
  const CasoSetter c = GetParam();
  Rig r(Situacao::Nenhuma);
  const std::string carregado = arquivo("CONVERSOR.ini");
  const std::string editado = comValor(carregado, "TAMANHO_QRCODE", "7");
  ASSERT_NE(editado, carregado);
  kvtest::writeFile("CONVERSOR.ini", editado);
  const int resposta = r.l().fn<ConstTexto1>(c.entrada)(c.valor);
  EXPECT_EQ(resposta, c.resposta);
  const std::string esperado = c.gravado ? comValor(editado, c.chave, c.gravado) : editado;
  EXPECT_EQ(arquivo("CONVERSOR.ini"), esperado);
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Setters,
    ::testing::Values(CasoSetter{"KV410_regCodePageAutomatico", "1", 1, "CODEPAGE_AUTOMATICO", "1"},
                      CasoSetter{"KV410_regCodePageAutomatico", "1x", 1, "CODEPAGE_AUTOMATICO", "1"},
                      CasoSetter{"KV410_regCodePageAutomatico", "2", -99, "CODEPAGE_AUTOMATICO", nullptr},
                      CasoSetter{"KV410_regCodePageAutomatico", nullptr, -99, "CODEPAGE_AUTOMATICO", nullptr},
                      CasoSetter{"KV410_regEnterFinal", "1x", 1, "ENTERAUTOMATICO", "1"},
                      CasoSetter{"KV410_regEnterFinal", "0", 1, "ENTERAUTOMATICO", "0"},
                      CasoSetter{"KV410_regEnterFinal", "2", -99, "ENTERAUTOMATICO", nullptr},
                      CasoSetter{"KV410_regEnterFinal", "", -99, "ENTERAUTOMATICO", nullptr},
                      CasoSetter{"KV410_regTabulacao", "10,20,30", 1, "TABULACAO", "10,20,30"},
                      CasoSetter{"KV410_regTabulacao", "10\n[SAT]", -99, "TABULACAO", nullptr},
                      CasoSetter{"KV410_regTabulacao", "\t5", -99, "TABULACAO", nullptr},
                      CasoSetter{"KV410_regTabulacao", nullptr, -99, "TABULACAO", nullptr}),
    [](const ::testing::TestParamInfo<CasoSetter>& i) { return std::to_string(i.index); });

// A file that can't be written: 0, and the file stays as it was.
TEST(Setters, AnUnwritableFileAnswers0) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  {
    // Writes the complete file (the child loads the library afresh: the
    // parent has not loaded it).
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Rig inicial(Situacao::Nenhuma);
      _exit(inicial.l().h ? 0 : 1);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  chmod("CONVERSOR.ini", 0644);
  chmod(".", 0755);
  const std::string antes = arquivo("CONVERSOR.ini");
  const int r = kvtest::runUnprivileged([] {
    Biblioteca lib;
    if (!lib.h) return -1000;
    const int a = lib.fn<ConstTexto1>("KV410_regEnterFinal")("1");
    const int b = lib.fn<ConstTexto1>("KV410_regCodePageAutomatico")("0");
    const int c = lib.fn<Texto1>("KV410_regTabulacao")(const_cast<char*>("4,8"));
    return a * 100 + b * 10 + c;
  });
  chmod(".", 0777);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(arquivo("CONVERSOR.ini"), antes);
}

// ---- QR code module size ----

// The module of the QR code beside text, measured from its top-left finder
// pattern (seven modules of black).
unsigned modulo(const kvtest::Saida& s) {
  for (unsigned y = 0; y < s.linhas(); ++y)
    for (unsigned x = 0; x < s.largura / 2; ++x)
      if (s.ponto(x, y)) {
        unsigned n = 0;
        while (x + n < s.largura && s.ponto(x + n, y)) ++n;
        return n / 7;
      }
  return 0;
}

TEST(QRCode, TheSizeSetChangesTheNextQRCodeBesideTextAndRefusedSizesAreIgnored) {
  Rig r(Situacao::Impressora, "TAMANHO_QRCODE=4\n");
  Tamanho tamanho = r.l().fn<Tamanho>("KV410_setSize_Qrcode");
  QRTexto qr = r.l().fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita");
  char conteudo[] = "12345678901234567890";
  char texto[] = "Texto";
  struct {
    int pedido;
    unsigned modulo;
  } casos[] = {{0, 4}, {6, 6}, {17, 6}, {-3, 6}, {INT_MAX, 6}, {INT_MIN, 6}, {3, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pedido);
    tamanho(c.pedido);
    ASSERT_EQ(qr(conteudo, texto), 1);
    const kvtest::Saida s = decodificar(r.colher(true));
    EXPECT_EQ(modulo(s), c.modulo);
    EXPECT_EQ(kvtest::decode(raster(s), ZXing::BarcodeFormat::QRCode).value_or("(none)"), conteudo);
  }
  // Not saved.
  EXPECT_NE(arquivo("CONVERSOR.ini").find("   TAMANHO_QRCODE = 4\n"), std::string::npos);
}

// ---- The image in memory ----

struct CasoBMP {
  const char* nome;
  int largura, altura;
  bool mono;
};

class ImagemMemoria : public ::testing::TestWithParam<CasoBMP> {};

// Loaded once, printed twice: each print is the thresholded image (a wider
// one halved to the printable width, its 2 x 2 blocks becoming dots).
TEST_P(ImagemMemoria, PrintsTheThresholdedImageEachTime) {
  const CasoBMP c = GetParam();
  const int bloco = c.largura > 512 ? 2 : 1;
  auto escuro = [&](int x, int y) {
    const int bx = x / bloco, by = y / bloco;
    return ((bx * 7 + by * 13) % 5) < 2;
  };
  if (c.mono)
    kvtest::monoFixture(c.largura, c.altura, escuro).write("i.bmp");
  else
    // Grey levels either side of the threshold, so a wrong cut shows.
    kvtest::rgbFixture(c.largura, c.altura, [&](int x, int y) {
      const uint8_t v = escuro(x, y) ? 120 : 136;
      return kvtest::Rgb{v, v, v};
    }).write("i.bmp");
  Rig r;
  ASSERT_EQ(r.l().fn<CarregarBMP>("KV410_iCarregarBMPMemoria")(const_cast<char*>("i.bmp"), '0'), 1);
  const unsigned w = static_cast<unsigned>(c.largura / bloco), h = static_cast<unsigned>(c.altura / bloco);
  std::string linhas((w + 7) / 8 * h, '\0');
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      if (escuro(static_cast<int>(x) * bloco, static_cast<int>(y) * bloco))
        linhas[y * ((w + 7) / 8) + x / 8] |= static_cast<char>(0x80 >> (x % 8));
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    EXPECT_EQ(r.l()("KV410_iImprimirBMPMemoria"), 1);
    const kvtest::Saida s = decodificar(r.colher(true));
    ASSERT_EQ(s.largura, 512u);
    ASSERT_GE(s.linhas(), h);
    std::vector<uint8_t> obtido(s.imagem.begin(), s.imagem.begin() + static_cast<long>(h * 64));
    EXPECT_EQ(kvtest::diferenca(kvtest::colocar(512, linhas, w, h, 0), obtido, 512), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ImagemMemoria,
                         ::testing::Values(CasoBMP{"Mono", 200, 40, true}, CasoBMP{"Cor24", 333, 30, false},
                                           CasoBMP{"MaisLarga", 1024, 60, false}),
                         [](const ::testing::TestParamInfo<CasoBMP>& i) { return std::string(i.param.nome); });

// A QR code that leaves no room beside it on the paper is not printed: 0.
TEST(QRCode, ASymbolTooWideForTheTextBesideItAnswers0AndPrintsNothing) {
  Rig r(Situacao::Impressora, "TAMANHO_QRCODE=4\n");
  std::string conteudo(1500, 'x');  // 4 dots a module: wider than the 512-dot line
  char texto[] = "ao lado";
  EXPECT_EQ(r.l().fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita")(&conteudo[0], texto), 0);
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty());
}
