/*
 * Repeats one character across a text line: the character comes from between the keywords, the
 * width from the printer model. The argument pointer and the skipline switch are those of
 * ProtocolTagGeneric.
 */
#include "Tags/Tag_tc.h"

#include <cstring>

#include "Communication/Abstract_Printer.h"

namespace {
const char* const SRC = "sources/Tags/Tag_tc";
}

Tagtc::Tagtc() { definirTags("<tc>", 4, "</tc>", 5); }

int Tagtc::larguraLinha(int tipo) {
  switch (tipo) {
    case 0: return 42;
    case 1:
    case 2:
    case 4: return 48;
    case 3: return 44;
    default: return 0;
  }
}

char* Tagtc::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Iniciando");
  openLen = 4;
  closeLen = 5;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Alocação de memória OK.");
  // Fifty zeroed bytes cover the longest answer, 49: a line feed, 47 characters and a 0x00.
  memset(mybytes, 0, 50);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  const char* arg = ProtocolTagGeneric::ptAux ? ProtocolTagGeneric::ptAux + 4 : nullptr;
  // Exactly one printable character between the keywords: a control byte
  // would reach the printer around the interpreter's filter.
  unsigned char x = arg ? static_cast<unsigned char>(arg[0]) : 0;
  // A null ptAux gives x = 0 and fails the first test, so arg + 1 is not evaluated on null; keep
  // this order.
  if (x < 0x20 || strncmp(arg + 1, "</tc>", 5) != 0) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag <tc>*</tc>: Parâmetro inválido.");
    return recusar(TagErro::INVALIDO);
  }
  Type_Printer* modelo = Type_Printer::GetInstance();
  // No model instance becomes type -1, whose width is 0.
  int w = larguraLinha(modelo ? modelo->getType() : -1);
  if (!ProtocolTagGeneric::skipline) {
    // The last of the w bytes stays 0x00 from the memset: type 0 gets 41 characters and a zero.
    if (w > 1) memset(mybytes, x, static_cast<size_t>(w - 1));
    size = w;
  } else {
    mybytes[0] = '\n';
    if (w > 1) memset(mybytes + 1, x, static_cast<size_t>(w - 1));
    // One more for the line feed, 43 for type 0; a width of 0 leaves the line feed alone.
    size = w + 1;
  }
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Tagtc::getBytes2() {
  memset(mybytes, 0, 4);
  size = 0;
  logTag(LogLevel::DEBUG, SRC, "getBytes2", __LINE__, "retornando tamanho = 0 e bytes = 0 .");
  return mybytes;
}

KV_DEFINE_TAG(Tagtc)
