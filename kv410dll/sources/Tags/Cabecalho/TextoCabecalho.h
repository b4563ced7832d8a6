#pragma once
// The small markup of header texts (bold, underline, condensed, print modes,
// line feeds, line spacing) as printer bytes, and the walk over such a text.
// The receipt header tag and the page-mode header operations each translate
// with their own settings of the one table.
#include <cstddef>
#include <string>

#include "Protocol/ProtocolGeneric.h"

namespace TextoCabecalho {

struct Estilo {
  const char* fonte;      // log source
  const char* funcao;     // log function
  bool condensadoDoHrd;   // "<c>" / "</c>" as ESC 0x16 on model type 3
  bool logaEspacamento;   // "<cespl>" traced like the other keywords
};

// Appends the bytes of the keyword at the start of text (a '<'), reading at
// most `resta` bytes. Answers the characters consumed: 1 when no keyword
// matches (the '<' is appended as text), 0 for a refused line spacing value.
// The count of a "<cespl>" value that runs to the end of the text reaches
// past that end, which ends the caller's walk.
int traduzir(const char* text, size_t resta, std::string& out, const Estilo& estilo);

// Walks n bytes of text: at '<' comando(position, bytes left) appends its
// bytes and answers the count to skip (below 1 ends the walk as a refusal);
// the two characters \ and n give LF; the literal '<' of a receipt's values
// goes out as '<'; any other byte goes out as it is.
// `texto`, when given, collects the plain text alone (characters and LFs).
template <class Comando>
bool percorrer(const char* text, size_t n, std::string& out, std::string* texto, Comando comando) {
  size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '<') {
      const int r = comando(text + i, n - i);
      if (r < 1) return false;
      i += static_cast<size_t>(r);
    } else if (c == MENOR_LITERAL) {
      out += '<';
      if (texto) *texto += '<';
      ++i;
    } else if (c == '\\' && i + 1 < n && text[i + 1] == 'n') {
      out += '\n';
      if (texto) *texto += '\n';
      i += 2;
    } else {
      out += c;
      if (texto) *texto += c;
      ++i;
    }
  }
  return true;
}

}  // namespace TextoCabecalho
