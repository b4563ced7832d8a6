#pragma once
// The receipts' recording driver: the facade's driver sizes (the engine's
// fonts, 180 dpi) on the printable width of 56 or 80 mm paper, and, besides
// what the markup's recorder writes down, the operations the layouts call
// whole: the rule pattern, the configured barcode, formatted text and the
// paper width, one line each. The trace reads one call a line.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "libtkdrx/api/DriverGravador.h"

namespace kvtest {

// Printable dots the facade sets at 180 dpi with a 9-dot font: (56 - 8) mm
// is 340 dots and (80 - 8) mm 510, each rounded up to a multiple of 8 by the
// engine (510 -> 512, the device's whole width).
enum Papel : unsigned { PAPEL_56MM = 344, PAPEL_80MM = 512 };

inline const char* nomePapel(unsigned largura) {
  return largura == PAPEL_56MM ? "56 mm" : largura == PAPEL_80MM ? "80 mm" : "other width";
}

class GravadorLeiaute : public DriverGravador {
 public:
  explicit GravadorLeiaute(unsigned largura = PAPEL_80MM) { larguraImpressao = largura; }

  // The calls so far, one a line, each line ended by '\n'.
  std::string trace() const {
    std::string s;
    for (const std::string& r : registro) s += r + "\n";
    return s;
  }
  void limpar() { registro.clear(); }

  void imprimirPadraoTeste(unsigned x0, unsigned x1, unsigned n) override {
    Chamada c(this, f("regua", x0, x1, n));
    DriverGravador::imprimirPadraoTeste(x0, x1, n);
  }
  // Its codes as decimal numbers: Code 128 set C codes are pairs of digits.
  void imprimirCodigoBarrasConfigurado(const Tarvik::Printer::ConfiguracaoCodigoBarras& cb) override {
    std::string codigos;
    for (int i = 0; cb.dados && i < cb.tamanho; ++i)
      codigos += (i ? " " : "") + std::to_string(static_cast<unsigned char>(cb.dados[i]));
    Chamada c(this, "codigoBarras(" + a(cb.tipo) + ",[" + codigos + "]," + a(cb.tamanho) + "," + a(cb.alinhamento) +
                        "," + a(cb.largura) + "," + a(cb.altura) + "," + a(cb.margemEsquerda) + "," +
                        a(cb.posicaoHRI) + "," + a(cb.fonteHRI) + ")");
    DriverGravador::imprimirCodigoBarrasConfigurado(cb);
  }
  void imprimirFormatado(const char* formato, ...) override {
    va_list ap;
    va_start(ap, formato);
    char buffer[512];
    const int n = vsnprintf(buffer, sizeof buffer, formato, ap);
    va_end(ap);
    const std::string texto(buffer, n < 0 ? 0 : static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
    Chamada c(this, f("formatado", texto));
    imprimirTexto(texto);
  }
  // The engine's rule: up to a multiple of 8, at most the device's 512 dots,
  // refused under half of them.
  unsigned definirLarguraPapel(unsigned pontos) override {
    Chamada c(this, f("larguraPapel", pontos));
    unsigned long long w = (static_cast<unsigned long long>(pontos) + 7) / 8 * 8;
    if (w > PAPEL_80MM) w = PAPEL_80MM;
    if (w < PAPEL_80MM / 2) return 0;
    larguraImpressao = static_cast<unsigned>(w);
    return 1;
  }
};

}  // namespace kvtest
