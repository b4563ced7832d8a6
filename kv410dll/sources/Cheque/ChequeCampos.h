#pragma once
// The cheque's six texts checked before anything reaches the printer, and
// the two records the drawing reads: where each item goes (LEIAUTE) and what
// is written (CHEQUE). Each check logs and answers true or false; the print
// operation turns a refusal into -27.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The layout: 14 coordinates of three digits each, times 10, and how many
// trailing digits of the year are printed.
struct LEIAUTE {
  int16_t reservado;
  // 1 value x, 2 value y, 3/4 words line 1 x/y, 5/6 words line 2 x/y,
  // 7/8 payee x/y, 9 right end of city and day, 10 y of city, day, month
  // and year, 11 year x, 12/13 footer x/y, 14 left-margin selector.
  int16_t coordenadas[14];
  char digitosAno;  // '1'..'4'; any other counts as '2'
};

struct CHEQUE {
  char reservado[2];
  char valor[20];
  char moedaSingular[21];
  char moedaPlural[21];
  char favorecido[81];
  char cidade[31];
  int dia;
  int mes;  // 1..12 once the date was accepted
  int ano;
  char rodape[334];
};

// Copies text into a record field, cut to the field's capacity minus one.
template <size_t N>
void copiarCampo(char (&campo)[N], const std::string& texto) {
  const size_t n = texto.size() < N - 1 ? texto.size() : N - 1;
  std::memcpy(campo, texto.data(), n);
  campo[n] = '\0';
}

// 1 when every field passes, -27 at the first refusal.
int Check_AllParameters(std::string layout, std::string value, std::string payee, std::string city,
                        std::string footer);
// Exactly 45 decimal digits.
bool Verifica_Leiaute(std::string layout);
// Digits stating one amount: at most 14 of them, at most one ',' with at most
// two digits after it, and '.' only between groups of three digits before the
// ','. The empty value passes.
bool Validar_Valor(std::string value);
// The length in bytes is at most max.
bool Verifica_Tamanho(std::string text, int max);
// Every byte a decimal digit (the empty text too).
bool Is_Number(std::string text);
// Six or eight digits, '/' skipped, month 1..12: day, month and year stored.
bool Validar_Data(std::string date, CHEQUE* cheque);
// Fills the record from a layout Verifica_Leiaute accepted.
void ProgramarLeiauteCheque(std::string layout, LEIAUTE* leiaute);
