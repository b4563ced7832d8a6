// Print jobs and the spooler on the loaded library: a job saved as its bytes
// and as a BMP image read back by PIL and zxing-cpp, the refusals of the
// save entries, and the spooler's ids and fixed answers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Biblioteca.h"
#include "libtkdrx/engine/Bandas.h"
#include "support/Pil.h"
#include "support/Symbols.h"

using compat::Biblioteca;
using compat::Rig;
using compat::Situacao;
using kvtest::Bytes;

namespace {

typedef void (*Vazia)();
typedef int (*Nome)(const char*);
typedef int (*Spool)(int, int*);
typedef int (*SpoolArquivo)(const char*, int, int*);
typedef int (*Id)(int);
typedef int (*Texto1)(char*);
typedef int (*QRTexto)(char*, char*);

uint32_t le32(const Bytes& b, size_t i) { return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24; }
uint16_t le16(const Bytes& b, size_t i) { return static_cast<uint16_t>(b[i] | b[i + 1] << 8); }

}  // namespace

// The saved job is exactly what the generator made of the calls, and the
// printer gets nothing while the job is collected.
TEST(Trabalhos, TheSavedJobIsTheGeneratorsBytesAndThePrinterGetsNothing) {
  Rig r;
  Biblioteca& l = r.l();
  l.fn<Vazia>("DRX_IniciarTrabalhoImpressao")();
  l.fn<void (*)(unsigned)>("DRX_SelecionarAlinhamento")(1);
  char texto[] = "Caf\xE9 abc\n";
  EXPECT_EQ(l.fn<Texto1>("KV410_iImprimirTexto")(texto), 1);
  l.fn<void (*)(unsigned)>("DRX_SelecionarAlinhamento")(0);
  EXPECT_EQ(l.fn<Nome>("DRX_SalvarTrabalhoImpressaoEmArquivo")("job.bin"), 0);
  // ESC a 1, the Latin-1 text unconverted, ESC a 0.
  EXPECT_BYTES(kvtest::hex("1B 61 01 43 61 66 E9 20 61 62 63 0A 1B 61 00"), kvtest::readFile("job.bin"));
  // Saving leaves the job: a second save gives the same, into a file that
  // was longer (truncated).
  kvtest::writeFile("job2.bin", std::string(100, 'x'));
  EXPECT_EQ(l.fn<Nome>("DRX_SalvarTrabalhoImpressaoEmArquivo")("job2.bin"), 0);
  EXPECT_EQ(kvtest::readFile("job2.bin"), kvtest::readFile("job.bin"));
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty());
  // Cancelled: output goes to the printer again and the job is empty.
  l.fn<Vazia>("DRX_CancelarTrabalhoImpressao")();
  EXPECT_EQ(l.fn<Texto1>("KV410_iImprimirTexto")(texto), 1);
  EXPECT_FALSE(r.colher(true).empty());
  EXPECT_EQ(l.fn<Nome>("DRX_SalvarTrabalhoImpressaoEmArquivo")("vazio.bin"), 0);
  EXPECT_TRUE(kvtest::readFile("vazio.bin").empty());
}

// 100 blank lines at 512 dots: the 14-byte file header, the 108-byte
// header, two colours and 100 rows of 64 bytes.
TEST(Trabalhos, AJobOfAHundredLinesSavesAsA6530ByteBmp) {
  Rig r(Situacao::Nenhuma);
  Biblioteca& l = r.l();
  l.fn<Vazia>("DRX_IniciarTrabalhoImpressao")();
  l.fn<void (*)(unsigned)>("DRX_AvancarPapelBobina")(100);
  ASSERT_EQ(l.fn<Nome>("DRX_SalvarTrabalhoImpressaoComoImagem")("job.bmp"), 0);
  const Bytes b = kvtest::readFile("job.bmp");
  ASSERT_EQ(b.size(), 6530u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(le32(b, 2), 6530u);
  EXPECT_EQ(le32(b, 10), 130u);
  EXPECT_EQ(le32(b, 14), 108u);
  EXPECT_EQ(le32(b, 18), 512u);
  EXPECT_EQ(static_cast<int32_t>(le32(b, 22)), -100);
  EXPECT_EQ(le16(b, 26), 1);
  EXPECT_EQ(le16(b, 28), 1);
  EXPECT_EQ(le32(b, 30), 0u);
  EXPECT_EQ(le32(b, 34), 6400u);
  EXPECT_TRUE(std::all_of(b.begin() + 130, b.end(), [](uint8_t v) { return v == 0; }));
}

// The image of a job is the raster the printer gets for the same calls; no
// band goes to the printer while it is saved.
TEST(Trabalhos, TheImageOfAJobHasTheRowsOfItsBandsAndItsQRCodeDecodes) {
  KV_PIL_OR_SKIP();
  Rig r;
  Biblioteca& l = r.l();
  char conteudo[] = "https://exemplo.invalid/cupom?id=42";
  char texto[] = "Total\nR$ 10,00";
  auto imprimir = [&] {
    EXPECT_EQ(l.fn<QRTexto>("KV410_iImprimeQRCode_TextoDireita")(conteudo, texto), 1);
    l.fn<void (*)(unsigned)>("DRX_AvancarPapelBobina")(24);
  };
  l.fn<Vazia>("DRX_IniciarTrabalhoImpressao")();
  imprimir();
  ASSERT_EQ(l.fn<Nome>("DRX_SalvarTrabalhoImpressaoComoImagem")("job.bmp"), 0);
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty()) << "a band reached the printer";
  l.fn<Vazia>("DRX_CancelarTrabalhoImpressao")();
  imprimir();
  kvtest::Saida s;
  std::string erro;
  ASSERT_TRUE(kvtest::decodificar(r.colher(true), s, erro)) << erro;

  std::string erroPil;
  const auto img = kvtest::readWithPil("job.bmp", &erroPil);
  ASSERT_TRUE(img) << erroPil;
  ASSERT_EQ(img->width, 512);
  ASSERT_EQ(static_cast<unsigned>(img->height), s.linhas());
  kvtest::Raster bmp;
  bmp.width = img->width;
  bmp.height = img->height;
  bmp.rows.assign(static_cast<size_t>(64) * img->height, 0);
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      if (img->rgb[(static_cast<size_t>(y) * img->width + x) * 3] < 0x80)
        bmp.rows[static_cast<size_t>(y) * 64 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  EXPECT_EQ(kvtest::diferenca(s.imagem, bmp.rows, 512), "");
  EXPECT_EQ(kvtest::decode(bmp, ZXing::BarcodeFormat::QRCode).value_or("(none)"), conteudo);
}

// A full disk: every byte not written answers 7, for both saves. In a child
// whose file size limit is lowered, SIGXFSZ ignored so the write fails.
TEST(Trabalhos, AFullDiskAnswers7) {
  kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=./sem-impressora\n");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Biblioteca l;
    if (!l.h) _exit(100);
    l.fn<Vazia>("DRX_IniciarTrabalhoImpressao")();
    std::string linhas;
    for (int i = 0; i < 40; ++i) linhas += "Linha de texto para encher o disco\n";
    if (l.fn<Texto1>("KV410_iImprimirTexto")(&linhas[0]) != 1) _exit(101);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {512, 512};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(102);
    const int a = l.fn<Nome>("DRX_SalvarTrabalhoImpressaoEmArquivo")("job.bin");
    const int b = l.fn<Nome>("DRX_SalvarTrabalhoImpressaoComoImagem")("job.bmp");
    _exit(a * 10 + b);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 77);
}

// ---- Spooler ----

TEST(Spooler, IdsRunFrom2To64ThenTheSpoolerRefusesUntilEmptied) {
  kvtest::writeFile("arquivo.bin", std::string("\x1B@abc\0def", 9));
  Rig r;
  Biblioteca& l = r.l();
  Spool spool = l.fn<Spool>("DRX_EnviarTrabalhoImpressaoParaSpooler");
  SpoolArquivo arquivo = l.fn<SpoolArquivo>("DRX_EnviarArquivoParaSpooler");
  l.fn<Vazia>("DRX_IniciarTrabalhoImpressao")();
  for (int esperado = 2; esperado <= 64; ++esperado) {
    int id = -1;
    const int c = esperado % 2 ? arquivo("arquivo.bin", 0, &id) : spool(0, &id);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(id, esperado);
  }
  int id = -1;
  EXPECT_EQ(spool(0, &id), 9);
  EXPECT_EQ(id, 0);
  id = -1;
  EXPECT_EQ(arquivo("arquivo.bin", 0, &id), 9);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(spool(0, nullptr), 9);
  l.fn<Vazia>("DRX_EsvaziarSpooler")();
  EXPECT_EQ(spool(0, nullptr), 0);  // a null id: spooled, nothing written
  EXPECT_EQ(spool(0, &id), 0);
  EXPECT_EQ(id, 3);
  // Nothing printed, reprinted or cancelled.
  EXPECT_EQ(l.fn<Id>("DRX_ObterEstadoDocumentoEmSpooler")(2), 0);
  EXPECT_EQ(l.fn<Id>("DRX_ReimprimirDocumentoEmSpooler")(2), 1);
  EXPECT_EQ(l.fn<Id>("DRX_CancelarImpressaoDocumentoEmSpooler")(2), 1);
  EXPECT_EQ(l("DRX_ReimprimirUltimoDocumento"), 1);
  l.fn<Vazia>("DRX_CancelarTrabalhoImpressao")();
  EXPECT_TRUE(compat::semConsultas(r.colher(false)).empty());
  EXPECT_EQ(arquivo(nullptr, 0, &id), 3);
}

// Two threads spooling at once: 63 jobs taken with distinct ids, the rest
// refused with id 0.
TEST(Spooler, TwoThreadsShareTheSlotsWithoutLosingOrRepeatingAnId) {
  Rig r(Situacao::Nenhuma);
  Spool spool = r.l().fn<Spool>("DRX_EnviarTrabalhoImpressaoParaSpooler");
  std::vector<int> ids[2];
  auto trabalhar = [&](int t) {
    for (int i = 0; i < 40; ++i) {
      int id = -1;
      const int c = spool(0, &id);
      if ((c == 0) != (id != 0)) id = -1000;
      ids[t].push_back(id);
    }
  };
  std::thread a(trabalhar, 0), b(trabalhar, 1);
  a.join();
  b.join();
  std::multiset<int> todos(ids[0].begin(), ids[0].end());
  todos.insert(ids[1].begin(), ids[1].end());
  EXPECT_EQ(todos.count(0), 17u);
  EXPECT_EQ(todos.count(-1000), 0u);
  for (int id = 2; id <= 64; ++id) EXPECT_EQ(todos.count(id), 1u) << id;
}
