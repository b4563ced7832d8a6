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

// The lines of hand-written traces.
namespace traco {

// The geometry of a paper in font 1 (9 x 21 dots).
struct Geo {
  unsigned P;  // printable width
  unsigned U;  // usable width: P less P % 9
  unsigned K;  // driver columns: P / 9
};
const Geo kPapeis[] = {{PAPEL_56MM, 342, 38}, {PAPEL_80MM, 504, 56}};

inline std::string n(unsigned v) { return std::to_string(v); }
// One text output; t written as the recorder writes it (bytes outside
// printable ASCII, '"' and '\\' as \xNN).
inline std::string T(const std::string& t) { return "fluxo(\"" + t + "\")\n"; }
const std::string LF = "linhas(1)\n";
inline std::string H(unsigned x) { return "posicaoH(" + n(x) + ")\n"; }
inline std::string M(unsigned x) { return "margem(" + n(x) + ")\n"; }
inline std::string F(unsigned pontos) { return "avancarPapel(" + n(pontos) + ")\n"; }
// A feed at full width: that area has no height limit (0), so the height fed
// passes it and the area is restored, which sets the margin again.
inline std::string FF(unsigned pontos) { return F(pontos) + M(0); }

// A key's 44 digits: eleven groups of four, 54 characters with their
// spaces; its five first and six last groups, its first and last eleven
// digit pairs as the decimal values of their Code 128 set C codes.
struct Chave {
  std::string digitos, g1, g2, m1, m2;
};
const Chave kChave = {"35261111222333000181599001234560001236543213", "3526 1111 2223 3300 0181",
                      "5990 0123 4560 0012 3654 3213", "35 26 11 11 22 23 33 0 1 81 59",
                      "90 1 23 45 60 0 12 36 54 32 13"};

// The key centred: on one line when the driver's columns hold its 54
// characters, else five groups, then six.
inline std::string chaveEmGrupos(bool umaLinha, const Chave& c = kChave) {
  return "alinhamento(1)\n" + (umaLinha ? T(c.g1 + " " + c.g2) : T(c.g1) + LF + T(c.g2)) + LF + "alinhamento(0)\n";
}

// Its Code 128 set C (type 8), centred, module 2, 6 mm high (42 dots at 180
// dpi), 1.5 mm (10 dots) fed before: one symbol of Start C (105) and 22
// pairs from 512 dots on, else two of 11 pairs, each with its Start C.
inline std::string barrasChave(bool umSimbolo, const Chave& c = kChave) {
  auto barras = [](const std::string& codigos, int tamanho) {
    return "codigoBarras(8,[105 " + codigos + "]," + n(tamanho) + ",1,2,42,0,0,0)\n";
  };
  if (umSimbolo) return FF(10) + barras(c.m1 + " " + c.m2, 23);
  return FF(10) + barras(c.m1, 12) + FF(10) + barras(c.m2, 12);
}

}  // namespace traco
}  // namespace kvtest
