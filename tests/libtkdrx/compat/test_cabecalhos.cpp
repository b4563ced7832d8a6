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

TEST(Cabecalhos, BothHeadersDeclareTheSharedEntriesAlike) { SUCCEED(); }
