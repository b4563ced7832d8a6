// The markup scan on a recording driver: what reaches the text sink, which
// driver operations each tag calls, and the refusal lines on std::cerr, byte
// for byte; the column the text reaches.
#include <gtest/gtest.h>

#include <regex>
#include <sys/stat.h>
#include <string>

#include "DriverGravador.h"
#include "api/Fachada.h"
#include "api/Marcacao.h"
#include "support/BmpFixture.h"
#include "support/ByteText.h"

using kvtest::DriverGravador;
using TARVIK_DRX::TKDRX;

namespace {

// A facade on a recording driver in font 1, its log emptied.
struct Bancada {
  TKDRX f{"CONVERSOR.ini"};
  DriverGravador* d = new DriverGravador;
  Bancada() {
    f.driver.reset(d);
    f.selecionarFontePadrao();
    f.configuracao.enterAutomatico = false;
    d->registro.clear();
  }
  // The scan with a sink that writes its runs into the driver's log.
  std::string escanear(const std::string& texto) {
    f.interpretarTagsImpressao(texto.data(), static_cast<unsigned>(texto.size()), [this](const char* t, unsigned n) {
      std::string s = "saida(\"" + std::string(t, n) + "\")";
      d->registro.push_back(s);
    });
    return d->juntar();
  }
};

struct Caso {
  int no;
  std::string texto;
  std::string registro;  // sink runs and driver calls, '|'-joined
  std::string erro;      // std::cerr, byte for byte
};

void conferir(const Caso& c, bool enterAutomatico = false) {
  Bancada b;
  b.f.configuracao.enterAutomatico = enterAutomatico;
  testing::internal::CaptureStderr();
  const std::string registro = b.escanear(c.texto);
  const std::string erro = testing::internal::GetCapturedStderr();
  EXPECT_EQ(registro, c.registro) << "row " << c.no << ": " << c.texto;
  EXPECT_EQ(erro, c.erro) << "row " << c.no << ": " << c.texto;
}

}  // namespace

TEST(Marcacao, StyleTagsSplitTheTextIntoRunsAroundTheirDriverCalls) {
  const Caso casos[] = {
      {1, "x<b>y</b>z", "saida(\"x\")|negrito(1)|saida(\"y\")|negrito(0)|saida(\"z\")", ""},
      {2, "<B>y</B>", "saida(\"<B>y</B>\")", ""},  // names are case-sensitive
      {3, "a<s>b</s>", "saida(\"a\")|sublinhado(1)|saida(\"b\")|sublinhado(0)|saida(\"\")", ""},
      {4, "<c>x</c>", "saida(\"\")|fonte(1)|saida(\"x\")|fonte(4)|saida(\"\")", ""},
      {5, "<e>x</e>", "saida(\"\")|ampliarLargura|saida(\"x\")|reduzirLargura|saida(\"\")", ""},
      {6, "<da>x</da>", "saida(\"\")|ampliarAltura|saida(\"x\")|reduzirAltura|saida(\"\")", ""},
      {7, "<xl>x</xl>", "saida(\"\")|tamanho(1,1)|saida(\"x\")|tamanho(0,0)|saida(\"\")", ""},
      {8, "<n>", "saida(\"\")|fonte(1)|tamanho(0,0)|saida(\"\")", ""},
      // Alignment: a new line only when the line holds text (the sink here
      // doesn't move the column, so none).
      {9, "<ad>x</ad>", "saida(\"\")|alinhamento(2)|saida(\"x\")|alinhamento(0)|saida(\"\")", ""},
      {10, "<ce>x</ce>", "saida(\"\")|alinhamento(1)|saida(\"x\")|alinhamento(0)|saida(\"\")", ""},
      {11, "<l>", "saida(\"\")|linhas(1)|saida(\"\")", ""},
      {12, "a<", "saida(\"a<\")", ""},
      {13, "<x>y</x>", "saida(\"<x>y</x>\")", ""},  // unknown tag
      {14, "<b", "saida(\"<b\")", ""},             // the tag's '>' past the end
  };
  for (const Caso& c : casos) conferir(c);
}

TEST(Marcacao, ContentTagsActOnTheirContentAndItsBytesAreNotSent) {
  const Caso casos[] = {
      {1, "<sl>3</sl>", "saida(\"\")|linhas(3)|saida(\"\")", ""},
      {2, "<sp>2</sp>", "saida(\"\")|texto(\"  \")|saida(\"\")", ""},
      {3, "<tb>ab</tb>", "saida(\"\")|texto(\"\\x09ab\")|saida(\"\")", ""},
      {4, "<mg>xyz</mg>k", "saida(\"\")|saida(\"k\")", ""},
      {5, "<gui>x</gui>", "saida(\"\")|guilhotina(9)|saida(\"\")", ""},
      {6, "<ibmp>nao-existe.bmp</ibmp>", "saida(\"\")|saida(\"\")", ""},
      {7, "<cespl>61</cespl>", "saida(\"\")|espacamentoLinhas(30)|saida(\"\")", ""},
      {8, "<altbarras>100</altbarras>", "saida(\"\")|alturaBarras(100)|saida(\"\")", ""},
      {9, "<largbarras>6</largbarras>", "saida(\"\")|larguraBarras(6)|saida(\"\")", ""},
      {10, "<upc-a>12345678901</upc-a>", "saida(\"\")|barrasTexto(0,\"12345678901\")|saida(\"\")", ""},
      {11, "<ean8>1234567</ean8>", "saida(\"\")|barrasTexto(3,\"1234567\")|saida(\"\")", ""},
      // 13 digits are past the int range and still pass: there is no maximum.
      {12, "<ean13>9999999999999</ean13>", "saida(\"\")|barrasTexto(2,\"9999999999999\")|saida(\"\")", ""},
      {13, "<code39>AB-1</code39>", "saida(\"\")|barrasTexto(4,\"AB-1\")|saida(\"\")", ""},
      {14, "<code93>AB</code93>", "saida(\"\")|barrasTexto(7,\"AB\")|saida(\"\")", ""},
      {15, "<codabar>A12B</codabar>", "saida(\"\")|barrasTexto(6,\"A12B\")|saida(\"\")", ""},
      {16, "<code128>{B12</code128>", "saida(\"\")|barrasTexto(8,\"{B12\")|saida(\"\")", ""},
      {17, "<i2of5>1234</i2of5>", "saida(\"\")|barrasTexto(5,\"1234\")|saida(\"\")", ""},
      {18, "<i2of5>123</i2of5>", "saida(\"\")|saida(\"\")", "Erro tag '<i2of5>': Requer número par de dígitos.\n"},
      {19, "<qrcode>hi</qrcode>", "saida(\"\")|qrcode(1,\"hi\",2,0)|saida(\"\")", ""},
      // One open content at a time: the closing tag of another entry takes it.
      {20, "<sl>3</sp>", "saida(\"\")|texto(\"   \")|saida(\"\")", ""},
      // Left open: the final flush prints the content.
      {21, "<sl>3", "saida(\"\")|saida(\"3\")", ""},
      // A tag inside a content acts, flushes the bytes before it, and they
      // stay part of the content.
      {22, "<sl>1<b>2</sl>", "saida(\"\")|saida(\"1\")|negrito(1)|saida(\"\")",
       "Erro tag '<sl>': Caracter não numérico: '<', posição: 2.\n"},
      // A closing tag with nothing to close still prints the text before it.
      {23, "abc</n>", "saida(\"abc\")|saida(\"\")", ""},
      {24, "abc</l>def", "saida(\"abc\")|saida(\"def\")", ""},
      {25, "abc</sl>", "saida(\"abc\")|saida(\"\")", ""},
      // The line of "tc" has the column count of font 1 (512 / 9 = 56), drawn
      // with wrap off so it stays one line.
      {26, "<tc>=</tc>", ("saida(\"\")|quebra(0)|fluxo(\"" + std::string(56, '=') + "\")|quebra(1)|saida(\"\")"),
       ""},
  };
  for (const Caso& c : casos) conferir(c);
}

TEST(Marcacao, RefusedContentsWriteOneLineAndDoNothing) {
  const Caso casos[] = {
      {1, "<sl>0</sl>", "saida(\"\")|saida(\"\")", "Erro tag '<sl>0</sl>': Valor abaixo do mínimo (1).\n"},
      {2, "<sl></sl>", "saida(\"\")|saida(\"\")", "Erro tag: '<sl>': Conteúdo vazio.\n"},
      {3, "<sl>3a</sl>", "saida(\"\")|saida(\"\")", "Erro tag '<sl>': Caracter não numérico: 'a', posição: 2.\n"},
      {4, "<sl>256</sl>", "saida(\"\")|saida(\"\")", "Erro tag '<sl>256</sl>': Valor acima do máximo (255).\n"},
      // Past the unsigned range the value holds at its maximum, so it can't
      // wrap round into the accepted range.
      {5, "<sl>4294967297</sl>", "saida(\"\")|saida(\"\")",
       "Erro tag '<sl>4294967297</sl>': Valor acima do máximo (255).\n"},
      {6, "<sl>99999999999</sl>", "saida(\"\")|saida(\"\")",
       "Erro tag '<sl>99999999999</sl>': Valor acima do máximo (255).\n"},
      {7, "<ean13>123</ean13>", "saida(\"\")|saida(\"\")",
       "Erro tag '<ean13>123</ean13>': Não possue a extensão mínima requerida (12 bytes).\n"},
      {8, "<ean13>12345678901234</ean13>", "saida(\"\")|saida(\"\")",
       "Erro tag '<ean13>12345678901234</ean13>': Excede a extensão máxima suportada (13 bytes).\n"},
      {9, "<tc>==</tc>", "saida(\"\")|saida(\"\")",
       "Erro tag '<tc>==</tc>': Excede a extensão máxima suportada (1 bytes).\n"},
      {10, "<tc></tc>", "saida(\"\")|saida(\"\")", "Erro tag: '<tc>': Conteúdo vazio.\n"},
      {11, "<largbarras>7</largbarras>", "saida(\"\")|saida(\"\")",
       "Erro tag '<largbarras>7</largbarras>': Valor acima do máximo (6).\n"},
      {12, "<code39></code39>", "saida(\"\")|saida(\"\")", "Erro tag: '<code39>': Conteúdo vazio.\n"},
      {13, ("<code39>" + std::string(65, 'A') + "</code39>"), "saida(\"\")|saida(\"\")",
       ("Erro tag '<code39>" + std::string(65, 'A') + "</code39>': Excede a extensão máxima suportada (64 bytes).\n")},
      {14, "<i2of5>12a4</i2of5>", "saida(\"\")|saida(\"\")",
       "Erro tag '<i2of5>': Caracter não numérico: 'a', posição: 3.\n"},
      {15, "<upc-a>1234567890</upc-a>", "saida(\"\")|saida(\"\")",
       "Erro tag '<upc-a>1234567890</upc-a>': Não possue a extensão mínima requerida (11 bytes).\n"},
  };
  for (const Caso& c : casos) conferir(c);
}

TEST(Marcacao, ValueHoldsAtTheUnsignedMaximum) {
  EXPECT_EQ(TARVIK_DRX::valorDecimalSaturado("0"), 0u);
  EXPECT_EQ(TARVIK_DRX::valorDecimalSaturado("4294967295"), 4294967295u);
  EXPECT_EQ(TARVIK_DRX::valorDecimalSaturado("4294967296"), 4294967295u);
  EXPECT_EQ(TARVIK_DRX::valorDecimalSaturado(std::string(40, '9')), 4294967295u);
}

TEST(Marcacao, PdfTagIsPdf417NeverAQrCode) {
  Bancada b;
  testing::internal::CaptureStderr();
  b.escanear("<pdf>abc</pdf>");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(b.d->juntar().find("qrcode"), std::string::npos) << b.d->juntar();
}

TEST(Marcacao, DateAndTimeTagsPrintTheLocalClock) {
  Bancada b;
  b.escanear("<dt></dt><hr>x</hr>");
  ASSERT_EQ(b.d->registro.size(), 5u) << b.d->juntar();
  EXPECT_TRUE(std::regex_match(b.d->registro[1], std::regex("texto\\(\"\\d\\d/\\d\\d/\\d{4}\"\\)"))) << b.d->registro[1];
  EXPECT_TRUE(std::regex_match(b.d->registro[3], std::regex("texto\\(\"\\d\\d:\\d\\d:\\d\\d\"\\)"))) << b.d->registro[3];
}

TEST(Marcacao, HeaderTag) {
  const char* kPagina = "alinhamento(0)|paginada|quebra(1)|";
  const char* kFim = "realizarPagina|margem(0)|alinhamento(0)";
  const struct {
    int no;
    const char* configurado;  // CABECALHO
    const char* texto;
    std::string registro;
    const char* erro;
  } casos[] = {
      {1, "", "<cabecalho>Loja</cabecalho>z",
       std::string("saida(\"\")|") + kPagina + "texto(\"Loja\")|" + kFim + "|saida(\"z\")", ""},
      // Empty: the configured header.
      {2, "Casa", "<cabecalho></cabecalho>", std::string("saida(\"\")|") + kPagina + "texto(\"Casa\")|" + kFim + "|saida(\"\")",
       ""},
      // A header whose text holds a header prints that one's content as text
      // instead of calling itself without end.
      {3, "<cabecalho></cabecalho>", "<cabecalho></cabecalho>",
       std::string("saida(\"\")|") + kPagina + "texto(\"\")|texto(\"\")|texto(\"\")|" + kFim + "|saida(\"\")",
       "Erro tag '<cabecalho>': Cabeçalho dentro de cabeçalho.\n"},
      // Tags between the header's tags are the header's, not this scan's.
      {4, "", "<cabecalho><b>L</b></cabecalho>",
       std::string("saida(\"\")|") + kPagina + "texto(\"\")|negrito(1)|texto(\"L\")|negrito(0)|texto(\"\")|" + kFim +
           "|saida(\"\")",
       ""},
      // Never closed: reported, and the rest still acts and prints.
      {5, "", "<cabecalho>abc<b>d", "saida(\"\")|saida(\"abc\")|negrito(1)|saida(\"d\")",
       "Erro tag '<cabecalho>': Tag de fechamento não encontrada.\n"},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.f.configuracao.cabecalho = c.configurado;
    testing::internal::CaptureStderr();
    const std::string registro = b.escanear(c.texto);
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(registro, c.registro) << "row " << c.no;
    EXPECT_EQ(erro, c.erro) << "row " << c.no;
    EXPECT_EQ(b.f.coluna, 0) << "row " << c.no;
  }
}

TEST(Marcacao, UnclosedHeaderWithAutomaticEnterStillEndsTheLine) {
  Bancada b;
  b.f.configuracao.enterAutomatico = true;
  testing::internal::CaptureStderr();
  b.f.imprimirTexto(std::string("<cabecalho>abc"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erro tag '<cabecalho>': Tag de fechamento não encontrada.\n");
  EXPECT_EQ(b.d->juntar(), "quebra(1)|texto(\"\")|texto(\"abc\")|linhas(1)");
}

TEST(Marcacao, AutomaticEnterEndsAnOpenLineOnly) {
  const struct {
    int no;
    bool enter;
    const char* texto;
    std::string registro;
  } casos[] = {
      {1, true, "ab", "quebra(1)|texto(\"ab\")|linhas(1)"},
      {2, true, "ab\n", "quebra(1)|texto(\"ab\\x0A\")"},
      {3, false, "ab", "quebra(1)|texto(\"ab\")"},
      {4, true, "", "quebra(1)|texto(\"\")"},
      // tc begins a new line when the line is open, and leaves the column.
      {5, true, "ab<tc>-</tc>",
       ("quebra(1)|texto(\"ab\")|linhas(1)|quebra(0)|fluxo(\"" + std::string(56, '-') + "\")|quebra(1)|texto(\"\")")},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.f.configuracao.enterAutomatico = c.enter;
    b.f.imprimirTexto(std::string(c.texto));
    EXPECT_EQ(b.d->juntar(), c.registro) << "row " << c.no;
  }
  // No text at all, whatever length comes with it: an empty run.
  Bancada b;
  b.f.configuracao.enterAutomatico = true;
  b.f.imprimirTexto(nullptr, 5);
  EXPECT_EQ(b.d->juntar(), "quebra(1)|texto(\"\")");
}

TEST(Marcacao, ColumnFollowsTheTextInDots) {
  const struct {
    int no;
    int fonte;
    const char* texto;
    int coluna;
  } casos[] = {
      {1, 4, "ab\ncd", 24},  // 12-dot font: the line feed starts again at 0
      {2, 1, "abc", 27},
      {3, 1, "<e>ab</e>c", 2 * 18 + 9},  // double width counts double
      {4, 1, "ab<sl>2</sl>x", 9},
      {5, 1, "ab<code39>A</code39>", 0},
      {6, 1, "ab<l>", 0},
      {7, 1, "abc<tc>-</tc>", 27},  // the tc line leaves the column
      {8, 1, "ab<gui></gui>", 0},
      {9, 1, "a<sp>3</sp>", 36},
      {10, 5, "ab\n", 0},
  };
  for (const auto& c : casos) {
    Bancada b;
    b.f.obterDriver().selecionarFonte(c.fonte);
    b.f.imprimirTexto(std::string(c.texto));
    EXPECT_EQ(b.f.coluna, c.coluna) << "row " << c.no << ": " << c.texto;
  }
}

TEST(Marcacao, TextFileReadsRegularFilesOnly) {
  kvtest::writeFile("texto.txt", std::string("linha 1\n\0linha 2", 16));
  std::string t;
  TKDRX f("CONVERSOR.ini");
  EXPECT_EQ(f.lerArquivoTexto(nullptr, t), -99);
  EXPECT_EQ(f.lerArquivoTexto("ausente.txt", t), -27);
  EXPECT_EQ(f.lerArquivoTexto(".", t), -27) << "a directory";
  ASSERT_EQ(mkfifo("fila", 0600), 0);
  EXPECT_EQ(f.lerArquivoTexto("fila", t), -27) << "a FIFO answers at once, with no writer";
  ASSERT_EQ(f.lerArquivoTexto("texto.txt", t), 1);
  EXPECT_EQ(t, std::string("linha 1\n\0linha 2", 16));
  kvtest::writeFile("vazio.txt", "");
  EXPECT_EQ(f.lerArquivoTexto("vazio.txt", t), 1);
  EXPECT_EQ(t, "");
}

// The image file tag prints the BMP its content names at the file's size, in
// the text's place; one wider than the paper is brought to the paper's width.
TEST(Marcacao, ImageFileTagPrintsTheNamedFile) {
  kvtest::monoFixture(40, 16, [](int x, int y) { return (x + y) % 3 == 0; }).write("logo.bmp");
  kvtest::monoFixture(1024, 8, [](int x, int) { return x % 2 == 0; }).write("largo.bmp");
  const struct {
    int no;
    const char* texto;
    const char* esperado;  // the raster call: mode, width, height, alignment
  } casos[] = {
      {1, "a<ibmp>logo.bmp</ibmp>b", "raster(0,40,16,-1)"},     // 40 x 16 as stored
      {2, "<ibmp>largo.bmp</ibmp>", "raster(0,512,4,-1)"},      // 1024 x 8 halved to the 512-dot line
  };
  for (const auto& c : casos) {
    Bancada b;
    const std::string registro = b.escanear(c.texto);
    EXPECT_NE(registro.find(c.esperado), std::string::npos) << "row " << c.no << ": " << registro;
  }
  Bancada b;
  EXPECT_EQ(b.escanear("a<ibmp>logo.bmp</ibmp>b").find("saida(\"a\")"), 0u) << "the text before it goes first";
}
