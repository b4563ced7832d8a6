#include "Tags/Cabecalho/TextoCabecalho.h"

#include <cstring>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ProtocolGeneric.h"

namespace TextoCabecalho {
namespace {

struct Palavra {
  const char* chave;
  const char* bytes;
  size_t n;               // bytes to send
  const char* bytesHrd;   // the condensed pair on model type 3, else null
};

// Tried in this order, each over its own length.
const Palavra kPalavras[] = {
    {"<b>", "\x1B\x45\x01", 3, nullptr},
    {"</b>", "\x1B\x45\x00", 3, nullptr},
    {"<s>", "\x1B\x2D\x01", 3, nullptr},
    {"</s>", "\x1B\x2D\x00", 3, nullptr},
    {"<c>", "\x1B\x4D\x01", 3, "\x1B\x16\x01"},
    {"</c>", "\x1B\x4D\x00", 3, "\x1B\x16\x00"},
    {"<xl>", "\x1B\x21\x20", 3, nullptr},
    {"</xl>", "\x1B\x21\x00", 3, nullptr},
    {"<e>", "\x1B\x21\x20", 3, nullptr},
    {"</e>", "\x1B\x21\x00", 3, nullptr},
    {"<l></l>", "\x0A", 1, nullptr},
    {"<n></n>", "\x1B\x21\x00", 3, nullptr},
    {"<da>", "\x1B\x21\x10", 3, nullptr},
    {"</da>", "\x1B\x21\x00", 3, nullptr},
};

const char kEspacamento[] = "<cespl>";
const char kFimEspacamento[] = "</cespl>";
const size_t kMaxDigitos = 3;

bool comeca(const char* text, size_t resta, const char* chave, size_t n) {
  return resta >= n && memcmp(text, chave, n) == 0;
}

void detectada(const Estilo& e, int line, const char* chave) {
  logTag(LogLevel::INFO, e.fonte, e.funcao, line, (std::string("Cabecalho: Tag ") + chave + " detectada.").c_str());
}

bool doHrd() {
  Type_Printer* modelo = Type_Printer::GetInstance();
  return modelo && modelo->getType() == 3;
}

// ESC 3 n with n = N / 144, N the leading digits of at most three characters
// between the keywords (or up to the end of the text without a closing one).
int espacamento(const char* text, size_t resta, std::string& out, const Estilo& e) {
  const size_t inicio = sizeof kEspacamento - 1;
  const size_t lenFim = sizeof kFimEspacamento - 1;
  size_t p = resta;
  for (size_t i = inicio; i + lenFim <= resta; ++i) {
    if (memcmp(text + i, kFimEspacamento, lenFim) == 0) {
      p = i;
      break;
    }
  }
  if (p - inicio > kMaxDigitos) {
    logTag(LogLevel::ERROR, e.fonte, e.funcao, __LINE__,
           "Cabecalho: Parâmetro inválido na tag <cespl></cespl>, valor muito grande .");
    return 0;
  }
  int n = 0;
  for (size_t i = inicio; i < p && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + (text[i] - '0');
  if (e.logaEspacamento) detectada(e, __LINE__, kEspacamento);
  out += '\x1B';
  out += '\x33';
  out += static_cast<char>(n / 144);
  return static_cast<int>(p + lenFim);
}

}  // namespace

int traduzir(const char* text, size_t resta, std::string& out, const Estilo& estilo) {
  for (const Palavra& w : kPalavras) {
    const size_t n = strlen(w.chave);
    if (!comeca(text, resta, w.chave, n)) continue;
    const char* bytes = (w.bytesHrd && estilo.condensadoDoHrd && doHrd()) ? w.bytesHrd : w.bytes;
    out.append(bytes, w.n);
    detectada(estilo, __LINE__, w.chave);
    return static_cast<int>(n);
  }
  if (comeca(text, resta, kEspacamento, sizeof kEspacamento - 1)) return espacamento(text, resta, out, estilo);
  out += text[0];
  return 1;
}

}  // namespace TextoCabecalho
