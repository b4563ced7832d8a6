// The engine's barcodes: every symbology decoded by zxing-cpp from the bands
// the printer receives, module rows against libzint's where the symbology
// follows its standard (and against libzint's elements with the engine's own
// wide widths for ITF and Codabar), refusals, the squeeze, placements, the
// human-readable line, and the CF-e access key at two paper widths.
#include <gtest/gtest.h>
#ifdef KV_HAVE_ZINT
#include <zint.h>
#else
// Debian has no 32-bit libzint beside the 64-bit one: the 32-bit build
// compares nothing against it.
#define BARCODE_C25INTER 3
#define BARCODE_EXCODE39 9
#define BARCODE_EANX 13
#define BARCODE_CODABAR 18
#define BARCODE_CODE128 20
#define BARCODE_CODE93 25
#define BARCODE_UPCA 34
#define BARCODE_UPCE 37
#endif

#include <fstream>
#include <regex>
#include <sstream>

#include "Bandas.h"
#include "printer/RasterizadorCodigoBarras.h"
#include "support/Pil.h"
#include "support/SharedData.h"
#include "support/Symbols.h"
#include "support/EngineTestAccess.h"

using kvtest::Bytes;
using kvtest::hex;
using kvtest::Motor;
using kvtest::Saida;
using Acesso = Tarvik::Printer::EngineTestAccess;
using Tarvik::Printer::Engine;
using Tarvik::Printer::PrintSettings;
using Tarvik::Printer::RasterizadorCodigoBarras;
using ZXing::BarcodeFormat;

namespace {

// GS k m n d...: the barcode command with its data.
Bytes gsK(int tipo, const std::string& dados) {
  Bytes b(4 + dados.size());
  b[0] = 0x1D;
  b[1] = 0x6B;
  b[2] = static_cast<uint8_t>(65 + tipo);
  b[3] = static_cast<uint8_t>(dados.size());
  std::copy(dados.begin(), dados.end(), b.begin() + 4);
  return b;
}

kvtest::Raster rasterDe(const Saida& s) {
  kvtest::Raster r;
  r.width = static_cast<int>(s.largura);
  r.height = static_cast<int>(s.linhas());
  r.rows = s.imagem;
  return r;
}

// The modules the engine's encoder makes for the data.
std::vector<uint8_t> modulosDe(int tipo, const std::string& dados, bool* aceito = nullptr) {
  Motor m;
  RasterizadorCodigoBarras r(m.e(), tipo, dados.data(), static_cast<int>(dados.size()));
  const bool ok = r.codificar();
  if (aceito) *aceito = ok;
  return r.modulos();
}

// libzint's first row of modules for the data ("" refused).
std::vector<uint8_t> modulosZint(int simbologia, const std::string& dados) {
#ifndef KV_HAVE_ZINT
  (void)simbologia;
  (void)dados;
  return {};
#else
  zint_symbol* s = ZBarcode_Create();
  s->symbology = simbologia;
  std::vector<uint8_t> r;
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(dados.data()), static_cast<int>(dados.size())) < 5)
    for (int x = 0; x < s->width; ++x) r.push_back((s->encoded_data[0][x / 8] >> (x % 8)) & 1);
  ZBarcode_Delete(s);
  return r;
#endif
}

#ifdef KV_HAVE_ZINT
#define KV_ZINT_OR_SKIP()
#else
#define KV_ZINT_OR_SKIP() GTEST_SKIP() << "libzint is not installed for this architecture (no 32-bit package beside the 64-bit one)"
#endif

// The row without the spaces after its last bar (a trailing gap is quiet zone).
std::vector<uint8_t> aparado(std::vector<uint8_t> m) {
  while (!m.empty() && !m.back()) m.pop_back();
  return m;
}

// The bar and space widths of a module row, a bar first, up to the last bar.
std::vector<unsigned> elementos(const std::vector<uint8_t>& modulos) {
  const std::vector<uint8_t> m = aparado(modulos);
  std::vector<unsigned> r;
  for (size_t i = 0; i < m.size(); ++i) {
    if (i == 0 || m[i] != m[i - 1])
      r.push_back(1);
    else
      ++r.back();
  }
  return r;
}

std::string texto(const std::vector<uint8_t>& m) {
  std::string s;
  for (uint8_t b : m) s += b ? '1' : '0';
  return s;
}

// Columns with ink in rows [y0, y1).
std::pair<int, int> extensao(const Saida& s, unsigned y0, unsigned y1) {
  int primeira = -1, ultima = -1;
  for (unsigned y = y0; y < y1 && y < s.linhas(); ++y)
    for (unsigned x = 0; x < s.largura; ++x)
      if (s.ponto(x, y)) {
        if (primeira < 0 || static_cast<int>(x) < primeira) primeira = static_cast<int>(x);
        ultima = std::max(ultima, static_cast<int>(x));
      }
  return {primeira, ultima};
}

std::string codigo128(std::initializer_list<int> valores) {
  std::string s;
  for (int v : valores) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(CodigoBarras, EverySymbologyDecodesFromTheBands) {
  const struct {
    int no;
    int tipo;
    std::string dados;
    BarcodeFormat formato;
    std::string lido;
    const char* porque;
  } casos[] = {
      {1, 0, "03600029145", BarcodeFormat::UPCA, "036000291452", "UPC-A of 11 digits: check digit 2 appended"},
      {2, 0, "036000291452", BarcodeFormat::UPCA, "036000291452", "UPC-A of 12 digits"},
      {3, 1, "0123456", BarcodeFormat::UPCE, "01234565", "UPC-E: check digit of the UPC-A expansion 01234500006"},
      {4, 1, "1123456", BarcodeFormat::UPCE, "11234562", "UPC-E with number system 1: parities inverted"},
      {5, 2, "789100000001", BarcodeFormat::EAN13, "7891000000014", "EAN-13 of 12 digits: check digit 4"},
      {6, 2, "4006381333931", BarcodeFormat::EAN13, "4006381333931", "EAN-13 of 13 digits"},
      {7, 3, "9638507", BarcodeFormat::EAN8, "96385074", "EAN-8 of 7 digits: check digit 4"},
      {8, 4, "CUPOM-12 $/+%", BarcodeFormat::Code39, "CUPOM-12 $/+%", "Code 39: $ / + % as their Full ASCII pairs"},
      {16, 4, "a", BarcodeFormat::Code39, "a", "Code 39 of a: +A between the stars"},
      {9, 5, "1234567890", BarcodeFormat::ITF, "1234567890", "ITF of 10 digits"},
      {10, 5, "12345", BarcodeFormat::ITF, "123455", "ITF of 5 digits: a sixth, the digit sum mod 10"},
      {11, 6, "A40156B", BarcodeFormat::Codabar, "A40156B", "Codabar with start A and stop B"},
      {12, 6, "31-7$:/.+", BarcodeFormat::Codabar, "A31-7$:/.+B", "Codabar without start and stop: A and B"},
      {13, 7, "Code 93 a\x01", BarcodeFormat::Code93, "Code 93 a\x01", "Code 93 Full ASCII"},
      {14, 8, codigo128({104, 'H' - 32, 'i' - 32, 99, 12, 34}), BarcodeFormat::Code128, "Hi1234", "Code 128 B, then C"},
      {15, 8, codigo128({103, 'A' - 32, 98, 'b' - 32, 10}), BarcodeFormat::Code128, "Ab*", "Code 128 A with a SHIFT to B"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    Motor m;
    m.enviar(gsK(c.tipo, c.dados));
    const Saida s = m.saida();
    ASSERT_GT(s.linhas(), 80u) << "bars of the default 80 lines and an HRI line";
    const auto lido = kvtest::decode(rasterDe(s), c.formato);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, c.lido);
    // The same symbol saved by the engine as a BMP, read by PIL.
    if (kvtest::pilPython().empty()) continue;
    ASSERT_TRUE(m.e().salvarComoImagem("simbolo.bmp"));
    m.enviar(gsK(c.tipo, c.dados));
    m.e().finalizarGravacaoImagem();
    const auto pil = kvtest::readWithPil("simbolo.bmp");
    ASSERT_TRUE(pil.has_value());
    kvtest::Raster salvo;
    salvo.width = pil->width;
    salvo.height = pil->height;
    salvo.rows.assign(static_cast<size_t>(pil->height) * ((pil->width + 7) / 8), 0);
    for (int y = 0; y < pil->height; ++y)
      for (int x = 0; x < pil->width; ++x)
        if (pil->rgb[3 * (static_cast<size_t>(y) * pil->width + x)] == 0)
          salvo.rows[static_cast<size_t>(y) * ((pil->width + 7) / 8) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    EXPECT_EQ(salvo.rows, s.imagem) << "the file holds the dots the printer got";
    EXPECT_EQ(kvtest::decode(salvo, c.formato), c.lido);
  }
}

TEST(CodigoBarras, ModuleRowsAreThoseOfTheStandards) {
  KV_ZINT_OR_SKIP();
  // Every Full ASCII pair kind of Code 93: shifts ($) (%) (/) (+) and the
  // characters it holds itself.
  const char kBruto[] = "Tudo: !\"#&'()*,:;<=>?@[\\]^_`{|}~\x00\x1F\x7F$%+-./";
  const std::string kTudo93(kBruto, sizeof kBruto - 1);
  const struct {
    int no;
    int tipo;
    std::string dados;
    int zint;
    std::string dadosZint;
  } casos[] = {
      {1, 0, "03600029145", BARCODE_UPCA, "03600029145"},
      {2, 1, "0123456", BARCODE_UPCE, "0123456"},
      {3, 1, "1654321", BARCODE_UPCE, "1654321"},
      {4, 1, "0123453", BARCODE_UPCE, "0123453"},
      {5, 1, "0123454", BARCODE_UPCE, "0123454"},
      {6, 1, "0123450", BARCODE_UPCE, "0123450"},
      {7, 2, "789100000001", BARCODE_EANX, "789100000001"},
      {8, 2, "590123412345", BARCODE_EANX, "590123412345"},
      {9, 3, "9638507", BARCODE_EANX, "9638507"},
      {10, 4, "Abc-123 $%/+.*~\x7F", BARCODE_EXCODE39, "Abc-123 $%/+.*~\x7F"},
      {11, 7, kTudo93, BARCODE_CODE93, kTudo93},
      {12, 8, codigo128({104, 'H' - 32, 'i' - 32}), BARCODE_CODE128, "Hi"},
      {13, 8, codigo128({105, 12, 34, 56}), BARCODE_CODE128, "123456"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no));
    const auto z = modulosZint(c.zint, c.dadosZint);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(texto(aparado(modulosDe(c.tipo, c.dados))), texto(aparado(z)));
  }
}

// ITF and Codabar draw wide elements their own way (ITF 2 modules; Codabar
// 3 for digits, '-' and '$', 2 for the rest): libzint's element sequence
// with those widths, gaps of one module.
TEST(CodigoBarras, ItfAndCodabarWithTheirOwnWideWidths) {
  KV_ZINT_OR_SKIP();
  {
    const auto z = elementos(modulosZint(BARCODE_C25INTER, "1236"));
    std::vector<unsigned> esperado;
    for (unsigned w : z) esperado.push_back(w > 1 ? 2 : 1);
    EXPECT_EQ(elementos(modulosDe(5, "123")), esperado);
  }
  {
    const std::string dados = "A1-$2:/.+B";
    const auto z = elementos(modulosZint(BARCODE_CODABAR, dados));
    // Per character 7 elements, then a one-module gap (libzint's narrow space).
    std::vector<unsigned> esperado;
    for (size_t i = 0; i < z.size(); ++i) {
      const size_t caractere = i / 8, dentro = i % 8;
      if (dentro == 7) {
        esperado.push_back(1);
        continue;
      }
      const char c = dados[caractere];
      const unsigned largo = (c >= '0' && c <= '9') || c == '-' || c == '$' ? 3 : 2;
      esperado.push_back(z[i] > 1 ? largo : 1);
    }
    EXPECT_EQ(elementos(modulosDe(6, dados)), esperado);
  }
}

TEST(CodigoBarras, RefusedDataPrintsNothingAndKeepsTheSettings) {
  const struct {
    int no;
    int tipo;
    std::string dados;
    const char* porque;
  } casos[] = {
      {1, 0, "0360002914", "UPC-A of 10 digits (rounds to 10, not 12)"},
      {2, 0, "0360002914523", "UPC-A of 13 digits"},
      {3, 2, "78910000000A", "EAN-13 with a letter"},
      {4, 3, "963850", "EAN-8 of 6 digits"},
      {5, 1, "2123456", "UPC-E with number system 2"},
      {6, 1, "123456", "UPC-E of 6 digits"},
      {7, 4, std::string(199, 'A'), "Code 39 of 199 characters"},
      {8, 4, "caf\xE9", "Code 39 with a byte above 127"},
      {9, 5, "12a4", "ITF with a letter"},
      {10, 6, "Z123", "Codabar starting with a letter that is no start character"},
      {11, 6, "A12B34B", "Codabar with a stop character inside"},
      {12, 6, "A12#B", "Codabar with '#'"},
      {13, 7, "ok\x80", "Code 93 with a byte above 127"},
      {14, 8, codigo128({65, 66}), "Code 128 without a start value"},
      {15, 8, codigo128({104, 33, 106}), "Code 128 value 106"},
      {16, 8, codigo128({104, 33, 103, 34}), "Code 128 with a start value inside"},
      {17, 8, codigo128({105}) + std::string(800, '\x0C'), "Code 128 past 8192 modules: refused, not cut"},
      {18, 5, std::string(50, '7'), "ITF 716 dots wide at module width 2: 70 % of the paper, too wide to squeeze"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    Motor m;
    m.enviar("1B 61 01 1D 48 03");  // centred, HRI above and below
    const PrintSettings antes = m.e();
    m.enviar(gsK(c.tipo, c.dados));
    const Saida s = m.saida();
    EXPECT_EQ(s.linhas(), 0u);
    const PrintSettings& depois = m.e();
    EXPECT_EQ(depois.margemEsquerda, antes.margemEsquerda);
    EXPECT_EQ(depois.modoTexto, antes.modoTexto);
    EXPECT_EQ(depois.espacamentoLinhas, antes.espacamentoLinhas);
    EXPECT_EQ(depois.alinhamento, antes.alinhamento);
    EXPECT_EQ(Acesso::posEscrita(m.e()), 0u);
  }
  // Nothing for a type past 8 or no data.
  Motor m;
  m.e().imprimirCodigoBarras(9, "123", 3);
  m.e().imprimirCodigoBarras(2, "789100000001", 0);
  m.e().imprimirCodigoBarrasSimples(2, nullptr);
  EXPECT_EQ(m.saida().linhas(), 0u);
}

// 620 dots at module width 2 on 512 (83 %): resampled to 512 modules of one
// dot, and it still decodes.
TEST(CodigoBarras, SlightlyTooWideIsSqueezedToThePaper) {
  Motor m;
  // Start B and 25 values: 27 x 11 + 13 = 310 modules.
  const std::string texto25 = "CUPOM FISCAL ELETRONICO 1";
  std::string valores(1, static_cast<char>(104));
  for (char c : texto25) valores += static_cast<char>(c - 32);
  m.enviar(gsK(8, valores));
  const Saida s = m.saida();
  EXPECT_EQ(extensao(s, 0, 80), std::make_pair(0, 511));
  const auto lido = kvtest::decode(rasterDe(s), BarcodeFormat::Code128);
  ASSERT_TRUE(lido.has_value());
  EXPECT_EQ(*lido, texto25);
}

// The CF-e access key, Code 128 set C of 22 pairs: 277 modules, 554 dots at
// module width 2, squeezed on 512 dots; on 384 dots the receipts print it as
// two symbols of 11 pairs.
TEST(CodigoBarras, CfeAccessKeyAtBothPaperWidths) {
  std::vector<std::string> chaves = {"35150861099008000141599000026310003024847397"};
  const std::string amostra = kvtest::sharedDataPath("fiscal-samples/cfe-venda.xml");
  if (!amostra.empty()) {
    std::ifstream f(amostra);
    std::stringstream t;
    t << f.rdbuf();
    std::smatch m;
    const std::string xml = t.str();
    ASSERT_TRUE(std::regex_search(xml, m, std::regex("Id=\"CFe([0-9]{44})\"")));
    chaves.push_back(m[1]);
  } else {
    std::cout << "shared data file fiscal-samples/cfe-venda.xml not present; the test's own key only\n";
  }
  auto setC = [](const std::string& digitos) {
    std::string v(1, static_cast<char>(105));
    for (size_t i = 0; i + 1 < digitos.size(); i += 2) v += static_cast<char>((digitos[i] - '0') * 10 + digitos[i + 1] - '0');
    return v;
  };
  for (const std::string& chave : chaves) {
    SCOPED_TRACE(chave);
    {
      Motor m;
      m.enviar(gsK(8, setC(chave)));
      const Saida s = m.saida();
      EXPECT_EQ(extensao(s, 0, 80), std::make_pair(0, 511)) << "squeezed to the paper";
      const auto lido = kvtest::decode(rasterDe(s), BarcodeFormat::Code128);
      ASSERT_TRUE(lido.has_value());
      EXPECT_EQ(*lido, chave);
    }
    {
      Motor m;
      ASSERT_EQ(m.e().definirLarguraPapel(384), 1u);
      m.enviar(gsK(8, setC(chave.substr(0, 22))));
      const Saida a = m.saida();
      m.g().bytes.clear();
      m.enviar(gsK(8, setC(chave.substr(22))));
      const Saida b = m.saida();
      ASSERT_EQ(a.largura, 384u);
      EXPECT_EQ(extensao(a, 0, 80), std::make_pair(36, 347)) << "156 modules of 2 dots, centred";
      const auto primeiro = kvtest::decode(rasterDe(a), BarcodeFormat::Code128);
      const auto segundo = kvtest::decode(rasterDe(b), BarcodeFormat::Code128);
      ASSERT_TRUE(primeiro.has_value());
      ASSERT_TRUE(segundo.has_value());
      EXPECT_EQ(*primeiro + *segundo, chave);
    }
  }
}

// Where the bars go, by the option (GS L 40, GS W 400: the area is 40-440;
// ESC $ 100: the column), for a Code 128 of 202 dots without room and a
// UPC-A at module width 2 whose outside digits need room (font 1, 9 dots
// wide: 9 + (14 - 9) / 2 = 11 left, 12 right).
TEST(CodigoBarras, PlacementsByTheOption) {
  const std::string c128 = codigo128({104, 1, 2, 3, 4, 5, 6});  // 8 x 11 + 13 = 101 modules, 202 dots
  const struct {
    int no;
    int opcao;
    int tipo;
    std::string dados;
    int x;
    const char* formula;
  } casos[] = {
      {1, 0, 8, c128, 40, "0: the margin"},
      {2, 1, 8, c128, 40 + (440 - 40 - 202) / 2, "1: centred in the area"},
      {3, 2, 8, c128, 440 - 202, "2: flush with the area's right edge"},
      {4, 3, 8, c128, 0, "3: the paper's left edge"},
      {5, 4, 8, c128, (512 - 202) / 2, "4: centred on the paper"},
      {6, 5, 8, c128, 512 - 202, "5: flush with the paper's right edge"},
      {7, 6, 8, c128, 100, "6: the current column"},
      {8, 7, 8, c128, 40 + (440 - 40 - 202) / 2, "7: no such placement, as 1"},
      {9, 0, 0, "03600029145", 40 + 11, "0: margin + left room"},
      {10, 3, 0, "03600029145", 11, "3: left room"},
      {11, 5, 0, "03600029145", 512 - 190 - 12, "5: paper edge less the right room"},
      {12, 6, 0, "03600029145", 100 + 11, "6: column + left room"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + " " + c.formula);
    Motor m;
    m.enviar("1D 4C 28 00 1D 57 90 01 1B 24 64 00");
    m.e().definirOpcaoCodigoBarras(static_cast<unsigned>(c.opcao));
    m.enviar(gsK(c.tipo, c.dados));
    const Saida s = m.saida();
    const int largura = static_cast<int>(modulosDe(c.tipo, c.dados).size()) * 2;
    EXPECT_EQ(extensao(s, 0, 80), std::make_pair(c.x, c.x + largura - 1));
    EXPECT_EQ(Acesso::posEscrita(m.e()) % 512, 40u) << "the column returns to the margin";
  }
  // Not fitting: refused.
  Motor m;
  m.enviar("1B 24 00 01");  // column 256
  m.e().definirOpcaoCodigoBarras(6);
  m.enviar(gsK(8, c128 + c128.substr(1)));
  EXPECT_EQ(m.saida().linhas(), 0u);
}

// The human-readable line: above, below, both or neither, each line 24 (EAN
// and UPC) or 26 dots high, font 1 adding 2 dots before a line below; the
// digits of a UPC-A beside and between its bars.
TEST(CodigoBarras, HumanReadableLinePositions) {
  const struct {
    int no;
    int posicao;
    int tipo;
    std::string dados;
    unsigned linhas;
    const char* porque;
  } casos[] = {
      {1, 0, 8, codigo128({104, 33, 34}), 80, "none: the bars only"},
      {2, 1, 8, codigo128({104, 33, 34}), 26 + 80, "above"},
      {3, 2, 8, codigo128({104, 33, 34}), 80 + 2 + 26, "below, font 1: 2 dots, then the line"},
      {4, 3, 0, "03600029145", 24 + 80 + 2 + 24, "both, UPC-A"},
      {5, 2, 8, codigo128({104}), 80, "a Code 128 of its start alone: no text, no line"},
      {6, 2, 8, codigo128({103, 70, 71}), 80, "set A values 64-95 show nothing: no line"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    Motor m;
    m.e().selecionarPosicaoHRI(c.posicao);
    m.enviar(gsK(c.tipo, c.dados));
    EXPECT_EQ(m.saida().linhas(), c.linhas);
  }
  // UPC-A below at module width 2 (x = 161 centred with room 11/12): the
  // guard extensions reach 12 dots into the text line, the first digit lies
  // left of the bars and the last right of them.
  Motor m;
  m.enviar(gsK(0, "03600029145"));
  const Saida s = m.saida();
  ASSERT_EQ(s.linhas(), 80u + 2 + 24);
  const int x = (512 - 190) / 2;
  for (int g : {0, 2, 46, 48, 92, 94}) {
    EXPECT_TRUE(s.ponto(static_cast<unsigned>(x + 2 * g), 80 + 11)) << "guard module " << g;
    EXPECT_FALSE(s.ponto(static_cast<unsigned>(x + 2 * g), 80 + 12)) << "guard module " << g;
  }
  const auto tinta = extensao(s, 82, 106);
  EXPECT_LT(tinta.first, x) << "the number system digit left of the bars";
  EXPECT_GT(tinta.second, x + 189) << "the check digit right of them";
}

// At module width 1 a UPC-A has no room for its outside digits: at the
// paper's left edge the first digit's column is left of 0 and it is not
// drawn (it would wrap to the line's right end); the rest are.
TEST(CodigoBarras, ACharacterOutsideTheLineIsNotDrawn) {
  Motor m;
  m.enviar("1D 77 01");
  m.e().definirOpcaoCodigoBarras(3);
  m.enviar(gsK(0, "03600029145"));
  const Saida s = m.saida();
  ASSERT_EQ(s.linhas(), 80u + 2 + 24);
  // Below the guard extensions (rows 80-91).
  const auto tinta = extensao(s, 92, 106);
  EXPECT_GE(tinta.first, 3) << "nothing left of the first digit slot (column 3)";
  EXPECT_LT(tinta.second, 95 + 9 + 9) << "nothing wrapped to the right end; the check digit right of the bars";
  EXPECT_GT(tinta.second, 94) << "the check digit is drawn";
}

// The guard bars' extensions continue bars, also when the symbol was
// squeezed (an EAN-13 at module width 6 is 570 dots: resampled to 512).
TEST(CodigoBarras, GuardExtensionsContinueTheirBars) {
  for (const char* largura : {"1D 77 02", "1D 77 03", "1D 77 06"}) {
    SCOPED_TRACE(largura);
    Motor m;
    m.enviar(largura);
    m.enviar(gsK(2, "789100000001"));
    const Saida s = m.saida();
    ASSERT_GE(s.linhas(), 82u);
    unsigned extensoes = 0;
    for (unsigned x = 0; x < 512; ++x)
      if (s.ponto(x, 80)) {
        ++extensoes;
        EXPECT_TRUE(s.ponto(x, 79)) << "column " << x << " extends no bar";
      }
    EXPECT_GT(extensoes, 0u);
    const auto lido = kvtest::decode(rasterDe(s), BarcodeFormat::EAN13);
    EXPECT_EQ(lido, std::optional<std::string>("7891000000014"));
  }
}

TEST(CodigoBarras, SettersTakeTheirRanges) {
  Motor m;
  Engine& e = m.e();
  const auto& o = [&e]() -> const Tarvik::Printer::OpcoesCodigoBarras& { return e.opcoesCodigoBarras; };
  EXPECT_EQ(o().largura, 2);
  EXPECT_EQ(o().altura, 80);
  EXPECT_EQ(o().opcao, 1);
  EXPECT_EQ(o().posicaoHRI, 2);
  EXPECT_EQ(e.atributosHRI & 7, 1u);
  e.selecionarAlturaCodigoBarras(3);
  EXPECT_EQ(o().altura, 80) << "height 3 refused";
  e.selecionarAlturaCodigoBarras(1023);
  EXPECT_EQ(o().altura, 1023);
  e.selecionarAlturaCodigoBarras(1024);
  EXPECT_EQ(o().altura, 1023);
  m.enviar("1D 68 04");
  EXPECT_EQ(o().altura, 4) << "GS h 4";
  e.selecionarLarguraCodigoBarras(7);
  e.selecionarLarguraCodigoBarras(0);
  EXPECT_EQ(o().largura, 2);
  m.enviar("1D 77 06");
  EXPECT_EQ(o().largura, 6);
  e.definirIndicadorCodigoBarras('1');
  EXPECT_EQ(o().indicador, 1);
  e.definirIndicadorCodigoBarras(2);
  EXPECT_EQ(o().indicador, 1) << "2 is neither '0' nor '1'";
  e.definirIndicadorCodigoBarras(0);
  EXPECT_EQ(o().indicador, 0);
  e.selecionarFonteHRI(6);
  EXPECT_EQ(e.atributosHRI & 7, 1u);
  e.definirAtributosHRI(0x1102);
  EXPECT_EQ(e.atributosHRI, 0x1102u);
  e.definirAtributosHRI(0x0007);
  EXPECT_EQ(e.atributosHRI, 0x1102u);
  // With the indicator set, Code 39's wide elements are 3 modules: 15 a character.
  e.definirIndicadorCodigoBarras(1);
  RasterizadorCodigoBarras r(e, 4, "A", 1);
  ASSERT_TRUE(r.codificar());
  EXPECT_EQ(r.modulos().size(), 3u * 16) << "*A* with a gap after each";
  EXPECT_EQ(r.hri(), "*A*");
}

// The human-readable text of each symbology.
TEST(CodigoBarras, HumanReadableText) {
  const struct {
    int no;
    int tipo;
    std::string dados;
    std::string hri;
    const char* porque;
  } casos[] = {
      {1, 2, "789100000001", "7891000000014", "EAN-13: the check digit appended is shown"},
      {2, 1, "0123456", "01234565", "UPC-E: number system, six digits, check digit"},
      {3, 4, "a\x01" "b", "*ab*", "Code 39: bytes below 32 not shown, stars around"},
      {4, 5, "123", "1236", "ITF: the added digit shown, as under the bars"},
      {5, 6, "A123B", "123", "Codabar: start and stop not shown"},
      {6, 6, "123", "123", "Codabar without start and stop"},
      {7, 7, "x\ty", "x y", "Code 93: bytes below 32 as spaces"},
      {8, 8, codigo128({105, 12, 34}), "1234", "Code 128 C: two digits a value"},
      {9, 8, codigo128({104, 33, 99, 7, 100, 34}), "A07B", "Code 128 B, CODE C, CODE B"},
      {10, 8, codigo128({103, 33, 70, 98, 70, 39}), "AfG", "Code 128 A: 70 hidden, after SHIFT shown as in B"},
      {11, 8, codigo128({104, 70, 98, 70, 101, 1}), "f!", "Code 128 B: 70 shown, after SHIFT hidden; CODE A, then 1"},
  };
  for (const auto& c : casos) {
    Motor m;
    RasterizadorCodigoBarras r(m.e(), c.tipo, c.dados.data(), static_cast<int>(c.dados.size()));
    ASSERT_TRUE(r.codificar()) << c.no;
    EXPECT_EQ(r.hri(), c.hri) << "row " << c.no << ": " << c.porque;
  }
  // The caller's text is left as it was (the check digit goes on a copy).
  char dados[13] = "789100000001";
  Motor m;
  m.e().imprimirCodigoBarras(2, dados, 12);
  EXPECT_STREQ(dados, "789100000001");
}

// Each character of the line below the bars where the layout puts it: the
// line compared with the same characters printed as text at the columns the
// formulas give (font 1, 9 dots wide; module width 2; centred).
TEST(CodigoBarras, HumanReadableColumnsFollowTheLayout) {
  const struct {
    int no;
    int tipo;
    std::string dados;
    const char* porque;
  } casos[] = {
      {1, 8, codigo128({104, 33, 34}), "Code 128 'AB': 1.5 x 9 x 2 < span, the text takes 1.2 x 9 x 2, centred"},
      {2, 4, "KV410", "Code 39 '*KV410*': 7 slots over the span"},
      {3, 0, "03600029145", "UPC-A: digits outside left and right, the centre guard skipped"},
      {4, 2, "789100000001", "EAN-13: the first digit outside"},
      {5, 3, "9638507", "EAN-8: four and four"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.no) + ": " + c.porque);
    Motor m;
    RasterizadorCodigoBarras r(m.e(), c.tipo, c.dados.data(), static_cast<int>(c.dados.size()));
    ASSERT_TRUE(r.codificar());
    const std::string hri = r.hri();
    const int64_t modulos = static_cast<int64_t>(r.modulos().size()), lm = 2, cw = 9, n = static_cast<int64_t>(hri.size());
    const bool ean = c.tipo <= 3, centro = c.tipo == 0 || c.tipo == 2 || c.tipo == 3;
    const bool foraE = c.tipo == 0 || c.tipo == 1 || c.tipo == 2, foraD = c.tipo == 0 || c.tipo == 1;
    const int64_t esquerdaReservada = foraE ? cw + (7 * lm - cw) / 2 : 0;
    const int64_t x = (512 - modulos * lm) / 2;
    ASSERT_GE(x, esquerdaReservada);
    int64_t esquerda = x + 4 * lm, vao = (modulos - 8) * lm - (centro ? 5 * lm : 0);
    if (!ean && 3 * cw * n / 2 < vao) {
      esquerda += (vao - 6 * cw * n / 5) / 2;
      vao = 6 * cw * n / 5;
    }
    const int64_t vagas = n - foraE - foraD, o = (7 * lm - cw) / 2;
    std::vector<std::pair<int64_t, char>> colunas;
    if (foraE) colunas.push_back({x - (o + cw), hri[0]});
    for (int64_t i = 0; i < vagas; ++i)
      colunas.push_back({esquerda + vao * (i + 1) / vagas - cw - (vao / vagas - cw) / 2 + (centro && i >= vagas / 2 ? 5 * lm : 0),
                         hri[static_cast<size_t>(i + foraE)]});
    if (foraD) colunas.push_back({x + modulos * lm + o, hri.back()});
    m.enviar(gsK(c.tipo, c.dados));
    const Saida s = m.saida();
    // The same characters as text in font 1 at those columns.
    Motor t;
    std::string texto = "\x1BM\x01";
    for (const auto& [col, ch] : colunas) {
      texto += "\x1B$";
      texto += static_cast<char>(col & 0xFF);
      texto += static_cast<char>(col >> 8);
      texto += ch;
    }
    texto += "\n";
    t.enviar(kvtest::bytes(texto));
    const Saida esperado = t.saida();
    const unsigned y0 = 80 + 2;  // the bars, then font 1's 2 dots
    ASSERT_GE(s.linhas(), y0 + esperado.linhas());
    for (unsigned y = 0; y < esperado.linhas(); ++y)
      for (unsigned xx = 0; xx < 512; ++xx) {
        // The guard bars reach 12 dots into the line; their columns are not text.
        if (ean && y + 2 < 12 && static_cast<int64_t>(xx) >= x && static_cast<int64_t>(xx) < x + modulos * lm &&
            r.modulos()[static_cast<size_t>((static_cast<int64_t>(xx) - x) / lm)])
          continue;
        ASSERT_EQ(s.ponto(xx, y0 + y), esperado.ponto(xx, y)) << "column " << xx << ", line row " << y;
      }
  }
}
