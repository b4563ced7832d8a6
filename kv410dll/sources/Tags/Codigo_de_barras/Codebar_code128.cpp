#include "Tags/Codigo_de_barras/Codebar_code128.h"

#include <cctype>
#include <cstring>

#include "Communication/Abstract_Printer.h"

namespace {
const CodebarGeneric::Parametros PARAMETROS = {
    "sources/Tags/Codigo_de_barras/Codebar_code128", "<code128>", "</code128>",
    260, 257, 2, 255, 0x49,
    "Codebar Code128: Iniciando.", "Iniciando",
    "Codebar Code128: Limpar posições da memória OK.",
    "Codebar Code128: Não há dados em SetBytesCb.",
    CodebarGeneric::Armazenado::AO_LOCALIZAR, "Codebar Code128: Conteudo do codigo de barras armazenado.",
    "Codebar Code128: Parâmetro inválido.",
    "Codebar Code128: Retornando bytes.",
    "Codebar Code128: Retornando tamanho = 0 e bytes = 0 .",
};

// Code set C encodes digit pairs only: anything else packed would print
// other digits than the text's.
bool compactavel(const char* s, int n) {
  if (n % 2 != 0) return false;
  for (int i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
}  // namespace

bool IsLetter(std::string text) {
  for (unsigned char c : text)
    if (isalpha(c)) return false;
  return true;
}

CodebarCode128::CodebarCode128() : CodebarGeneric(PARAMETROS) {}

char* CodebarCode128::getBytes() {
  char* erro = nullptr;
  if (!abrir(&erro)) return erro;
  const int L = tamConteudo;
  unsigned char* b = reinterpret_cast<unsigned char*>(mybytes);
  b[0] = 0x1D;
  b[1] = 0x6B;
  b[2] = 0x49;
  if (compactavel(conteudo, L)) {
    // Every pair packed: at most 127 pair values behind "{C", so the count
    // (L / 2 + 2) always matches the bytes that follow it.
    b[3] = static_cast<unsigned char>(L / 2 + 2);
    b[4] = '{';
    b[5] = 'C';
    for (int i = 0; i < L; i += 2)
      b[6 + i / 2] = static_cast<unsigned char>((conteudo[i] - '0') * 10 + (conteudo[i + 1] - '0'));
    size = L / 2 + 6;
  } else {
    Type_Printer* modelo = Type_Printer::GetInstance();
    if (modelo && modelo->getType() == 1) {
      // "{C" and the content must fit the one-byte count.
      if (L + 2 > 255) {
        logar(LogLevel::ERROR, "getBytes", __LINE__, par.invalido);
        return recusar(TagErro::INVALIDO);
      }
      b[3] = static_cast<unsigned char>(L + 2);
      b[4] = '{';
      b[5] = 'C';
      memcpy(b + 6, conteudo, static_cast<size_t>(L));
      size = L + 6;
    } else {
      b[3] = static_cast<unsigned char>(L);
      memcpy(b + 4, conteudo, static_cast<size_t>(L));
      size = L + 4;
    }
  }
  return concluir();
}

KV_DEFINE_TAG(CodebarCode128)
