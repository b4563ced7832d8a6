// Hands its first argument to the second library as an NFC-e, the library
// found by the loader's search path alone, and prints the result.
#include <cstdio>

#include "Xml/Redirect_Xml.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  char idToken[] = "000001", csc[] = "CSC-DE-TESTE";
  std::printf("%d\n", impXMLNFCe(argv[1], "123", nullptr, 1, idToken, csc, 2, true, nullptr, nullptr));
  return 0;
}
