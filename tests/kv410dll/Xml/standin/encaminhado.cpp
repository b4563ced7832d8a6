// A stand-in for the other library behind the two forwarding entries: each
// function writes its arguments to the file named by KV_STANDIN_REGISTRO,
// appended one per line as "<length>:<bytes>" ("null" for a null text), numbers in
// decimal, and returns KV_STANDIN_RETORNO; the QR function answers -99 for a
// null text, as the real one does.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void texto(FILE* f, const char* s) {
  if (!s) {
    std::fputs("null\n", f);
    return;
  }
  std::fprintf(f, "%zu:", std::strlen(s));
  std::fwrite(s, 1, std::strlen(s), f);
  std::fputc('\n', f);
}
FILE* registro() {
  const char* r = std::getenv("KV_STANDIN_REGISTRO");
  return r ? std::fopen(r, "ab") : nullptr;
}
int retorno() {
  const char* r = std::getenv("KV_STANDIN_RETORNO");
  return r ? std::atoi(r) : 1;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int KV410_iImprimirXML_NFCe(char* a1, const char* a2, char* a3,
                                                                              int a4, char* a5, char* a6, int a7,
                                                                              int a8, char* a9) {
  if (FILE* f = registro()) {
    texto(f, a1);
    texto(f, a2);
    texto(f, a3);
    std::fprintf(f, "%d\n", a4);
    texto(f, a5);
    texto(f, a6);
    std::fprintf(f, "%d\n%d\n", a7, a8);
    texto(f, a9);
    std::fclose(f);
  }
  return retorno();
}

extern "C" __attribute__((visibility("default"))) int KV410_iImprimeQRCode_TextoDireita(const char* qr,
                                                                                        const char* t) {
  if (FILE* f = registro()) {
    texto(f, qr);
    texto(f, t);
    std::fclose(f);
  }
  if (!qr || !t) return -99;
  return retorno();
}
