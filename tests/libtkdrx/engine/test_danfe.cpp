// The DANFE NFC-e end to end: DRX_ImprimirDocumentoFiscal through the real
// driver and engine to a fake printer on a pseudo-terminal. The QR code is read
// back from the bands by zxing-cpp and compared with the consultation URL the
// test builds from pugixml's reading of the document and sha1sum's hash.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Bandas.h"
#include "TKDRX.h"
#include "api/Fachada.h"
#include "fiscal/DANFE.h"
#include "misc/Misc.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/SharedData.h"
#include "support/Symbols.h"


#include "FachadaPty.h"
#include "Fiscais.h"

namespace {



struct Bloco {
  std::string cIdToken = "000001", csc = kCSC, protocolo, dataHora, valorPago;
  bool comValorPago = false;
  OpcoesNFCe opcoes() const {
    return OpcoesNFCe{1, cIdToken.c_str(), csc.c_str(), protocolo.empty() ? nullptr : protocolo.c_str(),
                      dataHora.empty() ? nullptr : dataHora.c_str(), comValorPago ? valorPago.c_str() : nullptr};
  }
};

// 1 The sample with the known vector: its QR carries the given hash.
TEST(DANFE, VetorDoQRCode) {
  KV_SHARED_FILE_OR_SKIP(caminho, "fiscal-samples/nfce-proc-homologacao.xml");
  Rig rig(80, true, "[NFCE]\n" + std::string(kBase));
  Bloco b;
  OpcoesNFCe o = b.opcoes();
  ASSERT_EQ(0, DRX_ImprimirDocumentoFiscal(caminho.c_str(), &o, sizeof o, 0, 0));
  const Saida s = rig.colher();
  const auto qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 260, 40);
  ASSERT_EQ(1u, qrs.size());
  EXPECT_EQ("https://nfce.sefaz.example/qrcode?" + parametrosURL(caminho, "000001") +
                "&cHashQRCode=e78f54f0409ad176a4e55b2805208272306ab310",
            qrs[0]);
}

// 2 The project's NFC-e at 80 and 56 mm: the URL against one built from
// pugixml and sha1sum; the QR beside the identification at 80 mm (left),
// centred below it at 56 mm; its side at least 22 mm in whole dots per module.
TEST(DANFE, QRCodeNasDuasLarguras) {
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  const std::string p = parametrosURL(caminho, "000001");
  const std::string esperado = "https://nfce.sefaz.example/qrcode?" + p + "&cHashQRCode=" + sha1sum(p + kCSC);
  ASSERT_EQ(40u, sha1sum(p + kCSC).size());
  for (int bobina : {80, 56}) {
    SCOPED_TRACE(bobina);
    Rig rig(bobina, true, "[NFCE]\n" + std::string(kBase));
    Bloco b;
    OpcoesNFCe o = b.opcoes();
    ASSERT_EQ(0, DRX_ImprimirDocumentoFiscal(caminho.c_str(), &o, sizeof o, 8, 0));
    const Saida s = rig.colher();
    const auto qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 260, 40);
    ASSERT_EQ(1u, qrs.size());
    EXPECT_EQ(esperado, qrs[0]);
    const int res = g_fachada->obterDriver().resolucaoVertical;
    const auto x = colunasDoQR(s);
    EXPECT_GE(x.second - x.first + 2, static_cast<unsigned>(res * 22 / 25.4));
    if (bobina == 80) {
      EXPECT_LT(x.first, 16u);
    } else {
      EXPECT_NEAR(s.largura / 2.0, (x.first + x.second) / 2.0, 12.0);
    }
  }
}

// 3 The option block's refusals, in their order, and the no-printer rule.
TEST(DANFE, RecusasDoBloco) {
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  struct Caso {
    const char* nome;
    int tipo;
    unsigned tamanho;
    std::function<void(Bloco&)> mudar;
    bool nulo, comImpressora;
    int esperado;
  } casos[] = {
      {"bloco nulo", 1, 0, [](Bloco&) {}, true, true, 3},
      {"tipo 3", 3, sizeof(OpcoesNFCe), [](Bloco&) {}, false, true, 5},
      {"tamanho 20", 1, 20, [](Bloco&) {}, false, true, 2},
      {"tamanho menor que o do bloco", 1, sizeof(OpcoesNFCe) - 1, [](Bloco&) {}, false, true, 2},
      {"csc de 5", 1, sizeof(OpcoesNFCe), [](Bloco& b) { b.csc = "12345"; }, false, true, 2},
      {"token vazio", 1, sizeof(OpcoesNFCe), [](Bloco& b) { b.cIdToken = ""; }, false, true, 2},
      {"csc como token", 1, sizeof(OpcoesNFCe), [](Bloco& b) { b.cIdToken = kCSC; }, false, true, 2},
      {"token de 7 digitos", 1, sizeof(OpcoesNFCe), [](Bloco& b) { b.cIdToken = "1234567"; }, false, true, 2},
      {"data de 18", 1, sizeof(OpcoesNFCe),
       [](Bloco& b) {
         b.protocolo = "135260000999999";
         b.dataHora = "2026-11-30T14:32:0";
       },
       false, true, 2},
      {"protocolo sem data", 1, sizeof(OpcoesNFCe), [](Bloco& b) { b.protocolo = "1"; }, false, true, 3},
      {"valor pago 1.234", 1, sizeof(OpcoesNFCe),
       [](Bloco& b) {
         b.comValorPago = true;
         b.valorPago = "1.234";
       },
       false, true, 10},
      {"valor pago 1,2,3", 1, sizeof(OpcoesNFCe),
       [](Bloco& b) {
         b.comValorPago = true;
         b.valorPago = "1,2,3";
       },
       false, true, 10},
      {"sem impressora", 1, sizeof(OpcoesNFCe), [](Bloco&) {}, false, false, 1},
      {"valor pago 12,34", 1, sizeof(OpcoesNFCe),
       [](Bloco& b) {
         b.comValorPago = true;
         b.valorPago = "12,34";
       },
       false, true, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Rig rig(80, k.comImpressora);
    Bloco b;
    k.mudar(b);
    OpcoesNFCe o = b.opcoes();
    o.tipo = k.tipo;
    EXPECT_EQ(k.esperado, DRX_ImprimirDocumentoFiscal(caminho.c_str(), k.nulo ? nullptr : &o, k.tamanho, 0, 0));
    if (k.esperado != 0) {
      {
        std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
        EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(5000));
      }
      EXPECT_TRUE(rig.fake.waitDelivered());
      Saida s;
      std::string erro;
      ASSERT_TRUE(kvtest::decodificar(rig.fake.received(), s, erro)) << erro;
      EXPECT_EQ(0u, s.linhas());
    }
  }
}

// 4 The CSC is only hashed: not in the QR, the printer's bytes, standard
// output or error, the configuration or any file left behind.
TEST(DANFE, CSCSoNoHash) {
  const std::string marca = "MARCADORCSC987";
  const std::string caminho = kvtest::projectDataPath("fiscal/nfce-proc.xml");
  Rig rig(80, true, "[NFCE]\n" + std::string(kBase));
  Bloco b;
  b.csc = marca;
  OpcoesNFCe o = b.opcoes();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_EQ(0, DRX_ImprimirDocumentoFiscal(caminho.c_str(), &o, sizeof o, 0, 0));
  const Saida s = rig.colher();
  const std::string saida = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  const auto qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 260, 40);
  ASSERT_EQ(1u, qrs.size());
  const std::string p = parametrosURL(caminho, "000001");
  EXPECT_EQ("https://nfce.sefaz.example/qrcode?" + p + "&cHashQRCode=" + sha1sum(p + marca), qrs[0]);
  ASSERT_GT(rig.recebidos.size(), 1000u);
  EXPECT_EQ(std::vector<std::string>{}, ondeAparece(marca, saida, rig.recebidos, qrs));
}

// 5 A bare NFe handed with its protocol prints as authorised, and its QR
// takes the signature's digest as digVal.
TEST(DANFE, NFeSemProtocoloComOProtocoloDoChamador) {
  const std::string caminho = kvtest::projectDataPath("../libtkdrx/fiscal/data/nfce-400.xml");
  Rig rig(80, false);
  std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
  Tarvik::DocumentoFiscal::ParametrosImpressao p;
  p.driver = &g_fachada->obterDriver();
  Tarvik::NFCe::ParametrosEmissaoDANFE e;
  e.cIdToken = "000001";
  e.csc = kCSC;
  Tarvik::DocumentoFiscal::ProtocoloAutorizacao protocolo;
  Tarvik::NFCe::DANFE semProtocolo(p, e, protocolo, caminho);
  EXPECT_TRUE(semProtocolo.emContingencia());
  protocolo.nProt = "135260000999999";
  Tarvik::NFCe::DANFE comProtocolo(p, e, protocolo, caminho);
  EXPECT_FALSE(comProtocolo.emContingencia());
  const std::string u = comProtocolo.textoQRCode();
  const std::string pr = parametrosURL(caminho, "000001");
  EXPECT_EQ(std::string::npos, pr.find("&digVal=&")) << pr;
  EXPECT_NE(std::string::npos, u.find(pr)) << u;
}

}  // namespace
