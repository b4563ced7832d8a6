// The number between a tag's keywords, as <sp>, <sn> and <slm> read it: the
// reader's edge cases as one table, and each tag's answer and log line for
// every reason it refuses.
#include <climits>
#include <string>

#include "Marcacao.h"
#include "Tags/ArgumentoNumerico.h"
#include "Tags/Comandos/Tag_slm.h"
#include "Tags/Comandos/Tag_sp.h"
#include "Tags/TagSN.h"

using namespace kvtest;

namespace {

// A tag "<x>" whose range each row chooses.
RegrasArgumento regras(int minimo, int maximo) {
  return {"teste", 3, "</x>", minimo, maximo, "sem dados", "zero", LogLevel::WARN, "faixa", "sem fechamento"};
}

struct Leitura {
  int n;
  std::string texto;  // from the opening keyword "<x>"
  int minimo, maximo;
  const char* recusa;  // nullptr: accepted
  int valor;           // checked when accepted
  int comprimento;     // checked when accepted
  const char* porque;
};

const std::string k254(254, ' ');

const Leitura kLeituras[] = {
    {1, "<x>3</x>", 1, 255, nullptr, 3, 1, "a digit"},
    {2, "<x>255</x>", 1, 255, nullptr, 255, 3, "the top of the range"},
    {3, "<x>1</x>", 1, 255, nullptr, 1, 1, "the bottom of the range"},
    {4, "<x></x>", 1, 255, "-99", 0, 0, "empty number reads as 0"},
    {5, "<x>abc</x>", 1, 255, "-99", 0, 0, "no digits read as 0"},
    {6, "<x>0</x>", INT_MIN, INT_MAX, "-99", 0, 0, "0 is refused whatever the range"},
    {7, "<x>-0</x>", INT_MIN, INT_MAX, "-99", 0, 0, "a signed zero is 0"},
    {8, "<x>+7</x>", 1, 255, nullptr, 7, 2, "a plus sign, counted in the length"},
    {9, "<x>-7</x>", INT_MIN, 255, nullptr, -7, 2, "a minus sign where negatives are in range"},
    {10, "<x>-7</x>", 1, 255, "-99", 0, 0, "a minus sign below the range"},
    {11, "<x>- 7</x>", 1, 255, "-99", 0, 0, "a sign apart from its digits reads as 0"},
    {12, "<x> \t5</x>", 1, 255, nullptr, 5, 3, "leading blanks are skipped and counted"},
    {13, "<x>2x</x>", 1, 255, nullptr, 2, 2, "text after the number is consumed with it"},
    {14, "<x>5 </y></x>", 1, 255, nullptr, 5, 6, "another tag's closing keyword is argument text"},
    {15, "<x>256</x>", 1, 255, "-99", 0, 0, "above the range"},
    {16, "<x>99999999999</x>", 1, INT_MAX, nullptr, INT_MAX, 11, "overflow reads as INT_MAX, whatever long is"},
    {17, "<x>99999999999</x>", 1, 255, "-99", 0, 0, "overflow is above a small range, not wrapped"},
    {18, "<x>-99999999999</x>", INT_MIN, 255, nullptr, INT_MIN, 12, "negative overflow reads as INT_MIN"},
    {19, "<x>4294967297</x>", 1, 255, "-99", 0, 0, "2^32 + 1 is not taken as 1"},
    {20, "<x>5", 1, 255, "-99", 0, 0, "the text ends before a closing keyword"},
    {21, "<x>5</X>", 1, 255, "-99", 0, 0, "the closing keyword is matched by case"},
    {22, "<x>5</x", 1, 255, "-99", 0, 0, "a cut closing keyword"},
    {23, "<x>5" + k254 + "</x>", 1, 255, nullptr, 5, 255, "closing keyword at the last offset of the window"},
    {24, "<x>5" + k254 + " </x>", 1, 255, "-99", 0, 0, "closing keyword one past the window"},
};

void PrintTo(const Leitura& c, std::ostream* os) { *os << "#" << c.n << " " << c.porque; }

class ArgumentoNumericoTabela : public ::testing::TestWithParam<Leitura> {};

TEST_P(ArgumentoNumericoTabela, LeNumeroFaixaEFechamento) {
  const Leitura& c = GetParam();
  const ArgumentoNumerico a = lerArgumentoNumerico(c.texto.c_str(), regras(c.minimo, c.maximo));
  if (!c.recusa) {
    ASSERT_EQ(nullptr, a.recusa) << "#" << c.n << " " << c.porque << ": refused with " << a.recusa;
    EXPECT_EQ(c.valor, a.valor) << "#" << c.n << " " << c.porque;
    EXPECT_EQ(c.comprimento, a.comprimento) << "#" << c.n << " " << c.porque;
  } else {
    ASSERT_NE(nullptr, a.recusa) << "#" << c.n << " " << c.porque << ": accepted " << a.valor;
    EXPECT_STREQ(c.recusa, a.recusa) << "#" << c.n << " " << c.porque;
  }
}
INSTANTIATE_TEST_SUITE_P(Tabela, ArgumentoNumericoTabela, ::testing::ValuesIn(kLeituras),
                         [](const ::testing::TestParamInfo<Leitura>& i) { return "n" + std::to_string(i.param.n); });

TEST(ArgumentoNumerico, SemPosicaoDeTextoResponde27) {
  EXPECT_STREQ("-27", lerArgumentoNumerico(nullptr, regras(1, 255)).recusa);
}

// Console lines of the log, with the level each message went out at.
struct Console {
  std::string out, err;
  // "DEBUG", "INFO", ... of the first line holding `texto`; "" when none does.
  std::string nivelDe(const std::string& texto) const {
    for (const std::string* s : {&out, &err}) {
      size_t p = s->find(texto);
      if (p == std::string::npos) continue;
      size_t inicio = s->rfind('\n', p);
      inicio = inicio == std::string::npos ? 0 : inicio + 1;
      size_t fim = s->find(']', inicio);
      if (s->compare(inicio, 1, "[") == 0 && fim != std::string::npos) return s->substr(inicio + 1, fim - inicio - 1);
    }
    return "";
  }
};

struct Recusa {
  int n;
  std::string markup;
  int rc;
  const char* nivel;
  const char* mensagem;
};

// Each tag's reasons to refuse, with the message and level its log has always
// carried for them; and the accepted feed's trace.
const Recusa kRecusas[] = {
    {1, "<sn>0</sn>", -99, "DEBUG", "Tag_sn: Parâmetro inválido"},
    {2, "<sn>25001</sn>", -99, "ERROR", "Tag_sn: Digite um valor menor."},
    {3, "<sn>3", -99, "ERROR", "Tag_sn: Digite um valor menor."},
    {4, "<sn>3</sn>", 1, "INFO", "Tag_sn: Retornando mybytes"},
    {5, "<sp></sp>", -99, "DEBUG", "Tag_sp: Parâmetro inválido."},
    {6, "<sp>25000</sp>", -99, "ERROR", "Tag_sp: Digite um valor menor ou menos numeros."},
    {7, "<sp>5" + k254 + " </sp>", -99, "ERROR", "Tag_sp: Digite um valor menor ou menos numeros."},
    {8, "<slm>abc</slm>", -99, "DEBUG", "Tag_slm: Parâmetro inválido."},
    {9, "<slm>256</slm>", -99, "DEBUG", "Tag_slm: Parâmetro inválido."},
    {10, "<slm>-1</slm>", -99, "DEBUG", "Tag_slm: Parâmetro inválido."},
    {11, "<slm>5", -99, "ERROR", "Tag_slm: Digite um valor menor."},
    {12, "<slm>30</slm>", 1, "INFO", "Tag_slm: Avanço de 30 unidades."},
};

void PrintTo(const Recusa& c, std::ostream* os) { *os << "#" << c.n << " " << legivel(c.markup.substr(0, 20)); }

class ArgumentoDasTags : public ::testing::TestWithParam<Recusa> {};

TEST_P(ArgumentoDasTags, RespondeERegistra) {
  const Recusa& c = GetParam();
  usarModelo(0);
  ImprimeTexto it;
  cfg().LOG = '1';
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int rc = converter(it, c.markup).rc;
  Console con;
  con.out = ::testing::internal::GetCapturedStdout();
  con.err = ::testing::internal::GetCapturedStderr();
  cfg().LOG = '0';
  EXPECT_EQ(c.rc, rc) << "#" << c.n;
  EXPECT_EQ(c.nivel, con.nivelDe(c.mensagem)) << "#" << c.n << " " << c.mensagem << "\n" << con.out << con.err;
}
INSTANTIATE_TEST_SUITE_P(Tabela, ArgumentoDasTags, ::testing::ValuesIn(kRecusas),
                         [](const ::testing::TestParamInfo<Recusa>& i) { return "n" + std::to_string(i.param.n); });

// Before any text was set the tags answer "-27" with their own message.
TEST(ArgumentoDasTags, SemTextoResponde27) {
  usarModelo(0);
  TagSN sn;
  Tag_sp sp;
  Tag_slm slm;
  const struct {
    ProtocolGeneric* tag;
    const char* mensagem;
  } tags[] = {{&sn, "Tag_sn: Não há dados em SetBytes."},
              {&sp, "Tag_sp: Não há dados em SetBytes."},
              {&slm, "Tag_slm: Não há dados em SetBytes."}};
  ProtocolTagGeneric::ptAux = nullptr;
  cfg().LOG = '1';
  for (const auto& t : tags) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const char* r = t.tag->getBytes();
    Console con;
    con.out = ::testing::internal::GetCapturedStdout();
    con.err = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ("-27", r) << t.mensagem;
    EXPECT_EQ(4, t.tag->getSize()) << t.mensagem;
    EXPECT_EQ("ERROR", con.nivelDe(t.mensagem)) << con.out << con.err;
  }
  cfg().LOG = '0';
}

}  // namespace
