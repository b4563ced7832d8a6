#pragma once
// Reading the engine's output back: GS v 0 bands (each after ESC $ 0 0)
// decoded into one image, and every other byte kept, in order, between them.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "printer/Engine.h"
#include "printer/EscPOS.h"
#include "printer/TEngine.h"
#include "printer/VirtualPrinter.h"
#include "libtkdrx/ImpressoraPty.h"
#include "support/ByteText.h"
#include "support/Bytes.h"
#include "support/Symbols.h"

namespace kvtest {

struct Saida {
  unsigned largura = 0;               // dots of one band row
  std::vector<uint8_t> imagem;        // all band rows, MSB = leftmost dot
  std::vector<unsigned> bandas;       // lines of each band, in order
  // What came between the bands: events[i] is "band" or the hex of other bytes.
  std::vector<std::string> eventos;
  unsigned linhas() const { return largura ? static_cast<unsigned>(imagem.size() / (largura / 8)) : 0; }
  bool ponto(unsigned x, unsigned y) const { return imagem[y * (largura / 8) + x / 8] & (0x80 >> (x % 8)); }
};

// False (with a message in `erro`) when a band is cut short or the widths differ.
bool decodificar(const Bytes& b, Saida& s, std::string& erro);

// An image of w x h dots, rows MSB-first, filled from a seed (a different
// pattern in every row, so a row out of place shows).
std::string imagemAleatoria(unsigned w, unsigned h, uint32_t semente);

// A width x h image with `rows` (w x h, MSB-first) placed at column x0 and
// every other dot white; for comparison with a decoded output.
std::vector<uint8_t> colocar(unsigned largura, const std::string& rows, unsigned w, unsigned h, unsigned x0);

// First differing row and column, or "" when equal.
std::string diferenca(const std::vector<uint8_t>& esperado, const std::vector<uint8_t>& obtido, unsigned largura);

// The box of all ink in rows y0 to y1 (exclusive).
struct Caixa {
  unsigned x0 = ~0u, y0 = ~0u, x1 = 0, y1 = 0;
  unsigned largura() const { return x1 > x0 ? x1 - x0 : 0; }
  unsigned altura() const { return y1 > y0 ? y1 - y0 : 0; }
};
Caixa tinta(const Saida& s, unsigned y0 = 0, unsigned y1 = ~0u);

inline Raster faixa(const Saida& s, unsigned y0 = 0, unsigned y1 = ~0u) {
  Raster r;
  y1 = std::min(y1, s.linhas());
  r.width = static_cast<int>(s.largura);
  r.height = static_cast<int>(y1 - y0);
  r.rows.assign(s.imagem.begin() + static_cast<long>(y0 * (s.largura / 8)),
                s.imagem.begin() + static_cast<long>(y1 * (s.largura / 8)));
  return r;
}

// Every distinct symbol of the format, top to bottom, found in windows of
// `altura` rows moved down by `passo`.
inline std::vector<std::string> simbolos(const Saida& s, ZXing::BarcodeFormat formato, unsigned altura, unsigned passo) {
  std::vector<std::string> r;
  for (unsigned y = 0; y < s.linhas(); y += passo) {
    auto t = decode(faixa(s, y, y + altura), formato);
    if (t && std::find(r.begin(), r.end(), *t) == r.end()) r.push_back(*t);
  }
  return r;
}

// A model with no port: the bytes the engine hands its device are recorded.
class Gravador : public EscPOSPrinter::EscPOS {
 public:
  static const Tarvik::Printer::Specification kEspecificacao;
  static const Tarvik::Printer::Settings kConfiguracao;
  explicit Gravador(const char*) : EscPOS(kEspecificacao, kConfiguracao) {}
  bool enviarDados(const char* d, unsigned n) override {
    std::lock_guard<std::mutex> g(mu);
    bytes.insert(bytes.end(), d, d + n);
    return aceitar;
  }
  Bytes recebidos() {
    std::lock_guard<std::mutex> g(mu);
    return bytes;
  }
  std::mutex mu;
  Bytes bytes;
  bool aceitar = true;
};

// An engine over a recording device: ESC/POS in, its bands read back.
struct Motor {
  Tarvik::Printer::TEngine<Gravador> t{"x"};
  Tarvik::Printer::Engine& e() { return t.motor(); }
  Gravador& g() { return t.modelo(); }
  void enviar(const Bytes& b) { e().interpretarComandos(b.data(), static_cast<unsigned>(b.size())); }
  void enviar(const std::string& h) { enviar(hex(h)); }
  // Everything the device got so far, decoded (a failure is reported).
  Saida saida();
};

// A virtual printer whose port ttyACM0 is a fake printer on a pseudo-terminal.
struct PtyVirtual : ImpressoraPty<Tarvik::Printer::VirtualPrinter<Tarvik::Printer::KV410>> {
  PtyVirtual();
  // Everything the printer got since the last call, decoded; without
  // esperaBytes nothing need have come.
  Saida colher(bool esperaBytes = true);
  void imagem(const std::string& rows, unsigned w, unsigned h) { d->imprimirImagemGrafica(0, w, h, rows.data()); }
};

}  // namespace kvtest
