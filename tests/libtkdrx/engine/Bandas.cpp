/*
 * Turns the bytes sent to a printer back into an image for tests, and makes the images to compare
 * it with. decodificar splits the stream into raster bands, joined into one Saida, and runs of
 * other bytes. Motor::saida and PtyVirtual::colher first wait for the engine to finish, then
 * decode what the recorder or the fake printer got; only colher clears it afterwards.
 * imagemAleatoria and colocar build the expected rows and diferenca finds the first differing
 * byte, with the leftmost dot in the highest bit throughout.
 */
#include "Bandas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace kvtest {

const Tarvik::Printer::Specification Gravador::kEspecificacao = {180, 180, 180, 512, {}};
const Tarvik::Printer::Settings Gravador::kConfiguracao = {"Teste", "Gravador", "1", nullptr, 50, 208};

// Results are appended, so s must start empty. After false it still holds the bands read before
// the bad one.
bool decodificar(const Bytes& b, Saida& s, std::string& erro) {
  std::string outros;
  auto fecharOutros = [&] {
    if (!outros.empty()) s.eventos.push_back(outros);
    outros.clear();
  };
  size_t i = 0;
  while (i < b.size()) {
    static const uint8_t kCabecalho[8] = {0x1B, 0x24, 0, 0, 0x1D, 0x76, 0x30, 0};
    // A header is eight fixed bytes and four size bytes. A shorter tail is kept as hex and is no
    // error.
    if (i + 12 <= b.size() && std::equal(kCabecalho, kCabecalho + 8, b.begin() + static_cast<long>(i))) {
      // Sizes come low byte first: 0x40 0x00 is 64 bytes a row, or 512 dots.
      const unsigned porLinha = b[i + 8] | b[i + 9] << 8, linhas = b[i + 10] | b[i + 11] << 8;
      if (s.largura == 0) s.largura = porLinha * 8;
      if (s.largura != porLinha * 8) {
        erro = "band width changed at byte " + std::to_string(i);
        return false;
      }
      const size_t n = static_cast<size_t>(porLinha) * linhas;
      if (i + 12 + n > b.size()) {
        erro = "band cut short at byte " + std::to_string(i);
        return false;
      }
      fecharOutros();
      s.eventos.push_back("band");
      s.bandas.push_back(linhas);
      s.imagem.insert(s.imagem.end(), b.begin() + static_cast<long>(i + 12), b.begin() + static_cast<long>(i + 12 + n));
      i += 12 + n;
      continue;
    }
    char h[4];
    snprintf(h, sizeof h, outros.empty() ? "%02X" : " %02X", b[i]);
    outros += h;
    ++i;
  }
  fecharOutros();
  return true;
}

std::string imagemAleatoria(unsigned w, unsigned h, uint32_t semente) {
  const unsigned porLinha = (w + 7) / 8;
  std::string s(static_cast<size_t>(porLinha) * h, '\0');
  // xorshift never leaves a state of zero; the + 1 makes seed 0 start from 1.
  uint32_t x = semente * 2654435761u + 1;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned k = 0; k < porLinha; ++k) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      uint8_t v = static_cast<uint8_t>(x);
      // Only the image's own dots; the padding of the last byte stays white.
      if (k == porLinha - 1 && w % 8) v &= static_cast<uint8_t>(0xFF << (8 - w % 8));
      s[static_cast<size_t>(y) * porLinha + k] = static_cast<char>(v);
    }
  return s;
}

// Dot x = 0 with x0 = 12 lands in byte 1 under mask 0x08. Dots past largura are cut, and largura
// must be a multiple of 8.
std::vector<uint8_t> colocar(unsigned largura, const std::string& rows, unsigned w, unsigned h, unsigned x0) {
  const unsigned porLinha = (w + 7) / 8, destino = largura / 8;
  std::vector<uint8_t> img(static_cast<size_t>(destino) * h, 0);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w && x0 + x < largura; ++x)
      if (static_cast<uint8_t>(rows[y * porLinha + x / 8]) & (0x80 >> (x % 8)))
        img[y * destino + (x0 + x) / 8] |= static_cast<uint8_t>(0x80 >> ((x0 + x) % 8));
  return img;
}

std::string diferenca(const std::vector<uint8_t>& e, const std::vector<uint8_t>& o, unsigned largura) {
  const unsigned porLinha = largura / 8;
  std::ostringstream m;
  if (e.size() != o.size()) m << "sizes differ: expected " << e.size() / porLinha << " rows, got " << o.size() / porLinha << "; ";
  for (size_t i = 0; i < e.size() && i < o.size(); ++i)
    if (e[i] != o[i]) {
      m << "first difference at row " << i / porLinha << ", byte " << i % porLinha << ": expected " << int(e[i])
        << ", got " << int(o[i]);
      return m.str();
    }
  return m.str();
}

Saida Motor::saida() {
  EXPECT_TRUE(e().esperarTerminoImpressao(10000));
  Saida s;
  std::string erro;
  EXPECT_TRUE(decodificar(g().recebidos(), s, erro)) << erro;
  return s;
}

PtyVirtual::PtyVirtual()
    : ImpressoraPty([](FakePrinter& f) {
        f.setIdentity('1', std::string("\x20") + "KV");
        f.setIdentity('A', "_1.0");
        f.setIdentity('B', "_Tarvik");
        f.setIdentity('C', "_KV-410");
      }) {}

Saida PtyVirtual::colher(bool esperaBytes) {
  EXPECT_TRUE(d->esperarTerminoImpressao(20000));
  // The worker has written every band; the fake may still be reading them
  // off the line.
  EXPECT_TRUE(fake.waitDelivered());
  if (esperaBytes) {
    EXPECT_FALSE(fake.received().empty());
  }
  Saida s;
  std::string erro;
  EXPECT_TRUE(decodificar(fake.received(), s, erro));
  EXPECT_EQ(erro, "");
  // Cleared only after waitDelivered, so that no late byte of this print shows up in the next
  // call.
  fake.clear();
  return s;
}

// x1 and y1 are exclusive. Without ink the box keeps its starting values, for which largura() and
// altura() give 0.
Caixa tinta(const Saida& s, unsigned y0, unsigned y1) {
  Caixa c;
  y1 = std::min(y1, s.linhas());
  for (unsigned y = y0; y < y1; ++y)
    for (unsigned x = 0; x < s.largura; ++x)
      if (s.ponto(x, y)) {
        c.x0 = std::min(c.x0, x);
        c.x1 = std::max(c.x1, x + 1);
        c.y0 = std::min(c.y0, y);
        c.y1 = std::max(c.y1, y + 1);
      }
  return c;
}

}  // namespace kvtest
