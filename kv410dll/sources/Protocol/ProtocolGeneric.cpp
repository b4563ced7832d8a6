#include "Protocol/ProtocolGeneric.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "RQ/MasterController.h"
#include "Utils/Utils.h"

namespace TagErro {
const char* const FALHA = "-1";
const char* const INVALIDO = "-99";
const char* const COMUNICACAO = "0";
const char* const GENERICO = "-27";
}  // namespace TagErro

ProtocolGeneric::ProtocolGeneric()
    : openTag(nullptr), closeTag(nullptr), openLen(0), closeLen(0), mybytes(nullptr), size(0) {
  inicializaBytes();
  size = 0;
}

ProtocolGeneric::~ProtocolGeneric() {
  free(mybytes);
  free(openTag);
  free(closeTag);
}

void ProtocolGeneric::inicializaBytes() {
  mybytes = static_cast<char*>(calloc(TAM_BYTES, 1));
  openTag = static_cast<char*>(calloc(TAM_TAG, 1));
  closeTag = static_cast<char*>(calloc(TAM_TAG, 1));
  if (!mybytes || !openTag || !closeTag) {
    free(mybytes);
    free(openTag);
    free(closeTag);
    mybytes = openTag = closeTag = nullptr;
    throw std::bad_alloc();
  }
}

char* ProtocolGeneric::getBytes() { return mybytes; }
int ProtocolGeneric::getSize() { return size; }
char* ProtocolGeneric::getBytes2() { return mybytes; }

void ProtocolGeneric::definirTags(const char* abertura, int lenAbertura, const char* fechamento,
                                  int lenFechamento) {
  strncpy(openTag, abertura, TAM_TAG - 1);
  strncpy(closeTag, fechamento, TAM_TAG - 1);
  openLen = lenAbertura;
  closeLen = lenFechamento;
}

char* ProtocolGeneric::semSaida() {
  memset(mybytes, 0, 4);
  size = 0;
  return mybytes;
}

char* ProtocolGeneric::responder(const char* bytes, int n) {
  memcpy(mybytes, bytes, static_cast<size_t>(n));
  size = n;
  return mybytes;
}

char* ProtocolGeneric::recusar(const char* erro) {
  size = 4;
  return const_cast<char*>(erro);
}

char* ProtocolTagGeneric::ptAux = nullptr;
char* ProtocolTagGeneric::ptAux_all = nullptr;
bool ProtocolTagGeneric::skipline = true;

ProtocolTagGeneric::ProtocolTagGeneric() {}
ProtocolTagGeneric::~ProtocolTagGeneric() {}

void ProtocolTagGeneric::SetBytesCb(char* text) { ptAux = text; }
void ProtocolTagGeneric::SetBytesIni(char* text) { ptAux_all = text; }

void ProtocolTagGeneric::check_skipline(int) {
  skipline = chaveLigada(MasterController::getInstance()->cfg.ENTER_ALINHAMENTO);
}

int lerNumero(const char* text) {
  long long v = strtoll(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

namespace {
bool logLigado() { return logEnabled(); }
}  // namespace

void logTag(LogLevel level, const char* source, const char* function, int line, const char* message) {
  if (!logLigado()) return;
  log(level, source, function, line, Utils::utf8toascii(message));
}

void logTexto(LogLevel level, const char* source, const char* function, int line, const std::string& message) {
  if (!logLigado()) return;
  log(level, source, function, line, message);
}
