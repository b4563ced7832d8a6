#pragma once
#include <string>

#include "Tags/Codigo_de_barras/Codebar.h"

// <code128>data</code128>: Code 128, GS k 73, 2 to 255 characters. An even
// run of decimal digits is packed as code set C ("{C" and one byte per pair);
// any other content goes out as it stands (behind "{C" on model type 1), so
// it carries its own code set selection.
class CodebarCode128 : public CodebarGeneric {
 public:
  CodebarCode128();
  char* getBytes() override;
};

// True when no byte of the text is a letter (bytes taken as unsigned).
bool IsLetter(std::string text);
