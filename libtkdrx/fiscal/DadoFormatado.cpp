/*
 * Punctuates identifiers, dates and hours for printing, while the stored text stays raw.
 * Fixed-length kinds share pontuar, which takes group sizes and separators; IM groups from the
 * right, and Data also reorders its parts.
 */
#include "fiscal/DadoFormatado.h"

#include <initializer_list>

namespace Tarvik {
namespace DocumentoFiscal {

namespace {

// Groups of the raw text with a separator after each but the last; `tamanhos`
// must add up to the text's length.
std::string pontuar(const std::string& t, size_t esperado, std::initializer_list<size_t> tamanhos,
                    const char* separadores) {
  // Guards the group copying below: a CEP of 12345678 becomes 12345-678, while seven characters
  // come back untouched.
  if (t.size() != esperado) return t;
  std::string r;
  r.reserve(t.size() + tamanhos.size());
  size_t pos = 0;
  size_t i = 0;
  for (size_t n : tamanhos) {
    if (i > 0) r += separadores[i - 1];
    r.append(t, pos, n);
    pos += n;
    ++i;
  }
  return r;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const DadoFormatado& dado) { return os << dado.formatar(); }

std::string CNPJ::formatar() const { return pontuar(*this, 14, {2, 3, 3, 4, 2}, "../-"); }

std::string CPF::formatar() const { return pontuar(*this, 11, {3, 3, 3, 2}, "..-"); }

std::string CEP::formatar() const { return pontuar(*this, 8, {5, 3}, "-"); }

std::string IM::formatar() const {
  const std::string& t = *this;
  std::string r;
  size_t l = t.size();
  // Strictly greater than 3, so no point leads the result: 123456 becomes .456, then 123.456.
  // Empty text stays empty.
  while (l > 3) {
    r.insert(0, t, l - 3, 3);
    r.insert(0, 1, '.');
    l -= 3;
  }
  r.insert(0, t, 0, l);
  return r;
}

std::string Data::formatar() const {
  const std::string& t = *this;
  // The length test also keeps substr from throwing on short text.
  if (t.size() != 8) return t;
  return t.substr(6, 2) + '/' + t.substr(4, 2) + '/' + t.substr(0, 4);
}

std::string Horario::formatar() const { return pontuar(*this, 6, {2, 2, 2}, "::"); }

}  // namespace DocumentoFiscal

namespace SAT {

std::string NumeroSerie::formatar() const {
  return DocumentoFiscal::pontuar(*this, 9, {3, 3, 3}, "..");
}

}  // namespace SAT
}  // namespace Tarvik
