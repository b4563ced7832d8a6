/*
 * Converts a line spacing argument into a three-byte command. The argument is located between the
 * keywords, range-checked, scaled for the model and written as one byte. The opening length then
 * grows so that the number is consumed along with its keyword.
 */
#include "Tags/Comandos/Tag_cespl.h"

#include <cstring>

#include "Communication/Abstract_Printer.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_cespl";
}

Tag_cespl::Tag_cespl() { definirTags("<cespl>", 7, "</cespl>", 8); }

char* Tag_cespl::getBytes() {
  // Reset on each call, because a successful one lengthens openLen below.
  openLen = 7;
  closeLen = 8;
  if (!ptAux) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag cespl: Não há dados em SetBytes.");
    return recusar(TagErro::GENERICO);
  }
  const char* fim = strstr(ptAux, "</cespl>");
  if (!fim) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag cespl: Parâmetro inválido. sem tag de fechamento.");
    return recusar(TagErro::INVALIDO);
  }
  const char* arg = ptAux + 7;
  int n = lerNumero(arg);
  if (n < 1 || n > 255) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__,
           "Tag cespl: Valor do Parâmetro inválido. O valor deve estar entre 1 e 255");
    return recusar(TagErro::INVALIDO);
  }
  Type_Printer* modelo = Type_Printer::GetInstance();
  // The range check comes before this scaling, so it applies to the number as written: 60 is sent
  // as 30 on types 1 and 2.
  int tipo = modelo ? modelo->getType() : -1;
  // These two models move twice as far per unit.
  if (tipo == 1 || tipo == 2) n /= 2;
  mybytes[0] = 0x1B;
  mybytes[1] = 0x33;
  mybytes[2] = static_cast<char>(n);
  openLen += static_cast<int>(fim - arg);
  size = 3;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Tag_cespl::getBytes2() { return semSaida(); }

KV_DEFINE_TAG(Tag_cespl)
