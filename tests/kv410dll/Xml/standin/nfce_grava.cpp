// A stand-in for the second library's NFC-e entry: it writes its nine
// arguments to the file named by KV_STANDIN_REGISTRO, one per line as
// "<length>:<bytes>" ("null" for a null text), and returns KV_STANDIN_RETORNO.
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
}  // namespace

extern "C" __attribute__((visibility("default"))) int KV410_iImprimirXML_NFCe(char* a1, const char* a2, char* a3,
                                                                              int a4, char* a5, char* a6, int a7,
                                                                              int a8, char* a9) {
  const char* registro = std::getenv("KV_STANDIN_REGISTRO");
  if (registro) {
    FILE* f = std::fopen(registro, "wb");
    if (f) {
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
  }
  const char* r = std::getenv("KV_STANDIN_RETORNO");
  return r ? std::atoi(r) : 1;
}
