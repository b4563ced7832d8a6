// Text files through KV410_iImprimirArquivo to the fake printer: the lines
// joined with their markup, ESC @ after the file, and refusals that send
// nothing but the code page bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Arquivo/ImprimirArquivo.h"
#include "KV410DLL.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"

using namespace kvtest;

namespace {

void escrever(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

class Arquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    Seams::setClock([this] { return agora; });
    Seams::setSleep([this](unsigned long ms) { agora += static_cast<int64_t>(ms) * 10; });
    connectAndClear(printer, modelCases()[0]);
  }
  void TearDown() override { Seams::reset(); }
  int imprimir(const std::string& path) {
    std::vector<char> p(path.begin(), path.end());
    p.push_back('\0');
    const int r = KV410_iImprimirArquivo(p.data());
    EXPECT_TRUE(printer.waitDelivered());
    return r;
  }

  FakePrinter printer;
  int64_t agora = 1000;
};

// The entry's code page, the file's ESC t 16, the interpreter's code page,
// the text, then ESC @.
Bytes impresso(const Bytes& texto) {
  return concat({hex("1B 74 10 1B 74 10 1B 74 10"), texto, hex("1B 40")});
}
const Bytes RECUSADO = hex("1B 74 10 1B 74 10 1B 40");

TEST_F(Arquivo, LinhasComMarcacaoEntaoEscArroba) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    Bytes esperado;
  } casos[] = {
      // 1. markup is interpreted; the last line feed gets one more
      {"a.txt", "<b>X</b>\nY\n", impresso(concat({hex("1B 45 01"), bytes("X"), hex("1B 45 00"), bytes("\nY\n\n")}))},
      // 2. no final line feed: one is added
      {"b.log", "Z", impresso(bytes("Z\n"))},
      // 3. a single line feed prints as two
      {"c.ini", "\n", impresso(bytes("\n\n"))},
      // 4. CR kept
      {"d.xml", "a\r\nb", impresso(bytes("a\r\nb\n"))},
      // 5. UTF-8 folded; Latin-1 passes unchanged, a tag right after its \xC3 still opens
      {"e.txt", "S\xC3\x83O S\xC3O\xC3<b>!</b>", impresso(concat({bytes("S\xC3O S\xC3O\xC3"), hex("1B 45 01"), bytes("!"), hex("1B 45 00"), bytes("\n")}))},
      // 6. the name test finds ".txt" anywhere in the path
      {"pasta.txt.d/dados", "ok", impresso(bytes("ok\n"))},
  };
  mkdir("pasta.txt.d", 0700);
  for (const Caso& c : casos) {
    escrever(c.nome, c.conteudo);
    printer.clear();
    EXPECT_EQ(1, imprimir(c.nome)) << c.nome;
    printer.waitForBytes(c.esperado.size(), 3000);
    EXPECT_BYTES(c.esperado, printer.received()) << c.nome;
  }
}

TEST_F(Arquivo, RecusasSoEnviamCodePageEEscArroba) {
  escrever("vazio.txt", "");
  escrever("DATA.TXT", "x");
  mkfifo("fila.txt", 0600);
  mkdir("pasta.txt", 0700);
  const std::string casos[] = {
      "",                                 // 1. no path
      "vazio.txt",                        // 2. empty: no data
      "DATA.TXT",                         // 3. the extensions are case-sensitive
      "ausente.txt",                      // 4. cannot be opened
      "fila.txt",                         // 5. a FIFO, refused at once
      "pasta.txt",                        // 6. a folder
      std::string(2996, 'a') + "/.txt/",  // 7. 3002 characters
  };
  for (const std::string& c : casos) {
    printer.clear();
    EXPECT_EQ(-99, imprimir(c)) << c.substr(0, 40);
    printer.waitForBytes(RECUSADO.size(), 3000);
    EXPECT_BYTES(RECUSADO, printer.received()) << c.substr(0, 40);
  }
}

TEST_F(Arquivo, LimiteDoTamanhoPeloArquivo) {
  // 499,999 bytes join to 500,000 characters: printed. One more: refused by
  // its size, before it is read.
  escrever("limite.txt", std::string(499999, 'a'));
  EXPECT_EQ(1, imprimir("limite.txt"));
  // The fake may still be reading half a megabyte: wait for the ESC @.
  Bytes got;
  kvtest::waitUntil(
      [&] {
        got = printer.received();
        return got.size() >= 9u + 500000u + 2u && got[got.size() - 2] == 0x1B && got.back() == 0x40;
      },
      5000);
  ASSERT_GE(got.size(), 9u + 500000u + 2u);
  // The text whole (a print this long is confirmed by a query before ESC @).
  EXPECT_BYTES(concat({Bytes(499999, 'a'), bytes("\n")}), Bytes(got.begin() + 9, got.begin() + 9 + 500000));
  EXPECT_BYTES(hex("1B 40"), Bytes(got.end() - 2, got.end())) << dump(got, got.size() - 12);
  escrever("grande.txt", std::string(500000, 'a'));
  printer.clear();
  EXPECT_EQ(-99, imprimir("grande.txt"));
  EXPECT_BYTES(RECUSADO, printer.received());
}

TEST_F(Arquivo, CaminhoDe3000Caracteres) {
  // 3000 characters pass the length test (and fail the open); 3001 don't.
  ImprimirArquivo a;
  std::string p3000 = std::string(2996, 'b') + ".txt";
  std::string p3001 = "b" + p3000;
  EXPECT_EQ(-99, a.PrintFile(&p3000[0]));
  EXPECT_EQ(-99, a.PrintFile(&p3001[0]));
  EXPECT_EQ(-99, a.PrintFile(nullptr));
}

TEST(ArquivoSemImpressora, Zero) {
  writeEthernetIni("127.0.0.1:1");
  std::ofstream("a.txt") << "x";
  char p[] = "a.txt";
  EXPECT_EQ(0, KV410_iImprimirArquivo(p));
  EXPECT_EQ("0\n", statusFile());
}

}  // namespace
