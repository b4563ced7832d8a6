// The NFC-e consultation addresses: kept until a non-empty one replaces them,
// and taken from the configuration by the facade at construction and at
// every reload.
#include <gtest/gtest.h>

#include "api/Fachada.h"
#include "fiscal/NFCe.h"
#include "support/Bytes.h"

using Tarvik::NFCe::URLsConsultaNFCe;
using Tarvik::NFCe::definirURLsConsulta;
using Tarvik::NFCe::urlsConsultaNFCe;

TEST(URLsConsulta, AnEmptyTextNeverClearsAStoredOne) {
  EXPECT_EQ("", urlsConsultaNFCe().urlConsulta);
  EXPECT_EQ("", urlsConsultaNFCe().urlQRCode);
  const struct {
    const char* onde;
    URLsConsultaNFCe dadas;
    const char* consulta;
    const char* qrcode;
  } passos[] = {
      {"1 both", {"http://consulta/a", "http://qr/a?"}, "http://consulta/a", "http://qr/a?"},
      {"2 only the QR base", {"", "http://qr/b"}, "http://consulta/a", "http://qr/b"},
      {"3 only the address", {"http://consulta/c", ""}, "http://consulta/c", "http://qr/b"},
      {"4 neither", {"", ""}, "http://consulta/c", "http://qr/b"},
  };
  for (const auto& p : passos) {
    definirURLsConsulta(p.dadas);
    EXPECT_EQ(p.consulta, urlsConsultaNFCe().urlConsulta) << p.onde;
    EXPECT_EQ(p.qrcode, urlsConsultaNFCe().urlQRCode) << p.onde;
  }
}

TEST(URLsConsulta, TheFacadeAppliesTheConfiguredAddresses) {
  kvtest::writeFile("CONVERSOR.ini",
                    "[NFCE]\nURL_CONSULTA=http://www.consulta.example/nfce\n"
                    "WS_CONSULTA_QRCODE=http://www.qrcode.example/qr?\n");
  TARVIK_DRX::TKDRX f;
  EXPECT_EQ("http://www.consulta.example/nfce", urlsConsultaNFCe().urlConsulta);
  EXPECT_EQ("http://www.qrcode.example/qr?", urlsConsultaNFCe().urlQRCode);
  // A changed base takes effect at the next reload; an emptied address stays.
  f.configuracao.alterarChave("NFCE", "URL_CONSULTA", "");
  f.configuracao.alterarChave("NFCE", "WS_CONSULTA_QRCODE", "http://outro.example/qr");
  f.recarregarConfiguracao();
  EXPECT_EQ("http://www.consulta.example/nfce", urlsConsultaNFCe().urlConsulta);
  EXPECT_EQ("http://outro.example/qr", urlsConsultaNFCe().urlQRCode);
}
