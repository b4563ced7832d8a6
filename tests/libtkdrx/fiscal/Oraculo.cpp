/*
 * Works out the value a test expects for one field: esperado looks the path up with textoDe and,
 * on a match, has converter apply the field's form. The default stands in for a missing field and,
 * in some forms, for a present text the form rejects. Amounts are handled as text throughout, so
 * no floating-point rounding enters.
 */
#include "Oraculo.h"

#include <cstdlib>

#include "misc/Misc.h"

namespace oraculo {

std::string textoDe(pugi::xml_node base, const std::string& xpath, bool& achou) {
  achou = false;
  pugi::xpath_node x;
  try {
    x = base.select_node(xpath.c_str());
  } catch (const pugi::xpath_exception&) {
    return "";
  }
  // The attribute is tested first because node() is null for an attribute match, which the next
  // test would report as absent.
  if (x.attribute()) {
    achou = true;
    return x.attribute().value();
  }
  if (!x.node()) return "";
  // An empty element counts as found, so esperado converts "" (Dec2 gives "0.00") instead of
  // returning the default.
  achou = true;
  // Text and CDATA children together, as the element's content.
  std::string s;
  for (pugi::xml_node k : x.node().children())
    if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata) s += k.value();
  return s;
}

namespace {
// Cuts and never rounds: with n = 2, "007.509" gives "7.50", ".5" gives "0.50" and "" gives
// "0.00".
std::string decimal(const std::string& s, int n) {
  std::string inteiro, fracao;
  size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') inteiro += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(fracao.size()) < n) fracao += s[i++];
  }
  while (inteiro.size() > 1 && inteiro[0] == '0') inteiro.erase(0, 1);
  if (inteiro.empty()) inteiro = "0";
  while (static_cast<int>(fracao.size()) < n) fracao += '0';
  return inteiro + "." + fracao;
}

std::string limpo(const std::string& s, bool linhas) {
  std::string r = s;
  // Without the cast, Latin-1 letters from 0x80 up would be negative where char is signed, and
  // would be blanked too.
  for (char& ch : r)
    if (static_cast<unsigned char>(ch) < 0x20 && !(linhas && ch == '\n')) ch = ' ';
  return r;
}
}  // namespace

std::string converter(const std::string& utf8, Forma forma, const std::string& padrao) {
  const std::string l1 = Misc::utf8ParaLatin1(utf8);
  switch (forma) {
    case Forma::Texto:
      return limpo(l1, false);
    case Forma::Linhas:
      return limpo(l1, true);
    case Forma::Bruto:
      return l1;
    case Forma::Inteiro:
      return std::to_string(std::atoi(utf8.c_str()));
    case Forma::Longo:
      return std::to_string(std::atoll(utf8.c_str()));
    case Forma::Digitos: {
      long long v = 0;
      for (char ch : utf8)
        if (ch >= '0' && ch <= '9') v = v * 10 + (ch - '0');
      return std::to_string(v);
    }
    // Blanking comes first, so a leading control byte gives a blank; only an empty text takes the
    // default.
    case Forma::Caractere: {
      const std::string s = limpo(l1, false);
      return s.empty() ? padrao : s.substr(0, 1);
    }
    case Forma::IndAT:
      return (!l1.empty() && (l1[0] == 'A' || l1[0] == 'T')) ? l1.substr(0, 1) : padrao;
    case Forma::IndSN:
      return (!l1.empty() && (l1[0] == 'S' || l1[0] == 'N')) ? l1.substr(0, 1) : padrao;
    // "05" gives "5", while "07" falls between the two ranges and gives the default.
    case Forma::CodigoPag: {
      const int v = std::atoi(utf8.c_str());
      return ((v >= 1 && v <= 5) || (v >= 10 && v <= 99)) ? std::to_string(v) : padrao;
    }
    case Forma::Dec2:
      return decimal(utf8, 2);
    case Forma::Dec3:
      return decimal(utf8, 3);
    case Forma::Dec4:
      return decimal(utf8, 4);
  }
  return padrao;
}

std::string esperado(pugi::xml_node base, const std::string& xpath, Forma forma, const std::string& padrao) {
  bool achou;
  const std::string s = textoDe(base, xpath, achou);
  return achou ? converter(s, forma, padrao) : padrao;
}

std::string t(long long v) { return std::to_string(v); }
// For 0 the text is empty rather than one NUL byte, which would not compare equal to a "" default.
std::string c(int caractere) { return caractere ? std::string(1, static_cast<char>(caractere)) : std::string(); }

}  // namespace oraculo
