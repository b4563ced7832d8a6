#pragma once
// One-dimensional barcodes drawn by the engine itself: the data encoded into
// a row of modules (UPC-A, UPC-E, EAN-13, EAN-8, Code 39, ITF, Codabar,
// Code 93, Code 128), drawn as bars in bands of at most 16 lines, with the
// human-readable line above and/or below in the engine's fonts.
#include <cstdint>
#include <string>
#include <vector>

namespace Tarvik {
namespace Printer {

class Engine;

class RasterizadorCodigoBarras {
 public:
  enum Tipo { UPCA, UPCE, EAN13, EAN8, CODE39, ITF, CODABAR, CODE93, CODE128 };
  static constexpr unsigned kMaxModulos = 8192;
  static constexpr unsigned kMaxHRI = 1197;

  // Works on its own copy of the data.
  RasterizadorCodigoBarras(Engine& engine, int tipo, const char* dados, int tamanho);

  // The modules and the human-readable text; false when the data is refused.
  bool codificar();
  // Draws what codificar made: false (nothing drawn, settings unchanged) when
  // it does not fit the line.
  bool imprimir();

  const std::vector<uint8_t>& modulos() const { return modulos_; }  // 1 = bar
  const std::string& hri() const { return hri_; }

 private:
  bool upcEan();
  bool upce();
  bool code39();
  bool itf();
  bool codabar();
  bool code93();
  bool code128();
  // Appends the n low bits of v, most significant first.
  void padrao(uint32_t v, unsigned n);
  // Appends alternating bars and spaces (a bar first) of the given widths.
  void elementos(const unsigned* larguras, unsigned n);
  void linhaHRI(bool acima, int64_t x, unsigned larguraModulo, unsigned quantidade);
  void barras(int64_t x, unsigned larguraModulo, const std::vector<uint8_t>& modulos);

  Engine& e_;
  int tipo_;
  std::string dados_;
  std::vector<uint8_t> modulos_;
  std::string hri_;
  bool excedeu_ = false;
};

}  // namespace Printer
}  // namespace Tarvik
