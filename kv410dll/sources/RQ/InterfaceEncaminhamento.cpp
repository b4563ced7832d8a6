// The two entries served by another library: each loads it for the one call,
// hands the arguments over unchanged and answers its result. The other
// library drives the same device, so the call holds this library's lock: a
// print here and a hand-over never interleave on the printer.
#include "KV410DLL.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/InterfaceLock.h"
#include "Utils/BibliotecaDinamica.h"

namespace {
const char* const SRC = "sources/RQ/Interface";

// A library name that leads back here would call this entry again and again
// until the stack runs out.
int propria(const BibliotecaDinamica::Mensagens& m, const char* simbolo) {
  logTexto(LogLevel::ERROR, m.fonte, m.funcao, m.linhaFuncao,
           std::string(m.semFuncao) + simbolo + " desta mesma biblioteca");
  return -27;
}
}  // namespace

extern "C" {

int KV410_iImprimirXML_NFCe(char* a1, const char* a2, char* a3, int a4, char* a5, char* a6, int a7, bool a8,
                            char* a9) {
  try {
    CallLock lock;
    const char* F = "KV410_iImprimirXML_NFCe";
    logTag(LogLevel::INFO, SRC, F, __LINE__, "KV410_iImprimirXML_NFCe::Iniciando KV410_iImprimirXML_NFCe.");
    // The other library takes the flag as an int.
    typedef int (*Funcao)(char*, const char*, char*, int, char*, char*, int, int, char*);
    static const BibliotecaDinamica::Mensagens M = {
        SRC, F, __LINE__, "KV410_iImprimirXML_NFCe::Não foi possivel carregar a libTarvikImp. ->",
        __LINE__, "KV410_iImprimirXML_NFCe::Não foi possivel carregar a função. ->"};
    return BibliotecaDinamica::chamar("libTarvikImp.so", F, M, [&](void* f) {
      if (f == reinterpret_cast<void*>(&KV410_iImprimirXML_NFCe)) return propria(M, F);
      return reinterpret_cast<Funcao>(f)(a1, a2, a3, a4, a5, a6, a7, a8 ? 1 : 0, a9);
    });
  } catch (...) {
    return 0;
  }
}

int KV410_iImprimeQRCode_TextoDireita(char* qrcode, char* texto) {
  try {
    CallLock lock;
    const char* F = "KV410_iImprimeQRCode_TextoDireita";
    logTag(LogLevel::INFO, SRC, F, __LINE__,
           "KV410_iImprimeQRCode_TextoDireita::Iniciando KV410_iImprimeQRCode_TextoDireita.");
    typedef int (*Funcao)(const char*, const char*);
    static const BibliotecaDinamica::Mensagens M = {
        SRC, F, __LINE__, "KV410_iImprimeQRCode_TextoDireita::Não foi possivel carregar a libTKDRX. ->",
        __LINE__, "KV410_iImprimeQRCode_TextoDireita::Não foi possivel carregar a função. ->"};
    return BibliotecaDinamica::chamar("libTKDRX.so", F, M, [&](void* f) {
      if (f == reinterpret_cast<void*>(&KV410_iImprimeQRCode_TextoDireita)) return propria(M, F);
      return reinterpret_cast<Funcao>(f)(qrcode, texto);
    });
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
