#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "misc/Misc.h"
#include "misc/Seams.h"

using namespace Misc;

namespace {
std::string b(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s += static_cast<char>(c);
  return s;
}
}  // namespace

TEST(DrxMiscClock, ClockAndSleepGoThroughTheSeams) {
  int64_t agora = 5000000000LL;  // beyond 32 bits, as a real clock would be
  std::vector<unsigned long> pausas;
  seam::setClock([&] { return agora; });
  seam::setSleep([&](unsigned long ms) { pausas.push_back(ms); agora += static_cast<int64_t>(ms); });
  int64_t antes = agoraMilissegundos();
  esperarMilissegundos(6000);
  EXPECT_EQ(antes, 5000000000LL);
  EXPECT_EQ(agoraMilissegundos() - antes, 6000);
  EXPECT_EQ(pausas, std::vector<unsigned long>{6000});
  seam::reset();
  // The real clock never runs backwards.
  int64_t a = agoraMilissegundos(), c = agoraMilissegundos();
  EXPECT_LE(a, c);
}

TEST(DrxMiscText, HexadecimalAndLatin1Conversions) {
  EXPECT_EQ(paraHexadecimal(""), "");
  EXPECT_EQ(paraHexadecimal("abc"), "616263");
  EXPECT_EQ(paraHexadecimal(b({0x00, 0xFF})), "00ff");

  struct Caso {
    int n;
    std::string utf8, latin1;
  } casos[] = {
      {1, b({0xC3, 0xA3}), b({0xE3})},                      // ã: U+00E3
      {2, b({0x61, 0xC3}), b({0x61, 0xC3})},                // lead byte at the end stays
      {3, b({0xE2, 0x82, 0xAC}), b({0xE2, 0x82, 0xAC})},    // euro sign: 3-byte sequence passes
      {4, b({0xC2, 0xBA, 0x41}), b({0xBA, 0x41})},          // º: U+00BA
      {5, b({0xC3, 0x41}), b({0xC3, 0x41})},                // lead not followed by a continuation
      {6, "NFC-e", "NFC-e"},
  };
  for (const auto& c : casos) EXPECT_EQ(utf8ParaLatin1(c.utf8), c.latin1) << "case " << c.n;
  EXPECT_EQ(latin1ParaUtf8(b({0xE7})), b({0xC3, 0xA7}));  // ç
  EXPECT_EQ(latin1ParaUtf8(b({0x41, 0x80, 0xFF})), b({0x41, 0xC2, 0x80, 0xC3, 0xBF}));
  // Every Latin-1 byte survives the round trip.
  std::string todos;
  for (int i = 1; i < 256; ++i) todos += static_cast<char>(i);
  EXPECT_EQ(utf8ParaLatin1(latin1ParaUtf8(todos)), todos);
}

TEST(DrxMiscText, TrimUpperSearchReplace) {
  EXPECT_EQ(aparar(std::string(" \tx \r\n")), "x");
  EXPECT_EQ(aparar(b({0x00, 0x20, 0x01})), "");
  EXPECT_EQ(aparar(" a b "), "a b");
  EXPECT_EQ(paraMaiusculas(std::string("abz") + b({0xE7})), std::string("ABZ") + b({0xE7}));

  const char texto[] = "abc\0d";
  EXPECT_EQ(procurarCaractere(texto, 'c', 5), texto + 2);
  EXPECT_EQ(procurarCaractere(texto, 'c', 2), nullptr);  // bounded by n
  EXPECT_EQ(procurarCaractere(texto, 'd', 5), nullptr);  // stops at the zero byte
  const char alto[] = "\xE9";
  EXPECT_EQ(procurarCaractere(alto, -23, 1), alto);  // compared as signed char

  std::string s = "a,b,c";
  EXPECT_EQ(substituirTodos(s, ",", "."), 2u);
  EXPECT_EQ(s, "a.b.c");
  s = "aa";
  EXPECT_EQ(substituirTodos(s, "a", "aa"), 2u);  // never searches inside a replacement
  EXPECT_EQ(s, "aaaa");
  s = "x-x-x-x";
  EXPECT_EQ(substituirTodos(s, "x", "y", 2, 2, ~0u), 1u);  // first x before inicio is only counted
  EXPECT_EQ(s, "x-y-x-x");
  s = "x-x-x";
  EXPECT_EQ(substituirTodos(s, "x", "y", 0, 0, 1), 1u);  // an occurrence after fim stops it
  EXPECT_EQ(s, "y-x-x");
  s = "abc";
  EXPECT_EQ(substituirTodos(s, "", "z"), 0u);  // empty pattern: nothing, and it ends
  EXPECT_EQ(s, "abc");
}

TEST(DrxMiscNumbers, DecimalTextInTheBrazilianForm) {
  struct Caso {
    int n;
    const char* texto;
    int casas;
    unsigned opcoes;
    const char* esperado;
  } casos[] = {
      // Rows 1-4 and 9-10 are the documented examples; the others follow the steps.
      {1, "1234.50", 2, AGRUPAR_MILHARES, "1.234,50"},
      {2, "-1234.5000", 2, AGRUPAR_MILHARES, "-1.234,50"},
      {3, ".5", 2, AGRUPAR_MILHARES, "0,50"},
      {4, "7.1230", 2, AGRUPAR_MILHARES, "7,123"},
      {5, "1234.50", 2, 0, "1234,50"},
      {6, "12.3456", 0, 0, "12,3456"},
      {7, "5.00", 0, 0, "5"},  // trailing zeros and the comma go
      {8, "123.4", 3, AGRUPAR_MILHARES, "123,400"},
      {9, "0.00", 2, AGRUPAR_MILHARES, "0,00"},
      {10, "1000000.00", 2, AGRUPAR_MILHARES, "1.000.000,00"},
      {11, "1000,5", 2, AGRUPAR_MILHARES, "1.000,50"},  // ',' as separator
      {12, "1234", 2, AGRUPAR_MILHARES, "1.234,00"},    // no separator: whole number
      {13, "R$ 12.5", 2, 0, "12,50"},                   // other bytes dropped
  };
  for (const auto& c : casos)
    EXPECT_EQ(formatarNumeroDecimal(c.texto, c.casas, c.opcoes), c.esperado) << "case " << c.n;
}

TEST(DrxMiscNumbers, PowersOfTenAndRoundingModeA) {
  EXPECT_EQ(potenciaDeDez(0), 1);
  EXPECT_EQ(potenciaDeDez(-3), 1);
  EXPECT_EQ(potenciaDeDez(5), 100000);
  EXPECT_EQ(potenciaDeDez(18), 1000000000000000000LL);  // needs 64 bits on i386 too
  struct Caso {
    int n;
    int64_t valor;
    int casas;
    int modo;
    int64_t esperado;
  } casos[] = {
      // The documented rows: A rounds half to even, T truncates.
      {1, 12345, 2, 'A', 123},
      {2, 12350, 2, 'A', 124},
      {3, 12250, 2, 'A', 122},
      {4, 12251, 2, 'A', 123},
      {5, 12399, 2, 'T', 123},
      {6, -12399, 2, 'A', -123},
      {7, 12399, 0, 'A', 12399},
      {8, 199999950000LL, 5, 'A', 2000000},  // 10^5 as the item value uses it
      {9, 12399, 2, 'a', 123},               // only upper-case A rounds
  };
  for (const auto& c : casos)
    EXPECT_EQ(dividirPotenciaDeDez(c.valor, c.casas, c.modo), c.esperado) << "case " << c.n;
}

TEST(DrxMiscTables, StateCodesAndDateTimeTexts) {
  EXPECT_STREQ(siglaUF(35), "SP");
  EXPECT_STREQ(siglaUF(11), "RO");
  EXPECT_STREQ(siglaUF(53), "DF");
  EXPECT_STREQ(siglaUF(10), "");
  EXPECT_STREQ(siglaUF(34), "");
  int conhecidos = 0;
  for (int i = 0; i < 100; ++i) conhecidos += siglaUF(i)[0] != '\0';
  EXPECT_EQ(conhecidos, 27);

  DataHora d(2026, 3, 7, 9, 5, 1);
  EXPECT_EQ(d.textoData(), "07/03/2026");
  EXPECT_EQ(d.textoHorario(), "09:05:01");
  DataHora vazio;
  EXPECT_EQ(vazio.textoData(), "00/00/0000");
  DataHora h = DataHora::agora();
  EXPECT_GE(h.ano, 2024);
  EXPECT_GE(h.mes, 1);
  EXPECT_LE(h.mes, 12);
}

TEST(DrxMiscCommand, CollectsRawOutputBeyondOneBlock) {
  std::string saida = "x";
  // 10000 bytes with zero bytes inside: more than two read blocks.
  ASSERT_TRUE(executarComando("head -c 10000 /dev/zero", saida));
  EXPECT_EQ(saida, "x" + std::string(10000, '\0'));
  saida.clear();
  ASSERT_TRUE(executarComando("printf 'a\\nb'", saida));
  EXPECT_EQ(saida, "a\nb");
}

TEST(DrxMiscCommand, OnlyAZeroExitIsSuccess) {
  struct Caso {
    int n;
    const char* comando;
    bool sucesso;
    const char* saida;  // kept either way
  } casos[] = {
      {1, "printf ok", true, "ok"},
      {2, "printf meio; exit 3", false, "meio"},
      {3, "exit 1", false, ""},
      {4, "printf antes; kill -9 $$", false, "antes"},  // killed by a signal
      {5, "kill -TERM $$", false, ""},
      {6, "false; true", true, ""},  // the shell's own status is what counts
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.n);
    std::string saida;
    EXPECT_EQ(executarComando(c.comando, saida), c.sucesso);
    EXPECT_EQ(saida, c.saida);
  }
}

namespace {
// Gone or a zombie nobody has reaped yet: either way it runs no more.
bool terminado(long pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string linha;
  if (!std::getline(f, linha)) return true;
  const size_t fecha = linha.rfind(')');
  return fecha != std::string::npos && fecha + 2 < linha.size() && linha[fecha + 2] == 'Z';
}
double segundosDesde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// A converter that never ends must not hold the caller: past the limit the
// command is killed and the call fails, keeping what it wrote meanwhile.
TEST(DrxMiscCommand, CommandThatDoesNotEndIsKilledAtTheLimit) {
  std::string saida;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(executarComando("printf abc; sleep 30", saida, 300));
  EXPECT_LT(segundosDesde(t0), 10.0);
  EXPECT_EQ(saida, "abc");
}

// The shell is gone but a child it left behind still holds the output open:
// the whole group is ended, not only the shell.
TEST(DrxMiscCommand, ChildLeftBehindHoldingTheOutputIsKilledToo) {
  std::string saida;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(executarComando("sleep 30 & echo $!", saida, 300));
  EXPECT_LT(segundosDesde(t0), 10.0);
  const long filho = std::stol(saida);
  ASSERT_GT(filho, 1);
  bool morto = false;
  for (int i = 0; i < 200 && !(morto = terminado(filho)); ++i) seam::sleepMs(10);
  EXPECT_TRUE(morto) << "process " << filho << " still runs";
}

// The shell closed its output but goes on running: that is no end either.
TEST(DrxMiscCommand, ShellStillRunningAfterClosingItsOutputIsKilled) {
  std::string saida;
  EXPECT_FALSE(executarComando("echo $$; exec >&-; sleep 30", saida, 300));
  const long sh = std::stol(saida);
  EXPECT_TRUE(terminado(sh));
}

// Outside files: only regular ones, opened without blocking, and a size
// limit that refuses before the content is allocated.
TEST(DrxMiscFiles, ReadsOnlyRegularFilesWithinTheLimit) {
  { std::ofstream("doc.xml", std::ios::binary) << std::string("<a>\0b</a>", 9); }
  ASSERT_EQ(mkfifo("fila.xml", 0600), 0);
  ASSERT_EQ(mkdir("pasta.xml", 0700), 0);
  const int fd = open("enorme.xml", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t(1) << 30), 0) << "a 1 GiB sparse file";
  close(fd);
  const struct {
    int no;
    const char* caminho;
    size_t limite;
    bool lido;
    const char* porque;
  } casos[] = {
      {1, "doc.xml", SIZE_MAX, true, "regular, no limit: every byte, the zero too"},
      {2, "doc.xml", 9, true, "exactly at the limit"},
      {3, "doc.xml", 8, false, "one byte over the limit"},
      {4, "fila.xml", SIZE_MAX, false, "a FIFO: refused at once, not an open waiting for a writer"},
      {5, "pasta.xml", SIZE_MAX, false, "a directory"},
      {6, "nao-existe.xml", SIZE_MAX, false, "absent"},
      {7, "enorme.xml", 16u << 20, false, "1 GiB against 16 MiB"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.porque);
    std::string conteudo = "antes";
    EXPECT_EQ(lerArquivoRegular(c.caminho, conteudo, c.limite), c.lido);
    EXPECT_EQ(conteudo, c.lido ? std::string("<a>\0b</a>", 9) : std::string());
  }
}
