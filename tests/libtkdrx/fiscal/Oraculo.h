#pragma once
// An independent reading of a fiscal document: pugixml finds each field by
// its path, and the reading rules of the layouts turn its text into the form
// the model should hold, so a reader's result can be compared field by field.
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <vector>

namespace oraculo {

enum class Forma {
  Texto,      // Latin-1, bytes below 0x20 as blanks
  Linhas,     // Texto, line feeds kept
  Bruto,      // Latin-1 as read
  Inteiro,    // leading number, as atoi
  Digitos,    // every digit in turn
  Longo,      // leading number, as atoll
  Caractere,  // first byte of Texto
  IndAT,      // first byte when 'A' or 'T'
  IndSN,      // first byte when 'S' or 'N'
  CodigoPag,  // Inteiro when in 1..5 or 10..99
  Dec2,       // amount with 2 decimals, digits past them dropped
  Dec3,
  Dec4,
};

// The text of the first match of `xpath` below `base` (an element's text or an
// attribute's value); `achou` false when nothing matches.
std::string textoDe(pugi::xml_node base, const std::string& xpath, bool& achou);
// What the model holds for that field: `padrao` when absent or not taken.
std::string esperado(pugi::xml_node base, const std::string& xpath, Forma forma, const std::string& padrao);
// The text in one of the forms above.
std::string converter(const std::string& utf8, Forma forma, const std::string& padrao);

// One field: its path, its form, the default, and how to get it from D.
template <typename D>
struct Campo {
  std::string caminho;
  Forma forma;
  std::string padrao;
  std::function<std::string(const D&)> nosso;
};

// Model values in the oracle's text forms.
std::string t(long long v);
std::string c(int caractere);  // "" for 0
template <typename A>
auto t(const A& a) -> decltype(a.texto()) {
  return a.texto();
}

}  // namespace oraculo
