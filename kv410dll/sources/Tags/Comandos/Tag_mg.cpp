/*
 * Turns two numbers into a left margin and a printing width, sent as a pair of commands. getBytes
 * copies out the argument, validaConteudo splits it, and the dot counts are checked before
 * anything is written to mybytes. A refusal therefore never leaves half a command behind.
 */
#include "Tags/Comandos/Tag_mg.h"

#include <cstring>
#include <string>

#include "Tags/ArgumentoNumerico.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_mg";

// Low and high byte of a dot count (0 to 512).
void escreverPar(char* p, int v) {
  // 452 dots become 196 and 1, since 256 + 196 = 452.
  p[0] = static_cast<char>(v % 256);
  p[1] = static_cast<char>(v / 256);
}
}  // namespace

Tag_mg::Tag_mg() { definirTags("<mg>", 4, "</mg>", 5); }

bool Tag_mg::validaConteudo(const char* text, int* values) {
  // Room for four characters and a terminator; a fifth character in a field is refused before it
  // is stored.
  char campo[MAX_CAMPO + 1] = {0};
  int len = 0;
  int guardados = 0;
  bool resultado = false;
  for (size_t i = 0;; ++i) {
    char c = text[i];
    if (c == '|' || c == ';' || c == '\0') {
      campo[len] = '\0';
      int v = lerNumero(campo);
      resultado = false;
      // Zero is treated as no number, so "0|5" stores at most one value and getBytes refuses it.
      if (v != 0) {
        // Checked before the write, since the caller's array has just MAX_NUMEROS places.
        if (guardados == MAX_NUMEROS) return false;
        values[guardados++] = v;
        len = 0;
        resultado = true;
      }
      if (c == '\0') break;
    } else {
      if (len == MAX_CAMPO) return false;
      campo[len++] = c;
    }
  }
  return resultado;
}

char* Tag_mg::getBytes() {
  openLen = 4;
  closeLen = 5;
  char* pos = ProtocolTagGeneric::ptAux;
  if (!pos) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_mg: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* arg = pos + 4;
  int k = buscarFechamento(arg, "</mg>");
  if (k < 0) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_mg: Digite um valor menor.");
    return recusar(TagErro::INVALIDO);
  }
  openLen += k;
  std::string copia(arg, static_cast<size_t>(k));
  // The zeros matter: a second value still at 0 shows that only one number was found.
  int valores[MAX_NUMEROS] = {0, 0};
  // Both margins are needed: a lone number can't tell left from right.
  if (!validaConteudo(copia.c_str(), valores) || valores[1] == 0) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Parametro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  int l = valores[0], r = valores[1];
  int margem = 12 * l;
  // "2|3" gives a margin of 24 and a width of 512 - 24 - 36 = 452. L and R may add up to 42 at
  // most, which leaves 8 dots; 43 would give -4.
  int largura = 512 - 12 * l - 12 * r;
  // Margins that leave no printing width, or a negative margin, would reach
  // the printer as a wrapped 16-bit count (65,000 dots and more).
  if (l < 0 || r < 0 || largura <= 0) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Parametro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  int p = 0;
  // GS L takes effect only at the start of a line, so the line feed has to precede it.
  if (ProtocolTagGeneric::skipline) mybytes[p++] = '\n';
  mybytes[p++] = 0x1D;
  mybytes[p++] = 0x4C;
  escreverPar(mybytes + p, margem);
  p += 2;
  mybytes[p++] = 0x1D;
  mybytes[p++] = 0x57;
  escreverPar(mybytes + p, largura);
  p += 2;
  size = p;
  return mybytes;
}

char* Tag_mg::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_mg)
