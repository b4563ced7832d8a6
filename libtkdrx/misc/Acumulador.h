#pragma once
// Fixed-point amounts of the fiscal documents: an integer counted in units of
// 10^-N, so sums and comparisons of the checks stay exact.
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "misc/Misc.h"

namespace Tarvik {
namespace DocumentoFiscal {

// Checked arithmetic on raw values: a result beyond the type throws instead of
// wrapping, so a hostile document can't turn a total into a small number.
template <typename T>
T somarSeguro(T a, T b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("valor fora do intervalo na soma");
  return r;
}
template <typename T>
T subtrairSeguro(T a, T b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) throw std::overflow_error("valor fora do intervalo na subtracao");
  return r;
}
template <typename T>
T multiplicarSeguro(T a, T b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("valor fora do intervalo no produto");
  return r;
}

template <typename T, int N>
class Acumulador {
  static_assert(std::is_integral<T>::value && std::is_signed<T>::value, "signed integer raw value");
  static_assert(N >= 0 && N < std::numeric_limits<T>::digits10, "decimals must fit the raw type");

 public:
  Acumulador() : valor_(0) {}
  Acumulador(T valor) : valor_(valor) {}
  // Plain decimal text: digits, one optional point, at most N decimals taken;
  // reading stops at anything else and keeps what it has. Saturates at the
  // largest value of T rather than overflowing.
  explicit Acumulador(const std::string& texto) : valor_(lerTexto(texto)) {}
  Acumulador(const Acumulador&) = default;
  Acumulador& operator=(const Acumulador&) = default;

  T valor() const { return valor_; }
  T& valor() { return valor_; }
  static constexpr int casasDecimais() { return N; }
  T parteDecimal() const { return static_cast<T>(valor_ % static_cast<T>(Misc::potenciaDeDez(N))); }

  virtual std::string texto() const {
    char buf[64];
    // Magnitude in unsigned, so even the most negative value prints.
    unsigned long long mag = valor_ < 0 ? 0ull - static_cast<unsigned long long>(valor_)
                                        : static_cast<unsigned long long>(valor_);
    const char* sinal = valor_ < 0 ? "-" : "";
    if (N == 0) {
      std::snprintf(buf, sizeof buf, "%s%llu", sinal, mag);
    } else {
      const unsigned long long p = static_cast<unsigned long long>(Misc::potenciaDeDez(N));
      std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", sinal, mag / p, N, mag % p);
    }
    return buf;
  }

  static T lerTexto(const std::string& texto) {
    const T maximo = std::numeric_limits<T>::max();
    T v = 0;
    bool ponto = false;
    int abertas = N;
    for (char c : texto) {
      if (c >= '0' && c <= '9') {
        if (ponto && abertas == 0) break;
        const T d = static_cast<T>(c - '0');
        v = (v > (maximo - d) / 10) ? maximo : static_cast<T>(v * 10 + d);
        if (ponto) --abertas;
      } else if (c == '.' && !ponto) {
        ponto = true;
      } else {
        break;
      }
    }
    for (int i = 0; i < abertas; ++i) v = (v > maximo / 10) ? maximo : static_cast<T>(v * 10);
    return v;
  }

 private:
  T valor_;
};

using Dinheiro = Acumulador<long long, 2>;
using PrecoUnitario = Acumulador<long long, 3>;
using Quantidade = Acumulador<long long, 4>;
using Aliquota = Acumulador<int, 2>;

template <typename X>
struct EhAcumulador : std::false_type {};
template <typename T, int N>
struct EhAcumulador<Acumulador<T, N>> : std::true_type {};

}  // namespace DocumentoFiscal
}  // namespace Tarvik
