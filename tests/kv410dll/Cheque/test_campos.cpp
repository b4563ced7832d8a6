// The cheque's field checks and layout record: the value's digits and
// separators, the date's digit counts and month, layout and field lengths
// in bytes, the layout's coordinates, the left-margin selector and the text
// positions, each refusal with its log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Cheque/ChequeCampos.h"
#include "Cheque/ChequeDesenho.h"
#include "RQ/MasterController.h"

namespace {

// Runs f with logging on and answers what reached standard output.
template <class F>
std::string logDe(F f) {
  // The flag lives in the process-wide singleton, so it is set back to '0' after f; otherwise
  // every later test would log too. Calls can't be nested, because googletest allows one standard
  // output capture at a time.
  MasterController::getInstance()->cfg.LOG = '1';
  ::testing::internal::CaptureStdout();
  f();
  // Fetching the text also ends the capture, so it is done once per call, after f.
  std::string out = ::testing::internal::GetCapturedStdout();
  MasterController::getInstance()->cfg.LOG = '0';
  return out;
}

// As long as a layout must be and made of digits alone, so tests that aren't about the layout get
// past its check.
const std::string k45(45, '1');

// The limit of 14 counts digits, not characters: row 7 has 18 characters but 14 digits and passes,
// while row 13 has 15 digits and fails. A dot has to be followed by groups of three digits, a
// comma by at most two.
TEST(ValidarValor, Tabela) {
  const struct {
    int n;
    const char* valor;
    bool aceito;
  } casos[] = {
      // Digits, separators in place.
      {1, "", true},
      {2, "0,00", true},
      {3, "15", true},
      {4, "1,5", true},
      {5, "1234,56", true},
      {6, "1.234,56", true},
      {7, "123.456.789.012,34", true},
      {8, "12.345.678.901.234", true},
      {9, "1.000", true},
      {10, ",50", true},
      {11, "12345678901234", true},
      // Fifteen digits, with or without separators.
      {12, "123456789012345", false},
      {13, "1.234.567.890.123,45", false},
      // Not a digit or separator.
      {14, "12,5a", false},
      {15, "-5", false},
      {16, "1 000", false},
      // Separators that let the amount read two ways.
      {17, "1,234", false},
      {18, "12.50", false},
      {19, "1.2.3,,4", false},
      {20, "1,2,3", false},
      {21, "1,,5", false},
      {22, ".123", false},
      {23, "1.", false},
      {24, "1234.567", false},
      {25, "1.23", false},
      {26, "1.234.56", false},
      {27, "1,23.4", false},
  };
  for (const auto& c : casos) EXPECT_EQ(c.aceito, Validar_Valor(c.valor)) << "#" << c.n << " " << c.valor;
}

TEST(ValidarValor, MensagensDeRecusa) {
  std::string log = logDe([] { EXPECT_FALSE(Validar_Valor("12,5a")); });
  // The message ends right after the refused character, so the newline in the expected text pins
  // that it is 'a' and nothing more. Accented letters are compared byte for byte, so this text and
  // the library's must share an encoding.
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: Formato do campo valor inválido.Caracter não valido = a\n"))
      << log;
  log = logDe([] { EXPECT_FALSE(Validar_Valor("123456789012345")); });
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: Tamanho do campo valor maior que 14 bytes.")) << log;
  log = logDe([] { EXPECT_FALSE(Validar_Valor("12.50")); });
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: Formato do campo valor inválido.")) << log;
  EXPECT_NE(std::string::npos, log.find("12.50")) << log;
  // An accepted value leaves a line in the log as well, written on the way out.
  log = logDe([] { EXPECT_TRUE(Validar_Valor("1,00")); });
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque:Func Valid value saindo.")) << log;
}

// Slashes are dropped wherever they stand and the remaining digits are split by position: 01022024
// is day 01, month 02, year 2024, and 150624 is 15, 06, 24. A two-digit year is kept as 24, with
// no century added. 1/2/2024 leaves 122024, whose month would read 20.
TEST(ValidarData, Tabela) {
  const struct {
    int n;
    const char* data;
    bool aceita;
    int dia, mes, ano;
  } casos[] = {
      {1, "01/02/2024", true, 1, 2, 2024},
      {2, "01022024", true, 1, 2, 2024},
      {3, "0102/2024", true, 1, 2, 2024},
      {4, "31/12/99", true, 31, 12, 99},
      {5, "150624", true, 15, 6, 24},
      // The day is not checked against its month.
      {6, "31/02/2024", true, 31, 2, 2024},
      {7, "00/01/2024", true, 0, 1, 2024},
      // Digit counts other than 6 and 8.
      {8, "1/2/24", false, 0, 0, 0},
      {9, "1/2/2024", false, 0, 0, 0},
      {10, "123", false, 0, 0, 0},
      {11, "", false, 0, 0, 0},
      {12, "010220241", false, 0, 0, 0},
      {13, "010203040506", false, 0, 0, 0},
      // Months outside 1..12.
      {14, "01/00/2024", false, 0, 0, 0},
      {15, "01/13/2024", false, 0, 0, 0},
      {16, "01/99/24", false, 0, 0, 0},
      // Characters other than digits and '/'.
      {17, "01-02-2024", false, 0, 0, 0},
      {18, "01.02.2024", false, 0, 0, 0},
  };
  for (const auto& c : casos) {
    CHEQUE ch;
    // Zeroed for each row, so a refusal that had written any part of the date would show in the
    // sum below.
    std::memset(&ch, 0, sizeof ch);
    EXPECT_EQ(c.aceita, Validar_Data(c.data, &ch)) << "#" << c.n << " " << c.data;
    if (c.aceita) {
      EXPECT_EQ(c.dia, ch.dia) << "#" << c.n;
      EXPECT_EQ(c.mes, ch.mes) << "#" << c.n;
      EXPECT_EQ(c.ano, ch.ano) << "#" << c.n;
    } else {
      EXPECT_EQ(0, ch.dia + ch.mes + ch.ano) << "#" << c.n << " record untouched";
    }
  }
}

TEST(ValidarData, MensagensDeRecusa) {
  // Left unset on purpose of the checks here: all three dates are refused and only the log is
  // read.
  CHEQUE ch;
  std::string log = logDe([&] { EXPECT_FALSE(Validar_Data("01-02-2024", &ch)); });
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: Formato do campo data inválido.Caracter não valido = -\n"))
      << log;
  log = logDe([&] { EXPECT_FALSE(Validar_Data("1/2/24", &ch)); });
  // The log shows the date without its slashes: 1/2/24 becomes 1224, four digits.
  EXPECT_NE(std::string::npos, log.find("Imprime Cheque: Formato de Data incorreto. = 1224\n")) << log;
  log = logDe([&] { EXPECT_FALSE(Validar_Data("01/13/2024", &ch)); });
  EXPECT_NE(std::string::npos, log.find("01132024")) << log;
}

// Lengths 44 and 46 sit on either side of the accepted 45, and the letter is tried in the last and
// the first position so that both ends of the scan are covered.
TEST(Leiaute, VerificaLeiaute) {
  const struct {
    int n;
    std::string leiaute;
    bool aceito;
    const char* mensagem;
  } casos[] = {
      {1, k45, true, "Imprime Cheque: Fim de verificação leiuate."},
      {2, std::string(44, '1'), false, "Imprime Cheque: Tamanho do campo leiute menor que 45 bytes."},
      {3, "", false, "Imprime Cheque: Tamanho do campo leiute menor que 45 bytes."},
      {4, std::string(46, '1'), false, "Imprime Cheque: Leiaute é maior que 45 bytes."},
      {5, std::string(44, '1') + "a", false, "Imprime Cheque: Contem letra no campo leiute."},
      {6, "a" + std::string(44, '1'), false, "Imprime Cheque: Contem letra no campo leiute."},
  };
  for (const auto& c : casos) {
    // Starts as the opposite of the expected answer, so the row fails unless the call really sets
    // it.
    bool r = !c.aceito;
    const std::string log = logDe([&] { r = Verifica_Leiaute(c.leiaute); });
    EXPECT_EQ(c.aceito, r) << "#" << c.n;
    EXPECT_NE(std::string::npos, log.find(c.mensagem)) << "#" << c.n << "\n" << log;
  }
}

TEST(Leiaute, Coordenadas) {
  LEIAUTE l;
  std::memset(&l, 0, sizeof l);
  // The first 42 characters are fourteen groups of three digits, each stored times ten: 010 gives
  // 100 and 140 gives 1400. Of the last three, 993, just the final '3' is kept, as a character and
  // not a number.
  ProgramarLeiauteCheque("010020030040050060070080090100110120130140" "993", &l);
  for (int k = 0; k < 14; ++k) EXPECT_EQ((k + 1) * 100, l.coordenadas[k]) << "coordinate " << k + 1;
  EXPECT_EQ('3', l.digitosAno);
  EXPECT_EQ(0, l.reservado);
  // The record isn't cleared in between, so this also shows that a second layout replaces the
  // first. 999 is the largest group, hence 9990.
  ProgramarLeiauteCheque(std::string(42, '9') + "004", &l);
  EXPECT_EQ(9990, l.coordenadas[0]);
  EXPECT_EQ(9990, l.coordenadas[13]);
  EXPECT_EQ('4', l.digitosAno);
}

// Row 1 fills each field to its limit and rows 2 to 4 exceed one at a time by a single byte. Row 5
// has 45 characters but 22 + 2 + 22 = 46 bytes, and is refused.
TEST(Tamanhos, CamposEmBytes) {
  const std::string a45(45, 'A'), a27(27, 'C'), a70(70, 'R');
  // "Ç" is two bytes in UTF-8: 44 of them fill 88.
  const struct {
    int n;
    std::string favorecido, cidade, rodape;
    int resultado;
    const char* mensagem;
  } casos[] = {
      {1, a45, a27, a70, 1, nullptr},
      {2, a45 + "A", a27, a70, -27, "Imprime Cheque: Tamanho do campo favorecido maior que 45 bytes."},
      {3, a45, a27 + "C", a70, -27, "Imprime Cheque: Tamanho do campo cidade maior que 27 bytes."},
      {4, a45, a27, a70 + "R", -27, "Imprime Cheque: Tamanho do campo rodape maior que 70 bytes."},
      {5, std::string(22, 'A') + "\xC3\x87" + std::string(22, 'A'), "", "", -27,
       "Imprime Cheque: Tamanho do campo favorecido maior que 45 bytes."},
      {6, "", "", "", 1, nullptr},
  };
  for (const auto& c : casos) {
    int r = 0;
    // Layout and value are valid in every row, so a refusal can come from the text fields alone.
    // Since -27 is the answer for each of them, the log line tells which one it was.
    const std::string log = logDe([&] { r = Check_AllParameters(k45, "1,00", c.favorecido, c.cidade, c.rodape); });
    EXPECT_EQ(c.resultado, r) << "#" << c.n;
    if (c.mensagem) {
      EXPECT_NE(std::string::npos, log.find(c.mensagem)) << "#" << c.n << "\n" << log;
    }
  }
  // The layout is checked before the value.
  EXPECT_EQ(-27, Check_AllParameters("1", "x", "", "", ""));
  EXPECT_EQ(-27, Check_AllParameters(k45, "12.50", "", "", ""));
  // An empty text holds no character to refuse, so it passes as a number; an empty layout is
  // stopped by its length instead.
  EXPECT_TRUE(Is_Number(""));
  EXPECT_FALSE(Is_Number("12 3"));
  EXPECT_TRUE(Verifica_Tamanho("", 0));
}

// The selector is the layout's fourteenth coordinate, already times ten: the characters 180 arrive
// as 1800 and choose margin 448.
TEST(Margem, SeletorDoLeiaute) {
  const struct {
    int c14, margem;
  } casos[] = {{0, 4048}, {10, 29248}, {1390, 29248}, {1400, 29248}, {1800, 448},
               {1810, 0}, {1950, 0},   {1960, 0},     {9990, 0}};
  for (const auto& c : casos) EXPECT_EQ(c.margem, LeftMarginDoLeiaute(c.c14)) << c.c14;
}

TEST(Margem, ColunaELinhaIniciais) {
  // x below 170 starts where 170 does; rows by the 695/10 and 2202 steps.
  EXPECT_EQ((29248 + 12240 + 6485) / 254, ColunaInicial(0, 29248));
  EXPECT_EQ(ColunaInicial(170, 29248), ColunaInicial(100, 29248));
  EXPECT_EQ((29248 + 500 * 72 + 6485) / 254, ColunaInicial(500, 29248));
  EXPECT_EQ((4048 + 1000 * 72 + 6485) / 254, ColunaInicial(1000, 4048));
  // A larger y gives a smaller row number: y 100 gives 6950 - 2202 = 4748, or 18 whole rows, hence
  // row 198, while y 810 below gives row 4.
  EXPECT_EQ(216 - (100 * 695 / 10 - 2202) / 254, LinhaInicial(100));
  EXPECT_EQ(224, LinhaInicial(0));  // (0 - 2202) / 254 truncates toward zero: -8
  EXPECT_EQ(216 - (810 * 695 / 10 - 2202) / 254, LinhaInicial(810));
}

}  // namespace
