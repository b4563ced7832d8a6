/*
 * Checks the text fields of a cheque and turns two of them, the layout and the date, into numbers.
 * Check_AllParameters runs the checks in a fixed order and stops at the first refusal; the date
 * goes separately through Validar_Data, which also stores it. ProgramarLeiauteCheque converts
 * without checking characters, so Verifica_Leiaute must have accepted the layout before. Reasons
 * for a refusal go to the log, while callers see only the result.
 */
#include "Cheque/ChequeCampos.h"

#include "Utils/Log.h"

namespace {
// Log texts are Latin-1 bytes, as the log writes them.
const char* const SRC = "sources/Cheque/Cheque";

// Entries carry the same source tag as those of Cheque.cpp, so the function name tells them apart.
void info(const char* fn, int line, const std::string& text) { log(LogLevel::INFO, SRC, fn, line, text); }
void error(const char* fn, int line, const std::string& text) { log(LogLevel::ERROR, SRC, fn, line, text); }

// A plain range test, valid for Latin-1 bytes that are negative as char, which isdigit does not
// accept.
bool digito(char c) { return c >= '0' && c <= '9'; }

// Where the separators stand: one ',' at most, two digits after it at most,
// and every '.' closing a group of one to three digits (three after the
// first) and followed by three digits before the ',' or the end.
bool separadoresNoLugar(const std::string& valor) {
  // "1.234,56" passes: decimals "56", then groups of 1 and 3 digits. "12.50" fails because its
  // second group has 2 digits. A second ',' lands in the decimals and fails there, by length or as
  // a non-digit.
  const size_t virgula = valor.find(',');
  if (virgula != std::string::npos) {
    const std::string decimais = valor.substr(virgula + 1);
    if (decimais.size() > 2) return false;
    for (char c : decimais)
      if (!digito(c)) return false;
  }
  // Without a ',' the position is npos and substr takes the whole value.
  const std::string inteiro = valor.substr(0, virgula);
  if (inteiro.find('.') == std::string::npos) return true;
  size_t inicio = 0;
  for (bool primeiro = true;; primeiro = false) {
    const size_t ponto = inteiro.find('.', inicio);
    const size_t n = (ponto == std::string::npos ? inteiro.size() : ponto) - inicio;
    // The first group may have 1 to 3 digits, so a leading '.' fails with 0; the later ones need
    // exactly 3, so a trailing '.' fails too.
    if (primeiro ? (n < 1 || n > 3) : n != 3) return false;
    if (ponto == std::string::npos) return true;
    inicio = ponto + 1;
  }
}
}  // namespace

// An empty text counts as a number; Verifica_Leiaute tests the length first, so it never asks
// about one.
bool Is_Number(std::string text) {
  info("Is_Number", __LINE__, "Imprime Cheque: Func is number");
  for (char c : text)
    if (!digito(c)) return false;
  info("Is_Number", __LINE__, "Imprime Cheque: Func is number saindo.");
  return true;
}

bool Verifica_Tamanho(std::string text, int max) {
  info("Verifica_Tamanho", __LINE__, "Imprime Cheque: Verificando tamanho do campo.");
  // The sign is tested before the cast, which would turn a negative max into a huge limit. The
  // size is in bytes, not characters.
  return max >= 0 && text.size() <= static_cast<size_t>(max);
}

// Accepts exactly 45 digits, the form ProgramarLeiauteCheque relies on when it cuts the text into
// numbers.
bool Verifica_Leiaute(std::string layout) {
  if (layout.size() > 45) {
    error("Verifica_Leiaute", __LINE__, "Imprime Cheque: Leiaute \xE9 maior que 45 bytes.");
    return false;
  }
  if (layout.size() <= 44) {
    error("Verifica_Leiaute", __LINE__, "Imprime Cheque: Tamanho do campo leiute menor que 45 bytes.");
    return false;
  }
  info("Verifica_Leiaute", __LINE__, "Imprime Cheque: Verificando se \xE9 somente numeros.");
  if (!Is_Number(layout)) {
    error("Verifica_Leiaute", __LINE__, "Imprime Cheque: Contem letra no campo leiute.");
    return false;
  }
  info("Verifica_Leiaute", __LINE__, "Imprime Cheque: Fim de verifica\xE7\xE3o leiuate.");
  return true;
}

bool Validar_Valor(std::string value) {
  info("Validar_Valor", __LINE__, "Imprime Cheque:Func Valid value inicio.");
  int digitos = 0;
  for (char c : value) {
    if (c == ',' || c == '.') continue;
    if (!digito(c)) {
      error("Validar_Valor", __LINE__,
            std::string("Imprime Cheque: Formato do campo valor inv\xE1lido.Caracter n\xE3o valido = ") + c);
      return false;
    }
    // Only digits count towards the limit of 14: "1.234,56" counts as 6.
    if (++digitos == 15) {
      error("Validar_Valor", __LINE__, "Imprime Cheque: Tamanho do campo valor maior que 14 bytes.");
      return false;
    }
  }
  // "1,234" would be worded as 234 cents and "12.50" as 1250 reais: a value
  // whose separators could read two ways is never printed.
  if (!separadoresNoLugar(value)) {
    error("Validar_Valor", __LINE__,
          "Imprime Cheque: Formato do campo valor inv\xE1lido.Separador fora de posi\xE7\xE3o = " + value);
    return false;
  }
  info("Validar_Valor", __LINE__, "Imprime Cheque:Func Valid value saindo.");
  return true;
}

// Slashes are dropped wherever they stand, and the cheque is written only once all the checks have
// passed, so a refusal leaves it as it was.
bool Validar_Data(std::string date, CHEQUE* cheque) {
  std::string digitos;
  for (char c : date) {
    if (c == '/') continue;
    if (!digito(c)) {
      error("Validar_Data", __LINE__,
            std::string("Imprime Cheque: Formato do campo data inv\xE1lido.Caracter n\xE3o valido = ") + c);
      return false;
    }
    digitos += c;
  }
  // DDMMAA or DDMMAAAA: any other count has no one reading.
  if (digitos.size() != 6 && digitos.size() != 8) {
    error("Validar_Data", __LINE__, "Imprime Cheque: Formato de Data incorreto. = " + digitos);
    return false;
  }
  const int mes = std::stoi(digitos.substr(2, 2));
  if (mes < 1 || mes > 12) {
    error("Validar_Data", __LINE__, "Imprime Cheque: M\xEAs da data inv\xE1lido. = " + digitos);
    return false;
  }
  cheque->dia = std::stoi(digitos.substr(0, 2));
  cheque->mes = mes;
  // Takes the rest of the digits, so the year stays as written: "01/02/24" gives 24 and
  // "01/02/2024" gives 2024.
  cheque->ano = std::stoi(digitos.substr(4));
  return true;
}

// The first 42 digits are 14 coordinates of three digits, each multiplied by 10: "012" becomes
// 120, and the largest, "999", becomes 9990, which fits an int16_t. The last digit is kept as a
// character, not a number. A layout that is too short changes nothing, so the caller clears the
// structure beforehand.
void ProgramarLeiauteCheque(std::string layout, LEIAUTE* leiaute) {
  if (layout.size() < 45) return;
  for (int k = 0; k < 14; ++k)
    leiaute->coordenadas[k] = static_cast<int16_t>(std::stoi(layout.substr(3 * static_cast<size_t>(k), 3)) * 10);
  leiaute->digitosAno = layout[44];
}

// Gives 1 or -27, never another value. The parameters are std::string, so the caller must have
// ruled out null pointers.
int Check_AllParameters(std::string layout, std::string value, std::string payee, std::string city,
                        std::string footer) {
  info("Check_AllParameters", __LINE__, "Imprime Cheque: Verificando Leiaute.");
  if (!Verifica_Leiaute(layout)) return -27;
  info("Check_AllParameters", __LINE__, "Imprime Cheque: Validando valor");
  if (!Validar_Valor(value)) return -27;
  if (!Verifica_Tamanho(payee, 45)) {
    error("Check_AllParameters", __LINE__, "Imprime Cheque: Tamanho do campo favorecido maior que 45 bytes.");
    return -27;
  }
  if (!Verifica_Tamanho(city, 27)) {
    error("Check_AllParameters", __LINE__, "Imprime Cheque: Tamanho do campo cidade maior que 27 bytes.");
    return -27;
  }
  if (!Verifica_Tamanho(footer, 70)) {
    error("Check_AllParameters", __LINE__, "Imprime Cheque: Tamanho do campo rodape maior que 70 bytes.");
    return -27;
  }
  return 1;
}
