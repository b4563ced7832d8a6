// PDF documents printed through KV410_iImprimirBMP over TCP to the fake
// printer: every page decoded from the GS v 0 raster (model types 0 and 4)
// or the ESC * 33 bands (types 1 and 3) that arrived, and compared dot for
// dot with Ghostscript's own pbmraw rendering at the same resolution; the
// cut after every page; and conversions that fail print nothing.
#include <cstring>
#include <string>
#include <vector>

#include "Ghostscript.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "kv410dll/Tags/Marcacao.h"
#include "support/BmpFixture.h"

using namespace kvtest;

namespace {

// Pages of 4 x 2 inches: a bar and a number at the top, so the lower part of
// every page is white; the last page is printed only down to its last dark row.
std::string documento(int paginas) {
  std::string ps = "%!PS\n<< /PageSize [288 144] >> setpagedevice\n";
  for (int p = 1; p <= paginas; ++p) {
    ps += "/Helvetica findfont 18 scalefont setfont 10 110 moveto (Pagina " + std::to_string(p) + ") show\n";
    ps += "150 100 " + std::to_string(10 * p) + " 30 rectfill 0 135 moveto 287 140 lineto 1 setlinewidth stroke\n";
    ps += "showpage\n";
  }
  return ps;
}

int ultimaLinhaEscura(const Pontos& p) {
  for (int y = p.h - 1; y >= 0; --y)
    for (int x = 0; x < p.w; ++x)
      if (p.at(x, y)) return y;
  return -1;
}

// What a run of bytes holds: GS v 0 images, ESC * 33 band images (with
// their zero padding), cuts.
struct Impresso {
  std::vector<Pontos> imagens;
  std::vector<char> ordem;  // 'R' raster, 'B' bands, 'C' cut
  std::vector<size_t> zeros;  // zero bytes behind each band image
  std::string erro;
};

Impresso ler(const Bytes& b, int tipo) {
  Impresso r;
  size_t i = 0;
  auto u16 = [&](size_t at) { return static_cast<int>(b[at] | b[at + 1] << 8); };
  while (i < b.size() && r.erro.empty()) {
    if (i + 8 <= b.size() && b[i] == 0x1D && b[i + 1] == 0x76 && b[i + 2] == 0x30 && b[i + 3] == 0) {
      const int k = u16(i + 4), h = u16(i + 6);
      i += 8;
      if (i + static_cast<size_t>(k) * h > b.size()) return r.erro = "raster cut short", r;
      Pontos p;
      p.resize(8 * k, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8 * k; ++x) p.set(x, y, (b[i + static_cast<size_t>(y) * k + x / 8] >> (7 - x % 8)) & 1);
      i += static_cast<size_t>(k) * h;
      r.imagens.push_back(p);
      r.ordem.push_back('R');
    } else if (i + 4 <= b.size() && b[i] == 0x1D && b[i + 1] == 0x56 && b[i + 2] == 0x42 && b[i + 3] == 0) {
      i += 4;
      r.ordem.push_back('C');
    } else if (i + 5 <= b.size() && b[i] == 0x1B && b[i + 1] == 0x2A && b[i + 2] == 0x21) {
      const int w = u16(i + 3);
      Pontos p;
      int bandas = 0;
      while (i + 5 <= b.size() && b[i] == 0x1B && b[i + 1] == 0x2A && b[i + 2] == 0x21 && u16(i + 3) == w) {
        i += 5;
        if (i + 3 * static_cast<size_t>(w) + 1 > b.size()) return r.erro = "band cut short", r;
        Pontos maior;
        maior.resize(w, 24 * (bandas + 1));
        for (int y = 0; y < p.h; ++y)
          for (int x = 0; x < w; ++x) maior.set(x, y, p.at(x, y));
        for (int x = 0; x < w; ++x)
          for (int j = 0; j < 3; ++j)
            for (int bit = 0; bit < 8; ++bit)
              if ((b[i + 3 * x + j] >> (7 - bit)) & 1) maior.set(x, 24 * bandas + 8 * j + bit, true);
        p = maior;
        i += 3 * static_cast<size_t>(w);
        if (b[i] != 0x0A) return r.erro = "no LF after a band", r;
        ++i;
        ++bandas;
      }
      size_t zeros = 0;
      if (tipo == 1) {  // zero bytes to the image's dot count
        for (; i < b.size() && b[i] == 0; ++i) ++zeros;
      }
      r.zeros.push_back(zeros);
      r.imagens.push_back(p);
      r.ordem.push_back('B');
    } else {
      r.erro = "unknown byte at " + std::to_string(i);
    }
  }
  return r;
}

class PdfImpresso : public ::testing::Test {
 protected:
  void SetUp() override { pausas.install(); }
  void TearDown() override { Seams::reset(); }

  void conectar(int tipo, bool cortar = false) {
    connectAndClear(printer, modelCases()[static_cast<size_t>(tipo)]);
    MasterController::getInstance()->cfg.GUILHOTINA_PDF[0] = cortar ? '1' : '0';
  }
  int imprimir(const std::string& path) {
    std::vector<char> p(path.begin(), path.end());
    p.push_back('\0');
    return KV410_iImprimirBMP(p.data());
  }
  Bytes recebido(size_t n) { return takeSent(printer, n); }

  PauseRecorder pausas;
  FakePrinter printer;
};

// Raster on types 0 and 4 (the left 512 columns of a 680-dot page), bands on
// types 1 and 3 (the whole 720-dot width); earlier pages at full height.
class PdfModelos : public PdfImpresso, public ::testing::WithParamInterface<int> {};

TEST_P(PdfModelos, PaginasComoOProprioGs) {
  const int tipo = GetParam();
  const bool raster = tipo == 0 || tipo == 4;
  criarPdf("doc.pdf", documento(3));
  const std::vector<Pontos> gs = renderizarPbm("doc.pdf", raster ? "-r170" : "-r180x180");
  ASSERT_EQ(3u, gs.size());
  ASSERT_EQ(raster ? 680 : 720, gs[0].w);
  conectar(tipo);
  ASSERT_EQ(1, imprimir("doc.pdf"));
  Impresso r = ler(recebido(3 * 512 / 8 * 100), tipo);
  ASSERT_EQ("", r.erro);
  if (raster) {
    ASSERT_EQ(std::vector<char>(3, 'R'), r.ordem);
  } else {
    // Type 1 pads each page to its dot count with zero bytes: h x w less
    // the 3 x w bytes of each band.
    if (tipo == 1) {
      ASSERT_EQ(3u, r.zeros.size());
      for (size_t i = 0; i < 3; ++i) {
        const int64_t h = i + 1 < 3 ? gs[i].h : ultimaLinhaEscura(gs[i]) + 1, w = gs[i].w;
        EXPECT_EQ(static_cast<size_t>(h * w - 3 * w * ((h + 23) / 24)), r.zeros[i]) << i;
      }
    }
    // Band pages follow each other: one image of every page's bands, top to bottom.
    Pontos todas;
    for (const Pontos& p : r.imagens) {
      Pontos maior;
      maior.resize(p.w, todas.h + p.h);
      for (int y = 0; y < todas.h; ++y)
        for (int x = 0; x < p.w; ++x) maior.set(x, y, todas.at(x, y));
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) maior.set(x, todas.h + y, p.at(x, y));
      todas = maior;
    }
    r.imagens.assign(1, todas);
  }
  // The pages as they should come out: full height but the last, trimmed
  // to its last dark row; bands come in 24 rows.
  const int grupo = raster ? 1 : 24;
  int linha = 0;
  for (size_t i = 0; i < 3; ++i) {
    const Pontos& g = gs[i];
    const Pontos& p = r.imagens[raster ? i : 0];
    const int altura = i + 1 < 3 ? g.h : ultimaLinhaEscura(g) + 1;
    if (i + 1 == 3) {
      ASSERT_LT(altura, g.h - 24) << "the last page has white rows to drop";
    }
    const int colunas = raster ? 512 : g.w;
    ASSERT_EQ(colunas, p.w) << i;
    const int linhas = (altura + grupo - 1) / grupo * grupo;
    if (raster) {
      ASSERT_EQ(linhas, p.h) << i;
      linha = 0;
    }
    ASSERT_GE(p.h, linha + linhas) << i;
    int diferentes = 0;
    for (int y = 0; y < linhas; ++y)
      for (int x = 0; x < colunas; ++x) diferentes += p.at(x, linha + y) != (y < altura && g.at(x, y));
    EXPECT_EQ(0, diferentes) << "page " << i + 1;
    linha += linhas;
  }
  if (!raster) {
    EXPECT_EQ(linha, r.imagens[0].h);
  }
}

INSTANTIATE_TEST_SUITE_P(Tipos, PdfModelos, ::testing::Values(0, 4, 1, 3));

TEST_F(PdfImpresso, CorteAposCadaPagina) {
  criarPdf("doc.pdf", documento(3));
  conectar(0, true);
  ASSERT_EQ(1, imprimir("doc.pdf"));
  Impresso r = ler(recebido(3 * 64 * 100), 0);
  ASSERT_EQ("", r.erro);
  EXPECT_EQ((std::vector<char>{'R', 'C', 'R', 'C', 'R', 'C'}), r.ordem);
}

// The bands road cuts nothing, whatever GUILHOTINA_PDF says.
TEST_F(PdfImpresso, BandasSemCorte) {
  criarPdf("doc.pdf", documento(2));
  conectar(3, true);
  ASSERT_EQ(1, imprimir("doc.pdf"));
  Impresso r = ler(recebido(2 * 3 * 720 * 15), 3);
  ASSERT_EQ("", r.erro);
  EXPECT_EQ(std::vector<char>{'B'}, r.ordem);
}

TEST_F(PdfImpresso, VinteDeVinteECinco) {
  criarPdf("doc.pdf", documento(25));
  conectar(0);
  ASSERT_EQ(1, imprimir("doc.pdf"));
  Impresso r = ler(recebido(20 * 64 * 200), 0);
  ASSERT_EQ("", r.erro);
  EXPECT_EQ(std::vector<char>(20, 'R'), r.ordem);
}

// A page the printer doesn't take ends the document with 0 on the bands
// road too (twenty pages with their padding overflow any socket buffer).
TEST_F(PdfImpresso, EnvioFalhoPara) {
  criarPdf("doc.pdf", documento(25));
  conectar(1);
  printer.dropAfter(300000);  // about one page of bands with their padding
  EXPECT_EQ(0, imprimir("doc.pdf"));
}

// A white last page is printed whole.
TEST_F(PdfImpresso, UltimaPaginaBranca) {
  criarPdf("doc.pdf", documento(1) + "showpage\n");
  conectar(0, true);
  ASSERT_EQ(1, imprimir("doc.pdf"));
  Impresso r = ler(recebido(2 * 64 * 300), 0);
  ASSERT_EQ("", r.erro);
  ASSERT_EQ((std::vector<char>{'R', 'C', 'R', 'C'}), r.ordem);
  EXPECT_EQ(340, r.imagens[1].h);  // 2 inches at 170 dpi
}

// Failed conversions: the entry's code and nothing printed, on both roads.
struct CasoFalha {
  int n;
  const char* nome;
  const char* gsFalso;  // body of a fake gs, or null for the real one
  const char* arquivo;  // what the document holds
};
void PrintTo(const CasoFalha& c, std::ostream* os) { *os << "#" << c.n << " " << c.nome; }

class PdfFalha : public PdfImpresso, public ::testing::WithParamInterface<std::tuple<int, CasoFalha>> {};

TEST_P(PdfFalha, NadaImpresso) {
  const int tipo = std::get<0>(GetParam());
  const CasoFalha& c = std::get<1>(GetParam());
  // A page whose header says top-down rows: cut as a page, refused by the reader.
  BmpFixture f = monoFixture(16, 16, [](int x, int y) { return x == y; });
  Bytes invertida = f.bytes();
  const int32_t menos = -16;
  memcpy(&invertida[22], &menos, 4);
  writeFile("invertida.bmp", std::string(invertida.begin(), invertida.end()));
  f.write("p.bmp");
  writeFile("doc.pdf", std::string(c.arquivo));
  if (c.gsFalso) instalarGsFalso(c.gsFalso);
  conectar(tipo);
  EXPECT_EQ(tipo == 1 || tipo == 3 ? -1 : -8, imprimir("doc.pdf")) << c.nome;
  EXPECT_TRUE(recebido(0).empty()) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PdfFalha,
    ::testing::Combine(::testing::Values(0, 1),
                       ::testing::Values(CasoFalha{1, "a corrupt document", nullptr, "%PDF-1.4\n1 0 obj\n<<\n%%EOF\n"},
                                         CasoFalha{2, "non-zero exit after a page", "cat p.bmp; exit 1", "x"},
                                         CasoFalha{3, "a page the reader refuses", "cat p.bmp invertida.bmp", "x"},
                                         CasoFalha{4, "no page", "echo 'Page 1'", "x"},
                                         CasoFalha{5, "no converter", "exit 127", "x"})));

TEST_F(PdfImpresso, SemGhostscriptNoPath) {
  writeFile("doc.pdf", std::string("x"));
  conectar(0);
  setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(-8, imprimir("doc.pdf"));
  EXPECT_TRUE(recebido(0).empty());
}

// Which road a path takes: ".pdf" anywhere, in lower case.
TEST_F(PdfImpresso, EscolhaPeloCaminho) {
  criarPdf("doc.pdf", documento(1));
  writeFile("doc.pdf.bmp", lerTudo("doc.pdf"));
  writeFile("DOC.PDF", lerTudo("doc.pdf"));
  conectar(0);
  EXPECT_EQ(1, imprimir("doc.pdf.bmp"));  // a PDF, whatever follows
  Impresso r = ler(recebido(64 * 100), 0);
  EXPECT_EQ(std::vector<char>{'R'}, r.ordem);
  EXPECT_EQ(-1, imprimir("DOC.PDF"));  // the BMP road: no ".bmp" in it
  EXPECT_TRUE(recebido(0).empty());
}

// Hostile names through the entry: the document prints, or gs won't open it.
TEST_F(PdfImpresso, NomesHostis) {
  criarPdf("base.pdf", documento(1));
  const Bytes base = readFile("base.pdf");
  conectar(0);
  for (const char* nome : {"-dNOSAFER.pdf", "a;touch pwned;.pdf", "$(touch pwned).pdf"}) {
    writeFile(nome, std::string(base.begin(), base.end()));
    EXPECT_EQ(1, imprimir(nome)) << nome;
    EXPECT_EQ(std::vector<char>{'R'}, ler(recebido(64 * 100), 0).ordem) << nome;
  }
  const char* pipe = "%pipe%touch pwned;.pdf";
  writeFile(pipe, std::string(base.begin(), base.end()));
  EXPECT_EQ(-8, imprimir(pipe));
  EXPECT_TRUE(recebido(0).empty());
  EXPECT_NE(0, access("pwned", F_OK));
}

}  // namespace
