#pragma once
// Calls a function of another library that is loaded for that one call and
// unloaded afterwards, so the two libraries share nothing at link time and
// no state of the other one outlives the call.
#include <functional>
#include <string>

namespace BibliotecaDinamica {

// What a caller logs when the library or its function can't be loaded: each
// text is followed by the loader's message.
struct Mensagens {
  const char* fonte;     // source name of the log lines
  const char* funcao;    // function name of the log lines
  int linhaBiblioteca;   // line of the missing-library record
  const char* semBiblioteca;
  int linhaFuncao;       // line of the missing-function record
  const char* semFuncao;
};

// Loads `arquivo` (a bare file name, found by the loader's search path) with
// lazy binding, looks `simbolo` up and returns chamada(address). -27 when the
// library can't be loaded (logged) or lacks the symbol (the loader's message
// also goes to the error stream). The library is unloaded on every path that
// loaded it, also when chamada throws.
int chamar(const char* arquivo, const char* simbolo, const Mensagens& m, const std::function<int(void*)>& chamada);

}  // namespace BibliotecaDinamica
