#pragma once
// The procedure every barcode tag shares: find the content between the
// keywords, check its length, answer GS k m n d1..dn and make the interpreter
// skip the content. A class is one table of parameters.
#include "Protocol/ProtocolGeneric.h"

class CodebarGeneric : public ProtocolTagGeneric {
 public:
  // Where a class logs its "content stored" message, if it has one.
  enum class Armazenado { NUNCA, AO_LOCALIZAR, APOS_VERIFICAR };

  struct Parametros {
    const char* fonte;  // source path passed to the log
    const char* abertura;
    const char* fechamento;
    int limpar;   // leading bytes of mybytes zeroed by each opening call
    int janela;   // start positions tried for the closing keyword
    int minimo;   // accepted content lengths
    int maximo;
    unsigned char funcao;  // m of GS k
    const char* inicio;
    const char* inicio2;  // a second start line, or null
    const char* limpeza;
    const char* semDados;
    Armazenado quando;
    const char* armazenado;
    const char* invalido;
    const char* retorno;
    const char* fechamentoOk;
  };

  char* getBytes() override;
  char* getBytes2() override;

 protected:
  explicit CodebarGeneric(const Parametros& p);

  // Steps 1 to 7 of the opening call: the reset, then the content located and
  // its length checked. false with the refusal already answered in *erro.
  bool abrir(char** erro);
  // Step 10 and 11: the interpreter skips the content; answers mybytes.
  char* concluir();
  void logar(LogLevel nivel, const char* funcao, int linha, const char* texto) const;

  // Index of the closing keyword from the content position within the first
  // `janela` positions; `janela` when it doesn't begin there or the text ends first.
  static int buscarFechamento(const char* conteudo, const char* fechamento, int len, int janela);

  const Parametros& par;
  const char* conteudo;  // first character after the opening keyword, during one call
  int tamConteudo;
};
