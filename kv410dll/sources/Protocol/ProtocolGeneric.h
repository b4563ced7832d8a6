#pragma once
// The interface every markup tag implements. The interpreter asks each tag,
// at a '<', whether the text there begins with its opening or its closing
// keyword; the tag answers the printer bytes (mybytes, size bytes) and says
// through openLen / closeLen how many characters it consumed.
//
// A tag refuses by answering one of the constant texts below with size 4; the
// interpreter then ends the whole print with that code.
#include <string>

#include "Utils/Log.h"

class ProtocolGeneric {
 public:
  ProtocolGeneric();
  virtual ~ProtocolGeneric();

  virtual char* getBytes();
  virtual int getSize();
  virtual char* getBytes2();

  // Capacities of the blocks the constructor allocates.
  static const int TAM_TAG = 500;
  static const int TAM_BYTES = 25000;

  char* openTag;   // NUL-terminated keyword; for an empty pair, the whole pair
  char* closeTag;  // "1" when the opening keyword holds the whole pair
  int openLen;
  int closeLen;
  char* mybytes;   // may be replaced by a larger block from realloc, never by a constant
  int size;

 protected:
  void inicializaBytes();
  // Writes both keywords and their consumed lengths.
  void definirTags(const char* abertura, int lenAbertura, const char* fechamento, int lenFechamento);
  // An empty answer: nothing to send.
  char* semSaida();
  // Copies n bytes into mybytes and answers them.
  char* responder(const char* bytes, int n);
  // A refusal: one of the texts below, with size 4.
  char* recusar(const char* erro);
};

class ProtocolTagGeneric : public ProtocolGeneric {
 public:
  ProtocolTagGeneric();
  ~ProtocolTagGeneric() override;

  // The '<' being converted; null before the first conversion.
  static char* ptAux;
  // The start of the whole text being converted.
  static char* ptAux_all;
  // Line feed before the alignment, margin and line commands.
  static bool skipline;

  static void SetBytesCb(char* text);
  static void SetBytesIni(char* text);
  // Refreshes skipline from CFG::ENTER_ALINHAMENTO; the argument is unused.
  static void check_skipline(int position);
};

// Refusal texts of a tag, and what the interpreter makes of them.
namespace TagErro {
extern const char* const FALHA;      // "-1": image tag failure
extern const char* const INVALIDO;   // "-99": argument refused
extern const char* const COMUNICACAO;  // "0": communication failure
extern const char* const GENERICO;   // "-27": no text, or the tag's own work failed
}  // namespace TagErro

// A decimal number read the way strtol reads it (blanks, sign, digits; 0 when
// there are none), held to the range of a 32-bit int whatever `long` is.
int lerNumero(const char* text);

// Prints as '<' and opens no tag: the receipt renderers write it in place of
// every '<' of a document's values. It is a control byte, which the markup
// printers never send as itself.
const char MENOR_LITERAL = '\x1F';

// True when the low four bits of a configuration switch are 1 ("1").
inline bool chaveLigada(char c) { return (c & 0x0F) == 1; }

// Log call for the tags and the interpreter: messages are written here in
// UTF-8 and go to the log in the library's single-byte form.
void logTag(LogLevel level, const char* source, const char* function, int line, const char* message);
// For messages that carry printed text, which is already single-byte.
void logTexto(LogLevel level, const char* source, const char* function, int line, const std::string& message);

// Every tag module names its class with this once; the interpreter's table
// (Protocol/TagList.h) then refers to it by the same name.
#define KV_DEFINE_TAG(Classe) \
  ProtocolGeneric* kvNovaTag_##Classe() { return new Classe(); }
