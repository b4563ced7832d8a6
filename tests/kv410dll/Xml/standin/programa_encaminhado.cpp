// Calls the two forwarding entries of the shared library, the other library
// found by the loader's search path alone, and prints both results.
#include <cstdio>

#include "KV410DLL.h"

int main() {
  char xml[] = "<NFe>y</NFe>", aut[] = "2026-12-24T10:00:00", token[] = "000002", csc[] = "CSC-PROGRAMA",
       pago[] = "10.00", qr[] = "http://qr.example/x", texto[] = "<b>Texto</b>";
  const int a = KV410_iImprimirXML_NFCe(xml, "987", aut, 16, token, csc, 1, true, pago);
  const int b = KV410_iImprimeQRCode_TextoDireita(qr, texto);
  std::printf("%d %d\n", a, b);
  return 0;
}
