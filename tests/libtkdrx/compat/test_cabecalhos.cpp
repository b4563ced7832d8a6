// Both public headers in one unit: every entry both declare must be
// declared alike, or this does not compile. The fiscal entry's flag is an
// int here and a bool there, so one of the two is renamed.
#define KV410_iImprimirXML_NFCe KV410_iImprimirXML_NFCe_primeiraBiblioteca
#include "KV410DLL.h"
#undef KV410_iImprimirXML_NFCe
#include "TKDRX.h"

#include <gtest/gtest.h>

#include <type_traits>

// The QR entry the first library looks up by name, with the type it calls.
static_assert(std::is_same<decltype(&KV410_iImprimeQRCode_TextoDireita), int (*)(char*, char*)>::value,
              "the QR entry has the first library's type");
static_assert(std::is_same<decltype(&KV410_iImprimirTexto), int (*)(char*)>::value,
              "the text entry reads up to the terminating zero");
// The NFC-e entry as the first library calls it through its handle (an int
// for the flag), and as that library declares its own (a bool).
static_assert(std::is_same<decltype(&KV410_iImprimirXML_NFCe),
                           int (*)(char*, const char*, char*, int, char*, char*, int, int, char*)>::value,
              "the NFC-e entry takes the flag as an int");
static_assert(std::is_same<decltype(&KV410_iImprimirXML_NFCe_primeiraBiblioteca),
                           int (*)(char*, const char*, char*, int, char*, char*, int, bool, char*)>::value,
              "the first library's NFC-e entry takes the flag as a bool");
static_assert(std::is_same<decltype(&KV410_iImprimirXML), int (*)(char*, const char*, char*, int, char*, char*, int, bool)>::value,
              "the XML file entry keeps the first library's bool");
static_assert(std::is_same<decltype(&KV410_iImprimirXMLString), decltype(&KV410_iImprimirXML)>::value,
              "the XML text entry takes the file entry's arguments");
static_assert(std::is_same<decltype(&KV410_iImprimirBMP), int (*)(char*)>::value &&
                  std::is_same<decltype(&KV410_iImprimirImagem), int (*)(char*)>::value,
              "the image entries take the first library's path");

TEST(Cabecalhos, BothHeadersDeclareTheSharedEntriesAlike) { SUCCEED(); }
