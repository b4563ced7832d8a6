// KV410_iImprimeCheque on the fake printer identifying as the HRD model: the
// paper queries, the slip's fixed bytes, every field decoded back from the
// ESC * lines at the column and row its layout gives and read cell by cell
// against the glyph table; the refusals that send nothing but the queries;
// the year's digits; the slip output's own shape and failure.
#include <cstring>
#include <string>

#include "Cheque/ChequeDesenho.h"
#include "ChequeRig.h"
#include "KV410DLL.h"
#include "Latin1.h"
#include "RQ/MasterController.h"

using namespace kvtest;

namespace {

// Where a text printed at layout (x, y) starts, by the drawing's formulas.
int coluna(int margem, int x) { return (margem + std::max(x * 72, 12240) + 6485) / 254; }
int linha(int y) { return 216 - (y * 695 / 10 - 2202) / 254; }

// A layout that puts every field on the slip: value (800, 780), words line 1
// (170, 700) and line 2 (170, 620), payee (300, 540), city and day ending at
// 600 and the month at 670 on row 460, year at 1000, footer (170, 300),
// margin selector 1800 (LeftMargin 448), characters 43-44 unread, year digits
// from the last character.
std::string leiaute(char digitosAno = '4', const char* palavras1 = "017070") {
  return std::string("080078") + palavras1 + "017062" + "030054" + "060046" + "100" + "017030" + "180" + "99" +
         digitosAno;
}
const int kMargem = 448;

struct Campos {
  std::string layout = leiaute();
  std::string valor = "1.234.567,89";
  std::string favorecido = "100% %n%s JOS\xC9";
  std::string cidade = "SAO PAULO";
  std::string data = "15/06/2024";
  std::string rodape = "PAGAVEL EM QUALQUER BANCO";
};

class Cheque : public SlipRig {
 protected:
  int imprimir(Campos c) {
    return KV410_iImprimeCheque(&c.layout[0], &c.valor[0], &c.favorecido[0], &c.cidade[0], &c.data[0],
                                &c.rodape[0]);
  }
  // The slip of the last print, after its paper queries.
  Slip slip(size_t* consultas = nullptr) {
    const Bytes b = recebidoAteOEpilogo();
    size_t fim = 0;
    const size_t n = consultasDePapel(b, &fim);
    if (consultas) *consultas = n;
    return decodificarSlip(b, fim);
  }
};

TEST_F(Cheque, CadaCampoNaPosicaoDoLeiaute) {
  documentoApos(2);
  ASSERT_EQ(1, imprimir(Campos()));
  size_t consultas = 0;
  Slip s = slip(&consultas);
  ASSERT_TRUE(s.valido) << s.erro;
  EXPECT_EQ(3u * kPassesPorConsulta, consultas) << "the document showed at the third query";
  gravarPbm(s, "cheque.pbm");

  const std::string extenso = latin1(
      "UM MILHÃO E DUZENTOS E TRINTA E QUATRO MIL E QUINHENTOS E SESSENTA E SETE REAIS E OITENTA E NOVE CENTAVOS");
  const std::string linha1 = extenso.substr(0, 62);
  const std::string linha2 = extenso.substr(extenso.find_first_not_of(' ', 62));
  const std::string cidadeDia = "SAO PAULO, 15";
  // City and day end at x 600: the margin is lowered by 1524 per character, less 254.
  const int xCidade = coluna(kMargem - (1524 * static_cast<int>(cidadeDia.size()) - 254), 600);
  const struct {
    const char* nome;
    std::string texto;
    int x, y;
  } campos[] = {
      {"value", "1.234.567,89", coluna(kMargem, 800), linha(780)},
      {"words, line 1", linha1, coluna(kMargem, 170), linha(700)},
      {"words, line 2", linha2, coluna(kMargem, 170), linha(620)},
      {"payee", "100% %n%s JOS\xC9", coluna(kMargem, 300), linha(540)},
      {"city and day", cidadeDia, xCidade, linha(460)},
      {"month", "JUNHO", coluna(kMargem, 670), linha(460)},
      {"year", "2024", coluna(kMargem, 1000), linha(460)},
      {"footer", "PAGAVEL EM QUALQUER BANCO", coluna(kMargem, 170), linha(300)},
  };
  for (const auto& c : campos) {
    EXPECT_EQ(c.texto, lerCelulas(s, c.x, c.y, c.texto.size())) << c.nome << " at " << c.x << "," << c.y;
    // Nothing in the cell before the field: it starts where the layout says.
    EXPECT_EQ(" ", lerCelulas(s, c.x - 6, c.y, 1)) << c.nome;
  }
  for (const auto& c : campos) apagarCelulas(s, c.x, c.y, c.texto.size());
  EXPECT_EQ(0u, tinta(s)) << "ink outside the fields";
  // No pause beyond the queries' own, the block writes' and the zero pause per line.
  for (unsigned long ms : pausas.ms) EXPECT_TRUE(ms == 0 || ms == 50) << ms;
  EXPECT_EQ("0\n", statusFile()) << "a cheque doesn't confirm a print";
}

TEST_F(Cheque, ExtensoDe62BytesFicaNumaLinha) {
  const struct {
    const char* valor;
    const char* linha1;
    const char* linha2;
  } casos[] = {
      {"244,53", "DUZENTOS E QUARENTA E QUATRO REAIS E CINQUENTA E TRÊS CENTAVOS", ""},
      {"264,55", "DUZENTOS E SESSENTA E QUATRO REAIS E CINQUENTA E CINCO CENTAVO", "S"},
  };
  documentoApos(0);
  for (const auto& c : casos) {
    printer.clear();
    Campos campos;
    campos.valor = c.valor;
    ASSERT_EQ(1, imprimir(campos)) << c.valor;
    Slip s = slip();
    ASSERT_TRUE(s.valido) << s.erro;
    const std::string l1 = latin1(c.linha1), l2 = c.linha2;
    EXPECT_EQ(l1, lerCelulas(s, coluna(kMargem, 170), linha(700), l1.size())) << c.valor;
    EXPECT_EQ(l2 + std::string(3, ' '), lerCelulas(s, coluna(kMargem, 170), linha(620), l2.size() + 3)) << c.valor;
  }
}

// Line 2 of the words is checked only when the amount needs it.
TEST_F(Cheque, SegundaLinhaSoQuandoExiste) {
  documentoApos(0);
  Campos curto;
  curto.valor = "15,00";
  curto.layout = std::string("080078017070") + "100062" + leiaute().substr(18);
  EXPECT_EQ(1, imprimir(curto)) << "QUINZE REAIS needs no second line";
  recebidoAteOEpilogo();
  Campos longo = curto;
  longo.valor = "1.234.567,89";
  printer.clear();
  EXPECT_EQ(-27, imprimir(longo)) << "its second line would run past column 512";
  const Bytes consultas = repeat(hex("10 04 05"), kPassesPorConsulta);
  EXPECT_BYTES(consultas, recebido(consultas.size()));
}

TEST_F(Cheque, DigitosDoAno) {
  const struct {
    char digitos;
    const char* data;
    const char* ano;
  } casos[] = {
      {'4', "15/06/2024", "2024"}, {'3', "15/06/2024", "024"}, {'2', "15/06/2024", "24"},
      {'1', "15/06/2024", "4"},    {'7', "15/06/2024", "24"},  {'0', "15/06/2024", "24"},
      // A six-digit date's year has two digits: printed whole when more are asked.
      {'4', "15/06/24", "24"},     {'2', "150624", "24"},      {'1', "15/06/24", "4"},
  };
  documentoApos(0);
  for (const auto& c : casos) {
    printer.clear();
    Campos campos;
    campos.layout = leiaute(c.digitos);
    campos.data = c.data;
    ASSERT_EQ(1, imprimir(campos)) << c.digitos << " " << c.data;
    Slip s = slip();
    ASSERT_TRUE(s.valido) << s.erro;
    const std::string ano = c.ano;
    const int x = coluna(kMargem, 1000), y = linha(460);
    EXPECT_EQ(" " + ano + " ", lerCelulas(s, x - 6, y, ano.size() + 2)) << c.digitos << " " << c.data;
  }
}

// Refused fields: nothing at all when the fields fail, only the paper queries
// when the date or the amount in words fails after them.
TEST_F(Cheque, RecusasNaoEnviamNada) {
  struct Caso {
    int n;
    const char* porque;
    Campos campos;
    size_t consultas;
  };
  std::vector<Caso> casos;
  auto caso = [&](int n, const char* porque, size_t consultas, auto muda) {
    Caso c{n, porque, Campos(), consultas};
    muda(c.campos);
    casos.push_back(c);
  };
  caso(1, "layout of 44 digits", 0, [](Campos& c) { c.layout.pop_back(); });
  caso(2, "layout with a letter", 0, [](Campos& c) { c.layout[3] = 'x'; });
  caso(3, "value with two commas", 0, [](Campos& c) { c.valor = "1.2.3,,4"; });
  caso(4, "value with three decimals", 0, [](Campos& c) { c.valor = "1,234"; });
  caso(5, "value with a two-digit group", 0, [](Campos& c) { c.valor = "12.50"; });
  caso(6, "value of 15 digits", 0, [](Campos& c) { c.valor = "123456789012345"; });
  caso(7, "payee of 46 bytes", 0, [](Campos& c) { c.favorecido = std::string(46, 'F'); });
  caso(8, "city of 28 bytes", 0, [](Campos& c) { c.cidade = std::string(28, 'C'); });
  caso(9, "footer of 71 bytes", 0, [](Campos& c) { c.rodape = std::string(71, 'R'); });
  caso(10, "date of 4 digits", 1, [](Campos& c) { c.data = "1/2/24"; });
  caso(11, "date of 7 digits", 1, [](Campos& c) { c.data = "1/2/2024"; });
  caso(12, "month 13", 1, [](Campos& c) { c.data = "01/13/2024"; });
  caso(13, "date with '-'", 1, [](Campos& c) { c.data = "01-02-2024"; });
  // Words line 1 from x 1000: its 62 cells would run past column 512.
  caso(14, "words past the slip's edge", 1, [](Campos& c) { c.layout = leiaute('4', "100070"); });
  // Words line 1 at y 0: row 224, below the bitmap.
  caso(15, "words below the slip", 1, [](Campos& c) { c.layout = leiaute('4', "017000"); });
  documentoApos(0);
  for (const Caso& c : casos) {
    printer.clear();
    EXPECT_EQ(-27, imprimir(c.campos)) << "#" << c.n << " " << c.porque;
    const Bytes esperado = repeat(hex("10 04 05"), c.consultas * kPassesPorConsulta);
    EXPECT_BYTES(esperado, recebido(esperado.size())) << "#" << c.n << " " << c.porque;
  }
}

TEST_F(Cheque, SemDocumentoQuarentaConsultas) {
  documentoApos(-1);
  MasterController::getInstance()->cfg.LOG = '1';
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(-99, imprimir(Campos()));
  const std::string log = ::testing::internal::GetCapturedStdout();
  MasterController::getInstance()->cfg.LOG = '0';
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: TIMEOUT - Papel de cheque não inserido.")) << log;
  const Bytes quarenta = repeat(hex("10 04 05"), 40 * kPassesPorConsulta);
  EXPECT_BYTES(quarenta, recebido(quarenta.size()));
  // The document shows at the 40th query: still in time.
  printer.clear();
  documentoApos(39);
  EXPECT_EQ(1, imprimir(Campos()));
  size_t consultas = 0;
  Slip s = slip(&consultas);
  EXPECT_TRUE(s.valido) << s.erro;
  EXPECT_EQ(40u * kPassesPorConsulta, consultas);
}

// Closes the line at the n-th zero pause, the one after each emitted line.
void fecharNaPausa(int n) {
  static int pausas;
  pausas = 0;
  const int alvo = n;
  Seams::setSleep([alvo](unsigned long ms) {
    if (ms == 0 && ++pausas == alvo) PrinterController::getInstance()->disconnect();
  });
}

TEST_F(Cheque, LinhaNaoEnviadaNaoEImpressa) {
  documentoApos(0);
  fecharNaPausa(1);
  EXPECT_EQ(0, imprimir(Campos()));
  const Bytes b = recebido(kPassesPorConsulta * 3 + prologoDoCheque().size());
  size_t fim = 0;
  consultasDePapel(b, &fim);
  // The prologue, then nothing: no line, no eject, no reset.
  Slip s = decodificarSlip(b, fim);
  EXPECT_FALSE(s.valido);
  EXPECT_EQ("no slip epilogue", s.erro);
  EXPECT_EQ(0, s.linhas);
  EXPECT_EQ(0, s.avancos);
  const Bytes fimEsperado = hex("0C");
  EXPECT_EQ(b.end(), std::search(b.begin() + static_cast<long>(fim), b.end(), fimEsperado.begin(), fimEsperado.end()));
}

// The slip output alone, on a bitmap whose ink starts at column 100: columns
// 511 down to 100 in 52 lines of eight (the last holding 103..100), 51 feeds.
TEST_F(Cheque, TintaDesdeAColuna100) {
  unsigned char bitmap[BANDAS_CHEQUE * COLUNAS_CHEQUE] = {0};
  for (int x = 100; x < 512; ++x) bitmap[x] |= 0x80;  // row 0 of every column
  bitmap[27 * 512 + 300] |= 0x01;                     // row 223 of column 300
  bitmap[28 * 512 + 200] |= 0xFF;                     // band 28 is never printed
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  Imagem = bitmap;
  const int r = ImprimirImagem();
  Imagem = nullptr;
  PrinterController::getInstance()->disconnect();
  EXPECT_GT(r, 0);
  const Bytes b = recebidoAteOEpilogo();
  Slip s = decodificarSlip(b, 0);
  ASSERT_TRUE(s.valido) << s.erro;
  EXPECT_EQ(52, s.linhas);
  EXPECT_EQ(51, s.avancos);
  ASSERT_EQ(52u, s.cabecalhos.size());
  // Line lengths: up to row 223 where column 300 is (its group, 296..303, is the 27th), else row 0 only.
  for (size_t k = 0; k < s.cabecalhos.size(); ++k)
    EXPECT_BYTES(k == 26 ? hex("1B 2A 00 E0 00") : hex("1B 2A 00 01 00"), s.cabecalhos[k]) << "line " << k;
  // The last line's byte: columns 103..100 are bits 7..4.
  const Bytes ultima = hex("1B 2A 00 01 00 F0");
  EXPECT_NE(b.end(), std::search(b.begin(), b.end(), ultima.begin(), ultima.end()));
  for (int x = 0; x < 512; ++x) EXPECT_EQ(x >= 100, s.at(x, 0)) << x;
  EXPECT_TRUE(s.at(300, 223));
  EXPECT_FALSE(s.at(200, 223));
  EXPECT_EQ(412u + 1u, tinta(s));

  // The same bitmap with the line closed after the last ESC * line: the eject
  // and the reset are not sent, and the output says so.
  printer.clear();
  fecharNaPausa(52);
  ASSERT_EQ(1, PrinterController::getInstance()->connect());
  Imagem = bitmap;
  EXPECT_EQ(0, ImprimirImagem());
  Imagem = nullptr;
  const Bytes b2 = recebido(b.size() - epilogoDoCheque().size());
  Slip sem = decodificarSlip(b2, 0);
  EXPECT_FALSE(sem.valido);
  EXPECT_EQ("no slip epilogue", sem.erro);
  EXPECT_EQ(52, sem.linhas);
  EXPECT_EQ(51, sem.avancos);
}

}  // namespace
