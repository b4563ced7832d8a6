#pragma once
// The markup tags of printed text: how a tag's content is checked and what
// each tag does.
#include <functional>
#include <string>

namespace TARVIK_DRX {

// Checks on a tag's content. Lengths and values compare as unsigned, so -1
// means no limit; the value limits act only on numeric contents.
struct ValidacaoTag {
  int numerico = 0;
  int tamanhoMinimo = 0;
  int tamanhoMaximo = -1;
  int valorMinimo = 0;
  int valorMaximo = -1;
  int buscarFechamento = 0;  // 1: the opening tag skips straight to its closing tag
};

// One tag: either an opening and closing action, or an action on its content
// (the text or its decimal value).
struct DescritorTag {
  ValidacaoTag validacao;
  std::string nome;
  std::function<void()> abrir;
  std::function<void()> fechar;
  std::function<void(const std::string&)> conteudo;
  std::function<void(unsigned int)> numero;

  DescritorTag(const std::string& nome, std::function<void()> abrir, std::function<void()> fechar,
               const ValidacaoTag& validacao = ValidacaoTag());
  DescritorTag(const std::string& nome, std::function<void(const std::string&)> conteudo,
               const ValidacaoTag& validacao = ValidacaoTag());
  DescritorTag(const std::string& nome, std::function<void(unsigned int)> numero,
               const ValidacaoTag& validacao = ValidacaoTag());

  // False, with one line on std::cerr, for the first check the content fails.
  bool validarConteudo(const std::string& conteudo) const;
};

// Decimal value of a content of digits, held at 4294967295 past it.
unsigned int valorDecimalSaturado(const std::string& digitos);

}  // namespace TARVIK_DRX
