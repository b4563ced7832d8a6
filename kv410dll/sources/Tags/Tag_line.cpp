/*
 * Draws a horizontal rule sized for the printer model and returns its raster as the opening
 * answer. With no model instance, or a type the switch does not list, the answer is empty.
 */
#include "Tags/Tag_line.h"

#include <cstring>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "Imagem/ImagemPB.h"

namespace {
const char* const SRC = "sources/Tags/Tag_line";
char vazio[1] = {0};
}  // namespace

Tagln::Tagln() { definirTags("<ln>", 9, "</ln>", 5); }

char* Tagln::getBytes() {
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Iniciando");
  openLen = 4;
  closeLen = 5;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Alocação de memória OK.");
  memset(mybytes, 0, 50);
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Limpar posições da memória OK.");
  size = 0;
  // Replaces the 4 set above: <ln> and </ln> together are 4 + 5 characters, the length also given
  // to definirTags.
  openLen = 9;
  Type_Printer* modelo = Type_Printer::GetInstance();
  if (!modelo) return mybytes;
  std::string regua;
  {
    ImagemPB imagem;
    switch (modelo->getType()) {
      case 0:
      case 3: regua = imagem.DrawHorizontalLine(0, 511, 2); break;
      case 1:
      case 2:
      case 4: regua = imagem.DrawHorizontalLine(0, 572, 2); break;
      default: break;
    }
  }
  // A raster larger than mybytes is dropped whole and size stays 0; a cut one would not match the
  // dimensions in its header.
  if (regua.size() <= static_cast<size_t>(TAM_BYTES)) {
    memcpy(mybytes, regua.data(), regua.size());
    size = static_cast<int>(regua.size());
  }
  return mybytes;
}

char* Tagln::getBytes2() {
  memset(mybytes, 0, 4);
  size = 0;
  return vazio;
}

KV_DEFINE_TAG(Tagln)
