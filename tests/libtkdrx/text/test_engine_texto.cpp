// Text through the whole second-library path: driver operations as ESC/POS,
// the engine's parser, line building, the ring, the worker thread and GS v 0
// bands on a pseudo-terminal. The bands read back as the raster the plain
// ring draws, and a receipt read back by OCR (tesseract) as the text sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Anel.h"
#include "libtkdrx/ImpressoraPty.h"
#include "printer/VirtualPrinter.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

using kvtest::Bytes;
using kvtest::FakePrinter;
using namespace Tarvik::Printer;

namespace {

struct Impressora : kvtest::ImpressoraPty<VirtualPrinter<KV410>> {
  Impressora()
      : ImpressoraPty([](FakePrinter& f) {
          f.setIdentity('1', std::string("\x20") + "KV");
          f.setIdentity('C', "_KV410");
        }) {}
  // Sends the bytes, waits for the ring to drain and the line to go quiet,
  // and returns the raster of every GS v 0 band (MSB-first rows).
  std::vector<uint8_t> imprimir(const std::string& bytes, unsigned& largura, unsigned& linhas) {
    fake.clear();
    d->imprimirTexto(bytes);
    EXPECT_TRUE(d->esperarTerminoImpressao(5000));
    // The band is on the line once the ring drained; the fake reads it soon after.
    EXPECT_TRUE(fake.waitDelivered());
    const Bytes r = fake.received();
    std::vector<uint8_t> img;
    largura = 0;
    linhas = 0;
    for (size_t i = 0; i + 8 <= r.size();) {
      if (r[i] == 0x1D && r[i + 1] == 0x76 && r[i + 2] == 0x30) {
        const unsigned x = r[i + 4] + 256u * r[i + 5], y = r[i + 6] + 256u * r[i + 7];
        largura = x * 8;
        img.insert(img.end(), r.begin() + static_cast<long>(i + 8),
                   r.begin() + static_cast<long>(std::min(r.size(), i + 8 + size_t(x) * y)));
        linhas += y;
        i += 8 + size_t(x) * y;
      } else {
        ++i;
      }
    }
    return img;
  }
};

bool pontoMSB(const std::vector<uint8_t>& img, unsigned largura, unsigned x, unsigned y) {
  const size_t k = size_t(y) * (largura / 8) + x / 8;
  return k < img.size() && (img[k] >> (7 - x % 8) & 1);
}

std::string desenhoMSB(const std::vector<uint8_t>& img, unsigned largura, unsigned y0, unsigned y1) {
  std::string s;
  for (unsigned y = y0; y < y1; ++y) {
    for (unsigned x = 0; x < largura; ++x) s += pontoMSB(img, largura, x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// PBM (binary) magnified k times with a white border, for OCR and for a
// person to look at.
void gravarPBM(const std::string& caminho, const std::vector<uint8_t>& img, unsigned largura, unsigned linhas,
               unsigned k) {
  std::ofstream f(caminho, std::ios::binary);
  const unsigned borda = 16, W = (largura + 2 * borda) * k, H = (linhas + 2 * borda) * k;
  f << "P4\n" << W << " " << H << "\n";
  std::vector<uint8_t> linha((W + 7) / 8);
  for (unsigned y = 0; y < H; ++y) {
    std::fill(linha.begin(), linha.end(), 0);
    for (unsigned x = 0; x < W; ++x) {
      const unsigned sx = x / k, sy = y / k;
      if (sx >= borda && sy >= borda && sx < largura + borda && sy < linhas + borda &&
          pontoMSB(img, largura, sx - borda, sy - borda))
        linha[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    f.write(reinterpret_cast<const char*>(linha.data()), static_cast<std::streamsize>(linha.size()));
  }
}

std::string lerComTesseract(const std::string& imagem) {
  const std::string cmd = "tesseract '" + imagem + "' stdout --psm 6 -l eng 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string s;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) s.append(buf, n);
  pclose(p);
  return s;
}

bool temTesseract() { return std::system("tesseract --version >/dev/null 2>&1") == 0; }

// The ESC/POS of one line in a mode word, as the driver would send it.
std::string comandos(unsigned modo) {
  std::string s = "\x1B@";
  s += "\x1BM";
  s += static_cast<char>(modo & 7);
  if (modo & 0x08) s += "\x1B-\x01";
  if (modo & 0x10) s += "\x1B" "E\x01";
  if (modo & 0x20) s += "\x1D" "B\x01";
  s += "\x1D!";
  s += static_cast<char>(((modo >> 8) & 0x0F) << 4 | ((modo >> 12) & 0x0F));
  return s;
}

}  // namespace

// Every font and style, through the pty, against the plain ring's raster.
TEST(TextoNoMotor, FontesEEstilosAteOPty) {
  Impressora p;
  struct Caso {
    const char* nome;
    unsigned modo;
  } casos[] = {
      {"1 font 0", 0x00},           {"2 font 1", 0x01},           {"3 font 2", 0x02},
      {"4 font 3", 0x03},           {"5 font 4", 0x04},           {"6 font 5", 0x05},
      {"7 underline", 0x08},        {"8 bold", 0x10},             {"9 reverse", 0x20},
      {"10 double width", 0x0100},  {"11 double height", 0x1000}, {"12 font 4 bold underline 2x2", 0x111C},
  };
  const std::string texto = "Acai R$ 9,90 jg";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    unsigned largura, linhas;
    const auto img = p.imprimir(comandos(c.modo) + texto + "\n", largura, linhas);
    teste::Anel ref(512, 200);
    ref.modoTexto = c.modo;
    ref.texto(texto);
    const unsigned h = ref.linha.maiorAltura;
    ASSERT_TRUE(ref.renderizarLinha());
    ASSERT_EQ(largura, 512u);
    ASSERT_EQ(linhas, h);  // LF fed the line's height
    std::string esperado;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < 512; ++x) esperado += ref.ponto(x, y) ? '#' : '.';
      esperado += '\n';
    }
    EXPECT_EQ(desenhoMSB(img, largura, 0, h), esperado);
  }
}

// Code pages through the parser: ESC t n then the page's byte draws the same
// dots as the Latin-1 byte of that letter.
TEST(TextoNoMotor, PaginasDeCodigoAteOPty) {
  Impressora p;
  struct Caso {
    int n;
    std::string bytes, latin1;
  } casos[] = {
      {0, "\x87\x80\xA0", "\xE7\xC7\xE1"},    // 1: PC437 c cedilla, C cedilla, a acute
      {2, "\xC6\xE4\xB7", "\xE3\xF5\xC0"},    // 2: PC850 a tilde, o tilde, A grave
      {3, "\x84\x8E\x94", "\xE3\xC3\xF5"},    // 3: PC860 a tilde, A tilde, o tilde
      {16, "\xE9\xE7\xF5", "\xE9\xE7\xF5"},   // 4: WPC1252 as Latin-1
      {255, "\xC6\xA2\x90", "\xE3\xF3\xC9"},  // 5: PC858 a tilde, o acute, E acute
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.n);
    unsigned l1, h1, l2, h2;
    std::string pagina = "\x1B@\x1Bt";
    pagina += static_cast<char>(c.n);
    const auto a = p.imprimir(pagina + c.bytes + "\n", l1, h1);
    const auto b = p.imprimir(std::string("\x1B@") + c.latin1 + "\n", l2, h2);
    ASSERT_EQ(h1, 21u);
    ASSERT_EQ(h2, 21u);
    EXPECT_EQ(desenhoMSB(a, l1, 0, h1), desenhoMSB(b, l2, 0, h2));
  }
  // ESC t 1 names no page: the byte stays Latin-1.
  unsigned l1, h1, l2, h2;
  const auto a = p.imprimir("\x1B@\x1Bt\x01\xE7\n", l1, h1);
  const auto b = p.imprimir("\x1B@\xE7\n", l2, h2);
  EXPECT_EQ(desenhoMSB(a, l1, 0, h1), desenhoMSB(b, l2, 0, h2));
}

// Wrap and alignment through the parser: ESC a 1 centres, wrap splits.
TEST(TextoNoMotor, AlinhamentoEQuebra) {
  Impressora p;
  unsigned l, h;
  // ESC M 2: ten 10-dot glyphs are 100 dots, centred at (512 - 100) / 2 = 206.
  auto img = p.imprimir("\x1B@\x1BM\x02\x1B" "a\x01||||||||||\n", l, h);
  unsigned primeira = 9999;
  for (unsigned x = 0; x < l && primeira == 9999; ++x)
    for (unsigned y = 0; y < h; ++y)
      if (pontoMSB(img, l, x, y)) {
        primeira = x;
        break;
      }
  EXPECT_GE(primeira, 206u);
  EXPECT_LT(primeira, 216u);
  // Font 0 with wrap on (ativarQuebraAutomatica on the engine; ESC/POS has no
  // command the parser maps to it): 57 letters are two lines of 21.
  p.d->inicializarImpressora();
  p.d->motor().ativarQuebraAutomatica();
  img = p.imprimir(std::string(57, 'M') + "\n", l, h);
  EXPECT_EQ(h, 42u);
  // Wrap off: the 57th and later letters are dropped, one line.
  img = p.imprimir("\x1B@" + std::string(60, 'M') + "\n", l, h);
  EXPECT_EQ(h, 21u);
}

// A receipt rendered by the engine, read back by OCR.
TEST(TextoNoMotor, CupomLegivelPorOCR) {
  if (!temTesseract()) GTEST_SKIP() << "tesseract-ocr is not installed (scripts/setup.sh installs it)";
  Impressora p;
  const std::vector<std::pair<unsigned, std::string>> linhas = {
      {0x04, "MERCADO BOM PRECO LTDA"},
      {0x00, "CNPJ 12.345.678/0001-90"},
      {0x02, "ARROZ TIPO 1 5KG     24,90"},
      {0x05, "FEIJAO PRETO 1KG      8,49"},
      {0x14, "TOTAL R$ 33,39"},
      {0x00, "Obrigado pela preferencia"},
  };
  std::string bytes = "\x1B@";
  for (const auto& l : linhas) {
    bytes += "\x1BM";
    bytes += static_cast<char>(l.first & 7);
    bytes += "\x1B" "E";
    bytes += static_cast<char>((l.first & 0x10) ? 1 : 0);
    bytes += l.second + "\n";
  }
  unsigned largura, altura;
  const auto img = p.imprimir(bytes, largura, altura);
  ASSERT_EQ(largura, 512u);
  ASSERT_GT(altura, 100u);
  const char* dir = std::getenv("KV_TEXT_IMAGE_DIR");
  const std::string caminho = std::string(dir ? dir : ".") + "/cupom.pbm";
  gravarPBM(caminho, img, largura, altura, 2);
  const std::string lido = lerComTesseract(caminho);
  auto normalizar = [](const std::string& s) {
    std::string r;
    for (char ch : s)
      if (ch != ' ' && ch != '\t') r += ch;
    return r;
  };
  std::vector<std::string> lidas;
  size_t i = 0;
  while (i <= lido.size()) {
    const size_t f = std::min(lido.find('\n', i), lido.size());
    const std::string l = normalizar(lido.substr(i, f - i));
    if (!l.empty()) lidas.push_back(l);
    i = f + 1;
  }
  auto distancia = [](const std::string& a, const std::string& b) {
    std::vector<size_t> d(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) d[j] = j;
    for (size_t k = 1; k <= a.size(); ++k) {
      size_t diag = d[0];
      d[0] = k;
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t t = d[j];
        d[j] = std::min({d[j] + 1, d[j - 1] + 1, diag + (a[k - 1] == b[j - 1] ? 0 : 1)});
        diag = t;
      }
    }
    return d[b.size()];
  };
  // Every line within one character of what was sent (OCR takes 5 for S in
  // the 13-pixel fonts), and most of them exact.
  unsigned exatas = 0;
  for (const auto& l : linhas) {
    const std::string alvo = normalizar(l.second);
    size_t melhor = alvo.size();
    for (const auto& r : lidas) melhor = std::min(melhor, distancia(alvo, r));
    EXPECT_LE(melhor, 1u) << l.second << "\nOCR:\n" << lido;
    if (melhor == 0) ++exatas;
  }
  EXPECT_GE(exatas, 4u) << "OCR:\n" << lido;
}

// The facade's driver records only fonts its table defines (the engine's
// six): the column count and the font queries never read an empty entry.
TEST(TextoNoMotor, FonteForaDaTabelaRecusada) {
  Impressora p;
  struct Caso {
    int fonte;
    unsigned colunas;  // 512 / cell width
  } casos[] = {{0, 56}, {1, 56}, {2, 51}, {3, 51}, {4, 42}, {5, 51}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fonte);
    p.d->selecionarFonte(c.fonte);
    EXPECT_EQ(p.d->fonte, c.fonte);
    EXPECT_EQ(p.d->obterNumeroColunas(), c.colunas);
  }
  p.fake.clear();
  for (int n : {6, 7, 15, 16, -1, 48}) {
    SCOPED_TRACE(n);
    p.d->selecionarFonte(n);
    EXPECT_EQ(p.d->fonte, 5);
    EXPECT_EQ(p.d->obterLarguraFonte(), 10);
    EXPECT_EQ(p.d->obterNumeroColunas(), 51u);
  }
  // Nothing reached the engine: font 5 still prints 24-row lines.
  unsigned l, h;
  p.imprimir("x\n", l, h);
  EXPECT_EQ(h, 24u);
}

// User characters by ESC & through the parser: '~' (126) is stored and
// printed while ESC % 1 is on.
TEST(TextoNoMotor, CaracteresUsuarioPorEscE) {
  Impressora p;
  std::string def = "\x1B@\x1B&\x03~~";
  for (int col = 0; col < 9; ++col) def += std::string("\xFF\xFF\xFF", 3);  // 9 full columns
  unsigned l, h;
  auto img = p.imprimir(def + "\x1B%\x01~\x1B%" + std::string(1, '\0') + "~\n", l, h);
  ASSERT_EQ(h, 21u);
  for (unsigned y = 0; y < 21; ++y)
    for (unsigned x = 0; x < 9; ++x) EXPECT_TRUE(pontoMSB(img, l, x, y)) << x << "," << y;
  // The second '~' (user characters off) is the font's tilde, not a block.
  unsigned tinta = 0;
  for (unsigned y = 0; y < 21; ++y)
    for (unsigned x = 9; x < 18; ++x) tinta += pontoMSB(img, l, x, y);
  EXPECT_GT(tinta, 0u);
  EXPECT_LT(tinta, 40u);
  // LF on an empty line feeds the font's height: 21 rows of font 0.
  img = p.imprimir("\n", l, h);
  EXPECT_EQ(h, 21u);
}
