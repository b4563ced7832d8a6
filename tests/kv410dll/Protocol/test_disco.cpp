// The interpreter without a printer: the disk variant's "printer.dat", the
// length rules, the scan's skip position and control-byte filter.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kv410dll/Tags/Marcacao.h"

using namespace kvtest;

namespace {

const int kMedir = -1000;  // the text's own length

// The interpreter reloads "CONVERSOR.ini" when it is built: the final line
// feed switch is set after that.
int gravar(const std::string& texto, int length = kMedir, char enter = '0') {
  ImprimeTexto it;
  cfg().ENTERAUTOMATICO = enter;
  cfg().ENTER_ALINHAMENTO = '0';
  std::vector<char> t(texto.begin(), texto.end());
  t.push_back('\0');
  return it.tratarTexto_Gravar_Disco(t.data(), length == kMedir ? static_cast<int>(texto.size()) : length);
}

Bytes arquivo() { return readFile("printer.dat"); }

struct CasoDisco {
  int n;
  int tipo;
  char enter;       // ENTERAUTOMATICO
  const char* markup;
  const char* bytes;  // the whole file
  const char* fonte;
};
void PrintTo(const CasoDisco& c, std::ostream* os) { *os << "#" << c.n; }

class TextoDisco : public ::testing::TestWithParam<CasoDisco> {};

TEST_P(TextoDisco, GravaOArquivo) {
  const CasoDisco& c = GetParam();
  usarModelo(c.tipo);
  ASSERT_EQ(1, gravar(c.markup, kMedir, c.enter)) << c.n;
  EXPECT_BYTES(esperado(c.bytes), arquivo()) << "#" << c.n << " " << c.fonte;
}

const CasoDisco kDisco[] = {
    {1, 0, '0', "a<b>b</b>", "1B 74 10 1B 74 10 'a' 1B 45 01 'b' 1B 45 00", "code page ESC t 16 twice, then the text"},
    {2, 1, '0', "x", "1B 74 19 1B 74 19 'x'", "ESC t 25"},
    {3, 2, '0', "x", "1B 74 07 1B 74 07 'x'", "ESC t 7"},
    {4, 3, '0', "x", "1B 74 08 1B 74 08 'x'", "ESC t 8"},
    {5, 4, '0', "x", "1B 74 10 1B 74 10 'x'", "ESC t 16"},
    {6, 0, '0', "<dti></dti>", "1B 74 10 1B 74 10", "nothing converted: 6 bytes"},
    {7, 0, '1', "x", "1B 74 10 1B 74 10 'x' 0A", "final line feed"},
    {8, 0, '1', "x\n", "1B 74 10 1B 74 10 'x' 0A 0A", "final line feed whatever the last byte"},
    // Control bytes: LF and CR pass, the rest below 0x20 is dropped; 0x7F-0xFF pass.
    {9, 0, '0', "a\tb\x1B" "c\rd\ne\x7F\x80\xFF", "1B 74 10 1B 74 10 'abc' 0D 'd' 0A 'e' 7F 80 FF", "control-byte filter"},
    // A '<' that begins no keyword is a character.
    {10, 0, '0', "1<2 <zz> <", "1B 74 10 1B 74 10 '1<2 <zz> <'", "unknown tags are text"},
    // The line feed right after the next "</ce>" (and closing keywords behind it) is left out.
    {11, 0, '0', "<ce>ab</ce>\nc", "1B 74 10 1B 74 10 1B 61 01 'ab' 0A 1B 61 00 'c'", "skip after </ce>"},
    {12, 0, '0', "<ce>a</ce></b>\nc", "1B 74 10 1B 74 10 1B 61 01 'a' 0A 1B 61 00 1B 45 00 'c'", "skip after </ce></b>"},
    {13, 0, '0', "<ce>a</ce> \nc", "1B 74 10 1B 74 10 1B 61 01 'a' 0A 1B 61 00 ' ' 0A 'c'", "a blank keeps the line feed"},
    {14, 0, '0', "<ad>a</ad>\nb", "1B 74 10 1B 74 10 1B 61 02 'a' 0A 1B 61 00 0A 'b'", "no </ce> later: kept"},
    {15, 0, '0', "<ad>a</ad>\nb</ce>\nc", "1B 74 10 1B 74 10 1B 61 02 'a' 0A 1B 61 00 0A 'b' 0A 1B 61 00 'c'",
     "the line feed after the later </ce> is the one left out"},
    {16, 0, '0', "<tc>=</tc>\n<ce>x</ce>\n", "1B 74 10 1B 74 10 41*3D 00 3D 0A 1B 61 01 'x' 0A 1B 61 00",
     "<tc> also marks the line feed after the next </ce>"},
    {17, 0, '0', "<ce>a</ce>\n<ce>b</ce>\n", "1B 74 10 1B 74 10 1B 61 01 'a' 0A 1B 61 00 1B 61 01 'b' 0A 1B 61 00",
     "each <ce> marks its own"},
    {18, 0, '0', "<ce>a</ce></b", "1B 74 10 1B 74 10 1B 61 01 'a' 0A 1B 61 00 '</b'", "a closing keyword without '>'"},
};
INSTANTIATE_TEST_SUITE_P(Tabela, TextoDisco, ::testing::ValuesIn(kDisco));

TEST(TextoTamanho, RegrasDoComprimento) {
  usarModelo(0);
  // 48 and 0 mean: measure the text.
  ASSERT_EQ(1, gravar("abc", 48));
  EXPECT_BYTES(esperado("1B 74 10 1B 74 10 'abc'"), arquivo());
  ASSERT_EQ(1, gravar("abcdef", 0));
  EXPECT_BYTES(esperado("1B 74 10 1B 74 10 'abcdef'"), arquivo());
  // Only the first length characters are read.
  ASSERT_EQ(1, gravar("abcdef", 2));
  EXPECT_BYTES(esperado("1B 74 10 1B 74 10 'ab'"), arquivo());
  EXPECT_EQ(-99, gravar("abc", -5));
  EXPECT_EQ(-99, gravar("", 0));
  std::string grande(500000, 'x');
  EXPECT_EQ(1, gravar(grande));
  EXPECT_EQ(500006u, arquivo().size());
  EXPECT_EQ(-99, gravar(grande + "x"));
  EXPECT_EQ(-99, gravar(grande + "x", 0));
}

TEST(TextoDiscoFalhas, SemModelo) {
  ASSERT_EQ(nullptr, Type_Printer::GetInstance());
  EXPECT_EQ(0, gravar("abc"));
  EXPECT_EQ(0, gravar("abc", -5));
  EXPECT_TRUE(arquivo().empty());
}

// A refused tag leaves an earlier file as it was.
TEST(TextoDiscoFalhas, RecusaNaoGrava) {
  usarModelo(0);
  ASSERT_EQ(1, gravar("antigo"));
  const Bytes antes = arquivo();
  EXPECT_EQ(-99, gravar("novo<sl>0</sl>"));
  EXPECT_EQ(-99, gravar("novo<tc></tc>"));
  EXPECT_BYTES(antes, arquivo());
}

TEST(TextoDiscoFalhas, ArquivoQueNaoAbre) {
  usarModelo(0);
  ASSERT_EQ(0, mkdir("printer.dat", 0755));
  EXPECT_EQ(0, gravar("abc"));
}

// A write that fails midway (the file size limit here) is no success.
TEST(TextoDiscoFalhas, EscritaQueFalha) {
  usarModelo(0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {16, 16};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(gravar(std::string(100000, 'x')) == 0 ? 0 : 1);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(0, WEXITSTATUS(st));
}

TEST(TextoDisco, LerArqBytes) {
  usarModelo(0);
  ImprimeTexto it;
  cfg().ENTERAUTOMATICO = '0';
  EXPECT_EQ("", it.LerArqBytes());
  char texto[] = "<sp>2</sp>z";
  ASSERT_EQ(1, it.tratarTexto_Gravar_Disco(texto, 0));
  EXPECT_EQ(std::string("\x1B\x74\x10\x1B\x74\x10  \0z", 10), it.LerArqBytes());
}

// A long text with many line tags: every one of them converted, in order,
// none lost or doubled across the whole text.
TEST(TextoDisco, MuitasTagsDeLinha) {
  usarModelo(0);
  std::string texto;
  for (int i = 0; i < 45000; ++i) texto += "<tc>-</tc>" + std::to_string(i % 10);
  ASSERT_EQ(1, gravar(texto));
  // The model's code page command twice, then per tag 41 dashes and the
  // 0x00 of the 42-column line, the dash of the text and the digit after it.
  Bytes esperados = hex("1B 74 10 1B 74 10");
  for (int i = 0; i < 45000; ++i) {
    esperados.insert(esperados.end(), 41, '-');
    esperados.push_back(0x00);
    esperados.push_back('-');
    esperados.push_back(static_cast<uint8_t>('0' + i % 10));
  }
  EXPECT_BYTES(esperados, arquivo());
}

}  // namespace
