/*
 * Turns a decimal amount into words by splitting it in stages. Extenso::extenso parses the text
 * into an integer part and a decimal part, processa cuts each into groups of three digits, and aux
 * words one group from the tables, with juntar placing " E " between the words. No state is kept
 * between calls.
 */
#include "Cheque/Extenso.h"

namespace {

// Latin-1: Ê CA, É C9, Ã C3, Õ D5.
const char* const unidades[20] = {"",       "UM",    "DOIS",     "TR\xCAS",  "QUATRO",    "CINCO",     "SEIS",
                                  "SETE",   "OITO",  "NOVE",     "DEZ",      "ONZE",      "DOZE",      "TREZE",
                                  "QUATORZE", "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char* const dezenas[11] = {"",         "DEZ",      "VINTE",   "TRINTA",  "QUARENTA", "CINQUENTA",
                                 "SESSENTA", "SETENTA",  "OITENTA", "NOVENTA", "CEM"};
const char* const centenas[10] = {"",          "CENTO",      "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
                                  "QUINHENTOS", "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};

// Empty table entries are skipped, so a zero digit leaves no stray " E ": 120 gives CENTO E VINTE.
void juntar(std::string& texto, const char* palavra) {
  if (*palavra == '\0') return;
  if (!texto.empty()) texto += " E ";
  texto += palavra;
}

}  // namespace

// The plural literals are split after \xD5 because E is a hex digit and would otherwise be read as
// part of the escape.
const MedidaExtenso medida_inteiros[7] = {
    {"", ""},
    {"MIL", "MIL"},
    {"MILH\xC3O", "MILH\xD5" "ES"},
    {"BILH\xC3O", "BILH\xD5" "ES"},
    {"TRILH\xC3O", "TRILH\xD5" "ES"},
    {"QUATRILH\xC3O", "QUATRILH\xD5" "ES"},
    {"QUINTILH\xC3O", "QUINTILH\xD5" "ES"},
};
const MedidaExtenso medida_decimais[3] = {
    {"MIL\xC9SIMO", "MIL\xC9SIMOS"},
    {"MICRO", "MICROS"},
    {"NANO", "NANOS"},
};
const MedidaExtenso medida_centavos[1] = {{"CENTAVO", "CENTAVOS"}};

std::string aux(int n) {
  if (n < 0 || n > 999) return "";
  // 100 alone is CEM; the table's CENTO serves 101 to 199.
  if (n == 100) return "CEM";
  const int r = n % 100;
  const char* unidade = r <= 19 ? unidades[r] : unidades[n % 10];
  const char* dezena = r <= 19 ? "" : dezenas[(n / 10) % 10];
  std::string texto = centenas[n / 100];
  juntar(texto, dezena);
  juntar(texto, unidade);
  return texto;
}

std::string processa(uint64_t n, const MedidaExtenso* names, int groups) {
  if (n == 0 || groups <= 0) return "";
  std::string resultado;
  // Works from the lowest group up and puts each new group in front. 2001005 gives CINCO, then UM
  // MIL E CINCO, then DOIS MILHÕES E UM MIL E CINCO. A zero group adds neither words nor name.
  for (int i = 0; i < groups && n != 0; ++i, n /= 1000) {
    const int g = static_cast<int>(n % 1000);
    std::string palavras = aux(g);
    if (palavras.empty()) continue;
    const char* nome = names[i][g == 1 ? 0 : 1];
    if (*nome != '\0') palavras += std::string(" ") + nome;
    if (!resultado.empty()) palavras += " E " + resultado;
    resultado = palavras;
  }
  return resultado;
}

std::string Extenso::extenso(std::string value, int decimals, std::string singular, std::string plural) {
  uint64_t inteiro = 0, decimal = 0;
  int casas = 0;
  bool depoisDaVirgula = false;
  for (char c : value) {
    if (c == ',' && !depoisDaVirgula) {
      depoisDaVirgula = true;
    } else if (c >= '0' && c <= '9') {
      if (depoisDaVirgula) {
        decimal = decimal * 10 + static_cast<uint64_t>(c - '0');
        ++casas;
      } else {
        inteiro = inteiro * 10 + static_cast<uint64_t>(c - '0');
      }
    }
  }
  // Pads missing places: "1.234,5" has read 1234 and 5, and the 5 becomes 50 cents.
  for (; casas < decimals; ++casas) decimal *= 10;

  std::string r = processa(inteiro, medida_inteiros, 7);
  // Exactly one million or one billion takes DE before the currency, and exactly 1000 drops the UM
  // that processa puts before MIL.
  if (inteiro == 1000000ULL || inteiro == 1000000000ULL)
    r += " DE";
  else if (inteiro == 1000)
    r = medida_inteiros[1][0];
  r += " ";
  if (inteiro > 1000)
    r += inteiro % 1000 == 1 ? singular : plural;
  else if (inteiro == 1)
    r += singular;
  else if (inteiro >= 2)
    r += plural;

  const std::string centavos =
      decimals == 2 ? processa(decimal, medida_centavos, 1) : processa(decimal, medida_decimais, 3);
  if (!centavos.empty()) {
    // A lone blank means the integer part was zero, so "0,50" reads CINQUENTA CENTAVOS with no
    // currency name or " E " before it.
    if (r == " ")
      r = centavos;
    else
      r += " E " + centavos;
  }
  return r;
}
