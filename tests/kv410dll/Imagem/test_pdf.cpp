// PDF pages through Ghostscript: the cutting of its output into BMP pages,
// the real converter against its own rendering, the bounds on the child and
// names that must stay file names.
#include <cstring>
#include <string>
#include <vector>

#include "Ghostscript.h"
#include "Imagem/ConvertPDFtoBMP.h"
#include "Utils/Seams.h"
#include "support/BmpFixture.h"
#include "kv410dll/Comum/ModeloAtual.h"

using namespace kvtest;

namespace {

using Buf = std::vector<unsigned char>;

Buf texto(const std::string& s) { return Buf(s.begin(), s.end()); }
Buf operator+(Buf a, const Buf& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool xadrez(int x, int y) { return ((x / 3) + (y / 2)) % 2 == 0; }
bool barra(int x, int) { return x < 5; }
bool branco(int, int) { return false; }

Buf bmp1(int w, int h, bool (*preto)(int, int)) { return monoFixture(w, h, preto).bytes(); }

// Pixel data that holds the four bytes "Page" and the two bytes "BM".
Buf comPageEBM() {
  Buf b = bmp1(64, 4, branco);
  memcpy(&b[62], "Page", 4);
  memcpy(&b[62 + 8], "BM", 2);
  return b;
}

void poke32(Buf& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
Buf alterado(Buf b, size_t at, uint32_t v) {
  poke32(b, at, v);
  return b;
}

struct CasoCorte {
  int n;
  const char* nome;
  Buf saida;
  int limite;
  std::vector<Buf> paginas;
};
void PrintTo(const CasoCorte& c, std::ostream* os) { *os << "#" << c.n << " " << c.nome; }

class Corte : public ::testing::TestWithParam<CasoCorte> {};

TEST_P(Corte, CortaPeloCabecalho) {
  const CasoCorte& c = GetParam();
  ListaPaginas r = ParseBMP(c.saida.data(), c.saida.size(), c.limite);
  ASSERT_EQ(c.paginas.size(), r.size()) << c.nome;
  for (size_t i = 0; i < r.size(); ++i) EXPECT_TRUE(c.paginas[i] == r[i]) << c.nome << ": page " << i + 1;
  // Output fed in small pieces is cut the same way.
  CortadorBMP aos(c.limite);
  for (size_t n = 0; n <= c.saida.size() && !aos.completo(); n += 7)
    aos.cortar(c.saida.data(), std::min(n, c.saida.size()), false);
  aos.cortar(c.saida.data(), c.saida.size(), true);
  ASSERT_EQ(c.paginas.size(), aos.paginas().size()) << c.nome;
  for (size_t i = 0; i < r.size(); ++i) EXPECT_TRUE(c.paginas[i] == aos.paginas()[i]) << c.nome;
}

const Buf A = bmp1(17, 9, xadrez), B = bmp1(40, 30, barra), C = bmp1(8, 1, branco);
const Buf P = comPageEBM();

INSTANTIATE_TEST_SUITE_P(
    Tabela, Corte,
    ::testing::Values(
        CasoCorte{1, "messages, then pages with their texts", texto("GPL...\nPage 1\n") + A + texto("Page 2\n") + B,
                  0, {A, B}},
        CasoCorte{2, "pages without any page text", A + B + C, 0, {A, B, C}},
        CasoCorte{3, "\"Page\" and \"BM\" inside pixel data", texto("Page 1\n") + P + texto("Page 2\n") + A, 0,
                  {P, A}},
        CasoCorte{4, "\"BM\" in the messages", texto("xxBMyy BM\nBMP fonts\n") + A + texto("BM"), 0, {A}},
        CasoCorte{5, "at most the limit", A + B + C, 2, {A, B}},
        CasoCorte{6, "a negative limit is no limit", A + B + C, -1, {A, B, C}},
        CasoCorte{7, "a size past the end: the image is cut short", texto("x") + Buf(A.begin(), A.end() - 1), 0, {}},
        CasoCorte{8, "info header shorter than 40", alterado(A, 14, 12) + B, 0, {B}},
        CasoCorte{9, "width 0", alterado(A, 18, 0) + B, 0, {B}},
        CasoCorte{10, "width past the reader's side limit", alterado(A, 18, 16385) + B, 0, {B}},
        CasoCorte{11, "height past the reader's side limit", alterado(A, 22, 16385) + B, 0, {B}},
        CasoCorte{12, "more dots than the reader takes", alterado(alterado(A, 18, 16384), 22, 1000) + B, 0, {B}},
        CasoCorte{13, "pixel data past the image's size", alterado(A, 10, 200) + B, 0, {B}},
        CasoCorte{14, "header cut at the end", texto("BM") + Buf(20, 0), 0, {}},
        CasoCorte{15, "nothing", Buf(), 0, {}},
        CasoCorte{16, "a lone B at the end", A + texto("B"), 0, {A}}));

// While the output still grows, a header whose size the converter could
// never write is not waited for: the pages behind it count at once, so the
// converter can be ended at the last page it needs.
TEST(CorteEmCurso, NaoEsperaOImpossivel) {
  const Buf saida = alterado(A, 2, static_cast<uint32_t>(ConvertPDFtoBMP::MAX_SAIDA + 1)) + B;
  CortadorBMP c(1);
  c.cortar(saida.data(), saida.size(), false);
  ASSERT_TRUE(c.completo());
  EXPECT_TRUE(B == c.paginas().at(0));
  // One that could still arrive is waited for.
  const Buf ainda = alterado(A, 2, 100000) + B;
  CortadorBMP d(1);
  d.cortar(ainda.data(), ainda.size(), false);
  EXPECT_FALSE(d.completo());
}

// The real converter: each page as gs itself renders it, at the resolution
// of the model type.
struct Documento {
  int paginas;
  int esperadas;
};

void PrintTo(const Documento& d, std::ostream* os) { *os << d.paginas << " pages"; }

class Conversao : public ::testing::TestWithParam<Documento> {};

TEST_P(Conversao, PaginasComoOProprioGs) {
  usarModelo(0);
  const Documento d = GetParam();
  criarPdf("doc.pdf", postScript(d.paginas));
  ConvertPDFtoBMP conv;
  ListaPaginas paginas = conv.ConvertPDF("doc.pdf");
  ASSERT_EQ(static_cast<size_t>(d.esperadas), paginas.size());
  std::vector<Pontos> gs = renderizarPbm("doc.pdf", "-r170");
  ASSERT_EQ(static_cast<size_t>(d.paginas), gs.size());
  for (size_t i = 0; i < paginas.size(); ++i) {
    Pontos p = decodificarBmp1(paginas[i]);
    ASSERT_EQ(340, p.w);  // 2 inches at 170 dpi
    ASSERT_EQ(gs[i].w, p.w);
    ASSERT_EQ(gs[i].h, p.h);
    EXPECT_TRUE(gs[i].p == p.p) << "page " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Tabela, Conversao, ::testing::Values(Documento{1, 1}, Documento{3, 3}, Documento{25, 20}));

TEST(ConversaoResolucao, PorModelo) {
  criarPdf("doc.pdf", postScript(1, 72, 72));
  const struct {
    int tipo, w, h;
  } casos[] = {{0, 170, 170}, {4, 170, 170}, {1, 180, 180}, {3, 180, 180}, {2, 180, 108}};
  for (const auto& c : casos) {
    usarModelo(c.tipo);
    ListaPaginas p = ConvertPDFtoBMP().ConvertPDF("doc.pdf");
    ASSERT_EQ(1u, p.size()) << c.tipo;
    Pontos pg = decodificarBmp1(p[0]);
    EXPECT_EQ(c.w, pg.w) << c.tipo;
    EXPECT_EQ(c.h, pg.h) << c.tipo;
  }
}

// A font referred to but not embedded: gs writes its font messages on the
// same stream as the pages, and the pages still come out whole.
TEST(ConversaoFonte, NaoEmbutida) {
  usarModelo(0);
  std::string ps = "%!PS\n<< /PageSize [144 144] >> setpagedevice\n";
  for (int i = 0; i < 2; ++i)
    ps += "/Courier-Bold findfont 20 scalefont setfont 10 60 moveto (BM Page) show /Times-Roman findfont 12 "
          "scalefont setfont 10 30 moveto (Page BM) show showpage\n";
  criarPdf("fonte.pdf", ps, false);
  ListaPaginas paginas = ConvertPDFtoBMP().ConvertPDF("fonte.pdf");
  std::vector<Pontos> gs = renderizarPbm("fonte.pdf", "-r170");
  ASSERT_EQ(2u, paginas.size());
  ASSERT_EQ(2u, gs.size());
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(gs[i].p == decodificarBmp1(paginas[i]).p) << i;
}

TEST(ConversaoFalha, ArquivosQueNaoSaoPdf) {
  usarModelo(0);
  escrever("corrompido.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\ngarbage\n%%EOF\n");
  mkdir("pasta.pdf", 0755);
  mkfifo("fila.pdf", 0644);
  for (const char* nome : {"corrompido.pdf", "pasta.pdf", "fila.pdf", "ausente.pdf", ""}) {
    EXPECT_TRUE(ConvertPDFtoBMP().ConvertPDF(nome).empty()) << nome;
  }
  EXPECT_TRUE(ConvertPDFtoBMP().ConvertPDF(nullptr).empty());
}

// Names that gs could read as an option, an options file or a pipe, and
// names a shell would split or expand: each reaches gs as one file name.
TEST(ConversaoNomes, ChegamComoNomeDeArquivo) {
  usarModelo(0);
  criarPdf("base.pdf", postScript(1));
  escrever("args", "-sOutputFile=pwned-args\n");
  const struct {
    const char* nome;
    bool imprime;
  } casos[] = {
      {"-r9.pdf", true},          // an option
      {"@args.pdf", true},        // an options file
      {"%pipe%touch pwned-pipe;.pdf", false},  // gs won't open it as a file
      {"a b.pdf", true},          // blank
      {"q'\"x.pdf", true},        // quotes
      {"a;touch pwned-semi;.pdf", true},
      {"$(touch pwned-sub).pdf", true},
      {"`touch pwned-tick`.pdf", true},
      {"nova\nlinha.pdf", true},
  };
  const std::string base = lerTudo("base.pdf");
  for (const auto& c : casos) {
    escrever(c.nome, base);
    EXPECT_EQ(c.imprime ? 1u : 0u, ConvertPDFtoBMP().ConvertPDF(c.nome).size()) << c.nome;
  }
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  // The same names given whole, from the root.
  EXPECT_EQ(1u, ConvertPDFtoBMP().ConvertPDF((std::string(cwd) + "/-r9.pdf").c_str()).size());
  for (const char* marca : {"pwned-args", "pwned-pipe", "pwned-semi", "pwned-sub", "pwned-tick"}) {
    EXPECT_NE(0, access(marca, F_OK)) << marca << " appeared";
  }
}

// The argument vector, in order, with the name behind "./".
TEST(ConversaoFalsa, ArgumentosEmOrdem) {
  usarModelo(2);
  escrever("p.bmp", std::string(A.begin(), A.end()));
  instalarGsFalso("for a in \"$@\"; do printf '%s\\n' \"$a\" >> argv.txt; done; cat p.bmp");
  escrever("doc 1.pdf", "x");
  ASSERT_EQ(1u, ConvertPDFtoBMP().ConvertPDF("doc 1.pdf").size());
  EXPECT_EQ(
      "-dNOPAUSE\n-dBATCH\n-dSAFER\n-sDEVICE=bmpmono\n-dBitsPerSample=1\n-dTextFormat=1\n-r180x108\n"
      "-dTextAlphaBits=4\n-dGraphicsAlphaBits=4\n-sOutputFile=%stdout\n./doc 1.pdf\n",
      lerTudo("argv.txt"));
}

// What the real converter won't do, from fake ones: each ends within its
// bound, with the pages or with nothing, and the child is reaped.
struct CasoFalso {
  int n;
  const char* nome;
  const char* corpo;  // shell body; p.bmp is a page, $$ goes to pid.txt
  size_t paginas;
  bool relogioRapido;  // the clock seam runs a second per reading
};
void PrintTo(const CasoFalso& c, std::ostream* os) { *os << "#" << c.n << " " << c.nome; }

class ConversorFalso : public ::testing::TestWithParam<CasoFalso> {};

TEST_P(ConversorFalso, TerminaNoLimite) {
  const CasoFalso& c = GetParam();
  usarModelo(0);
  escrever("p.bmp", std::string(B.begin(), B.end()));
  escrever("page.bmp", std::string(P.begin(), P.end()));
  escrever("doc.pdf", "x");
  instalarGsFalso(std::string("echo $$ > pid.txt\n") + c.corpo);
  if (c.relogioRapido) {
    Seams::setClock([] {
      static int64_t t = 0;
      return t += 1000;
    });
  }
  ListaPaginas r = ConvertPDFtoBMP().ConvertPDF("doc.pdf");
  EXPECT_EQ(c.paginas, r.size()) << c.nome;
  const pid_t pid = static_cast<pid_t>(atoi(lerTudo("pid.txt").c_str()));
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(processoAcabou(pid)) << c.nome;
  Seams::reset();
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ConversorFalso,
    ::testing::Values(
        CasoFalso{1, "BM in its messages", "echo 'BMP BM xBM'; cat p.bmp; echo BM", 1, false},
        CasoFalso{2, "Page in pixel data", "echo 'Page 1'; cat page.bmp; echo 'Page 2'; cat p.bmp", 2, false},
        CasoFalso{3, "no page texts", "cat p.bmp p.bmp p.bmp", 3, false},
        CasoFalso{4, "non-zero exit after one page", "cat p.bmp; exit 1", 0, false},
        CasoFalso{5, "killed by a signal after one page", "cat p.bmp; kill -9 $$", 0, false},
        CasoFalso{6, "messages and no page", "echo 'Error: /undefined'; echo 'BM' >&2", 0, false},
        CasoFalso{7, "pages without end: the first 20", "while :; do cat p.bmp; done", 20, false},
        CasoFalso{8, "a child that never ends", "cat p.bmp; exec sleep 600", 0, true},
        CasoFalso{9, "a child that closes its streams and stays", "cat p.bmp; exec sleep 600 >&- 2>&-", 0, true},
        CasoFalso{10, "endless output", "exec cat /dev/zero", 0, false},
        CasoFalso{11, "endless error output", "cat p.bmp; head -c 50000000 /dev/zero >&2", 1, false},
        CasoFalso{12, "reads no input", "cat; cat p.bmp", 1, false}));

TEST(ConversaoSemGs, NaoIniciado) {
  usarModelo(0);
  escrever("doc.pdf", "x");
  setenv("PATH", "/nonexistent", 1);
  EXPECT_TRUE(ConvertPDFtoBMP().ConvertPDF("doc.pdf").empty());
}

// The converter inherits no descriptor but its three streams.
TEST(ConversaoFalsa, SoTresDescritores) {
  usarModelo(0);
  escrever("p.bmp", std::string(A.begin(), A.end()));
  const int aberto = open("doc.pdf", O_CREAT | O_WRONLY, 0644);  // not close-on-exec
  ASSERT_GE(aberto, 0);
  instalarGsFalso("ls -l /proc/$$/fd/ > fds.txt; cat p.bmp");
  ASSERT_EQ(1u, ConvertPDFtoBMP().ConvertPDF("doc.pdf").size());
  const std::string fds = lerTudo("fds.txt");
  ASSERT_NE(std::string::npos, fds.find(" 0 -> /dev/null")) << fds;
  // The shell's own descriptors (its script, a saved stream) aside, only
  // the two pipes: not the file this process holds open.
  EXPECT_EQ(std::string::npos, fds.find("doc.pdf")) << fds;
  size_t pipes = 0;
  for (size_t at = fds.find("pipe:"); at != std::string::npos; at = fds.find("pipe:", at + 1)) ++pipes;
  EXPECT_EQ(2u, pipes) << fds;
  close(aberto);
}

}  // namespace
