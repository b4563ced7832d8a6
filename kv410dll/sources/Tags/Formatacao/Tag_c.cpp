/*
 * Builds the three-byte condensed-print command for both keywords in one helper: the printer model
 * picks the middle byte and the on/off flag is the last.
 */
#include "Tags/Formatacao/Tag_c.h"

#include <cstring>

#include "Communication/Abstract_Printer.h"

namespace {
const char* const SRC = "sources/Tags/Formatacao/Tag_c";
}

Condensado::Condensado() { definirTags("<c>", 3, "</c>", 4); }

char* Condensado::comando(const char* funcao, bool ligar) {
  openLen = 3;
  closeLen = 4;
  memset(mybytes, 0, 10);
  logTag(LogLevel::DEBUG, SRC, funcao, __LINE__, "Limpar posições da memória OK.");
  if (ligar) logTag(LogLevel::DEBUG, SRC, funcao, __LINE__, "Carregando os bytes à enviar.");
  // The model is asked every time: the printer may have been identified anew.
  Type_Printer* modelo = Type_Printer::GetInstance();
  mybytes[0] = 0x1B;
  // With no model instance the 0x4D form is sent, as for any type other than 3.
  mybytes[1] = (modelo && modelo->getType() == 3) ? 0x16 : 0x4D;
  mybytes[2] = ligar ? 0x01 : 0x00;
  // A fixed count, since the off command ends in a 0x00 that belongs to it.
  size = 3;
  logTag(LogLevel::DEBUG, SRC, funcao, __LINE__, "Retornando bytes.");
  return mybytes;
}

char* Condensado::getBytes() { return comando("getBytes", true); }
char* Condensado::getBytes2() { return comando("getBytes2", false); }

KV_DEFINE_TAG(Condensado)
