#pragma once
#include <string>

#include "Imagem/Image.h"
#include "Protocol/ProtocolGeneric.h"

// <cabecalho>[text]</cabecalho>: the receipt header, an optional logo and a
// text area laid out in the printer's page mode. The header comes from a
// fiscal receipt (ImpXml with cabecalho_xml, used once) or from the
// configured CABECALHO; a non-empty content between the keywords replaces
// the header's text part.
class Cabecalho : public ProtocolTagGeneric {
 public:
  Cabecalho();
  ~Cabecalho() override;

  char* getBytes() override;
  char* getBytes2() override;

  // Translates the header keyword at the start of text (a '<'), appending its
  // bytes to the command buffer. Answers the characters consumed (1 for a '<'
  // that starts no keyword) or 0 for a refused element. end bounds the text
  // (null: the text ends at its terminator).
  int getCommand(char* text, const char* end = nullptr);

  static const int TAM_CABECALHO_XML = 500;
  // Set by a fiscal receipt: the next header prints cabecalho_xml, then the
  // flag is cleared.
  static bool ImpXml;
  // The receipt's header text, at most 499 characters and a terminator.
  // Cleared by every constructor and after a header has printed.
  static char cabecalho_xml[TAM_CABECALHO_XML];

 private:
  // Appends the logo block of the file at `path` and sets the logo's width.
  // Null when done, else the refusal text.
  const char* logo(const std::string& path, int tipo, int* largura);
  char* responderComandos(const std::string& bytes);

  Image image;           // the logo's checks and grey conversion
  std::string comandos;  // the header's command bytes
};
