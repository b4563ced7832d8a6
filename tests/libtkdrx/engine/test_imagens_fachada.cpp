// Image files, the header's logo and PDF documents end to end: the real
// driver and engine to a fake printer on a pseudo-terminal, the bands decoded.
// BMPs are written by the tests; PDFs are made by Ghostscript's pdfwrite from
// the tests' PostScript, and a stand-in "gs" first on PATH records its
// arguments and stalls or floods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

#include "FachadaPty.h"
#include "TKDRX.h"
#include "api/Fachada.h"
#include "support/BmpFixture.h"
#include "misc/Misc.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/SharedData.h"

using kvtest::Caixa;
using kvtest::tinta;

namespace {

void preto(const std::string& caminho, int w, int h) {
  kvtest::monoFixture(w, h, [](int, int) { return true; }).write(caminho);
}

// 1 Image files: sizes and places, and the refusals.
TEST(ImagensFachada, ImagemDoArquivo) {
  struct Caso {
    const char* nome;
    int w, h, escala;
    int esperado;
    int larguraEsperada;  // -1: the printable width
  } casos[] = {
      {"como esta", 100, 40, 100, 0, 100},
      {"escala 50 dobra", 100, 40, 50, 0, 200},
      {"escala 200 reduz", 100, 40, 200, 0, 50},
      {"mais larga que o papel", 1000, 40, 100, 0, -1},
      {"escala que passaria do papel", 400, 40, 50, 0, -1},
      {"escala 0", 100, 40, 0, 10, 0},
      {"escala negativa mantem", 100, 40, -1, 0, 100},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Rig rig(80);
    preto("img.bmp", k.w, k.h);
    ASSERT_EQ(k.esperado, DRX_ImprimirImagemDoArquivo("img.bmp", 128, k.escala));
    const Saida s = rig.colher();
    const Caixa c = tinta(s);
    const unsigned largura =
        k.larguraEsperada < 0 ? g_fachada->obterDriver().obterLarguraImpressao() : static_cast<unsigned>(k.larguraEsperada);
    EXPECT_EQ(largura, c.largura());
    if (largura) {
      EXPECT_NEAR(static_cast<double>(k.h) * largura / k.w, c.altura(), 2.0);
    }
  }
}

TEST(ImagensFachada, RecusasDaImagem) {
  preto("ok.bmp", 10, 10);
  ::mkdir("pasta.bmp", 0700);
  struct Caso {
    const char* nome;
    const char* arquivo;
    bool comImpressora;
    int esperado;
  } casos[] = {
      // First: the status of an earlier printer stays cached for a moment.
      {"sem impressora", "ok.bmp", false, 1},
      {"nulo", nullptr, true, 3},
      {"vazio", "", true, 4},
      {"ausente", "nao.bmp", true, 8},
      {"diretorio", "pasta.bmp", true, 8},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Rig rig(80, k.comImpressora);
    EXPECT_EQ(k.esperado, DRX_ImprimirImagemDoArquivo(k.arquivo, 128, 100));
  }
}

// 2 The header: the logo at the left with the text beside it; the text alone
// at the left edge when the logo doesn't load.
TEST(ImagensFachada, LogoDoCabecalho) {
  preto("logo.bmp", 120, 60);
  struct Caso {
    const char* logo;
    bool comLogo;
  } casos[] = {{"logo.bmp", true}, {"nao-existe.bmp", false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.logo);
    Rig rig(80);
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      g_fachada->imprimirCabecalho("MERCADO\n", k.logo);
    }
    const Saida s = rig.colher();
    const Caixa tudo = tinta(s);
    ASSERT_GT(tudo.largura(), 0u);
    if (k.comLogo) {
      // The text's ink starts right of the logo, in the logo's rows.
      EXPECT_EQ(0u, tudo.x0);
      EXPECT_GE(tudo.altura(), 60u);
      unsigned xTexto = ~0u;
      for (unsigned y = 0; y < 30; ++y)
        for (unsigned x = 130; x < s.largura; ++x)
          if (s.ponto(x, y)) xTexto = std::min(xTexto, x);
      EXPECT_NE(~0u, xTexto);
      EXPECT_GE(xTexto, 120u);
    } else {
      EXPECT_LT(tudo.x0, 12u);
      EXPECT_LT(tudo.altura(), 40u);
    }
  }
}

// A stand-in "gs" on PATH: writes its arguments, one per line, to gs-args
// and then runs `acao`.
void gsFalso(const std::string& acao) {
  ::mkdir("bin", 0700);
  std::ofstream f("bin/gs");
  f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > gs-args\n" << acao << "\n";
  f.close();
  ::chmod("bin/gs", 0700);
  char cwd[4096];
  ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
  const std::string path = std::string(cwd) + "/bin:" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  ::setenv("PATH", path.c_str(), 1);
}

std::string conteudo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// 3 The arguments in their order, the path one unchanged argument after -f.
TEST(ImagensFachada, PDFArgumentosDoGhostscript) {
  const std::string nome = "a b'\"$x;`c`.pdf";
  { std::ofstream(nome) << "%PDF-1.4\n"; }
  // Two pages with font-loading lines between the first marker and its image.
  preto("p.bmp", 64, 20);
  gsFalso("printf 'GPL Ghostscript\\nPage 1\\nLoading NimbusSans font\\n'; cat p.bmp; printf 'Page 2\\n'; cat p.bmp");
  Rig rig(80);
  int r;
  {
    std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
    r = g_fachada->imprimirPDF(nome.c_str());
  }
  EXPECT_EQ(0, r);
  const std::string res = std::to_string(g_fachada->obterDriver().resolucao);
  EXPECT_EQ("-dNOPAUSE\n-dBATCH\n-dSAFER\n-sDEVICE=bmpmono\n-dBitsPerSample=1\n-dTextFormat=1\n-dTextAlphaBits=4\n"
            "-dGraphicsAlphaBits=4\n-r" + res + "\n-sOutputFile=%stdout\n-f" + nome + "\n",
            conteudo("gs-args"));
  const Saida s = rig.colher();
  // Both pages, scaled to the printable width.
  const Caixa c = tinta(s);
  EXPECT_EQ(g_fachada->obterDriver().obterLarguraImpressao(), c.largura());
  EXPECT_GT(c.altura(), 2u * 20u);
}

// 4 Failures: 13 for a stall past the time limit, a flood past the cap, a
// non-zero exit, no page, a page that doesn't load; nothing printed.
TEST(ImagensFachada, PDFFalhas) {
  preto("p.bmp", 64, 20);
  struct Caso {
    const char* nome;
    const char* acao;
    int esperado;
  } casos[] = {
      {"para", "sleep 20", 13},
      {"inunda", "cat /dev/zero", 13},
      {"sai com 1", "printf 'Page 1\\n'; cat p.bmp; exit 1", 13},
      {"sem pagina", "printf 'nada\\n'", 13},
      {"pagina cortada", "printf 'Page 1\\n'; head -c 50 p.bmp", 13},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    { std::ofstream("doc.pdf") << "%PDF-1.4\n"; }
    gsFalso(k.acao);
    Rig rig(80);
    int r;
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      g_fachada->limitePDFms = 800;
      g_fachada->limitePDFbytes = 1u << 20;
      r = g_fachada->imprimirPDF("doc.pdf");
      EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(5000));
    }
    EXPECT_EQ(k.esperado, r);
    EXPECT_TRUE(rig.fake.waitDelivered());
    Saida s;
    std::string erro;
    ASSERT_TRUE(kvtest::decodificar(rig.fake.received(), s, erro)) << erro;
    EXPECT_EQ(0u, s.linhas());
  }
}

// 5 Real Ghostscript: three pages from PostScript with a font left
// unembedded; only the last loses its trailing blank rows.
TEST(ImagensFachada, PDFDeTresPaginas) {
  {
    std::ofstream ps("doc.ps");
    ps << "%!PS\n";
    for (int i = 1; i <= 3; ++i)
      ps << "/Helvetica findfont 40 scalefont setfont 20 700 moveto (PAGINA " << i
         << ") show 20 680 moveto 200 680 lineto 10 setlinewidth stroke showpage\n";
  }
  std::string saida;
  ASSERT_TRUE(Misc::executarComando(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEmbedAllFonts=false", "-sDEVICE=pdfwrite",
       "-sOutputFile=doc.pdf", "doc.ps"},
      saida, 60000, 1u << 20));
  Rig rig(80);
  int r;
  {
    std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
    r = g_fachada->imprimirPDF("doc.pdf");
  }
  ASSERT_EQ(0, r);
  const Saida s = rig.colher();
  // Three bands of ink, one per page, and the last ends close to its ink.
  std::vector<std::pair<unsigned, unsigned>> blocos;
  bool dentro = false;
  for (unsigned y = 0; y < s.linhas(); ++y) {
    bool alguma = false;
    for (unsigned x = 0; x < s.largura && !alguma; ++x) alguma = s.ponto(x, y);
    if (alguma && !dentro) blocos.push_back({y, y});
    if (alguma) blocos.back().second = y;
    dentro = alguma;
  }
  // A page's ink is at its top; the blank rest of a page is a long gap.
  ASSERT_FALSE(blocos.empty());
  unsigned paginas = 1;
  for (size_t i = 1; i < blocos.size(); ++i)
    if (blocos[i].first - blocos[i - 1].second > 200) ++paginas;
  EXPECT_EQ(3u, paginas);
  // The last page ends at its ink; the others keep their blank rows.
  EXPECT_LE(s.linhas() - 1 - blocos.back().second, 1u);
  EXPECT_GT(blocos.back().first, 2 * 200u);
}

// The empty-row trimming.
TEST(ImagensFachada, RecortarLinhasEmBranco) {
  struct Caso {
    std::vector<uint8_t> bytes;
    unsigned largura, altura, esperada;
  } casos[] = {
      {{0, 0, 0, 0}, 16, 2, 0},
      {{0x80, 0, 0, 0, 0, 0}, 16, 3, 1},
      {{0, 0, 0, 1, 0, 0}, 16, 3, 2},
      {{0, 0, 0, 0, 0, 1}, 16, 3, 3},
  };
  for (const Caso& k : casos) {
    Tarvik::Printer::Raster r;
    r.bytes.assign(k.bytes.begin(), k.bytes.end());
    r.largura = k.largura;
    r.altura = k.altura;
    TKDRX::recortarLinhasEmBranco(r);
    EXPECT_EQ(k.esperada, r.altura);
    EXPECT_EQ(r.tamanhoBytes(), r.bytes.size());
  }
}

}  // namespace
