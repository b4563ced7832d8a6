// CF-e receipts end to end: DRX_ImprimirDocumentoFiscal through the real
// driver and engine to a fake printer on a pseudo-terminal. The key's Code 128
// and the QR codes are read back from the bands by zxing-cpp and compared with
// the document's fields as pugixml reads them.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Bandas.h"
#include "TKDRX.h"
#include "api/Fachada.h"
#include "fiscal/ImpressaoCFe.h"
#include "misc/Misc.h"
#include "libtkdrx/uart/DeviceMap.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/SharedData.h"
#include "support/Symbols.h"


#include "FachadaPty.h"
#include "Fiscais.h"

namespace {

int imprimir(const std::string& documento, OpcoesNFCe* bloco = nullptr, unsigned tamanho = 0, int flags = 0) {
  return DRX_ImprimirDocumentoFiscal(documento.c_str(), bloco, tamanho, flags, 0);
}

// 1 The sale at 80 and 56 mm: QR against its five fields, the key as one
// Code 128 of all 44 digits at 80 mm and two of 22 at 56 mm.
TEST(RecibosCFe, VendaQRCodeEChaveNasDuasLarguras) {
  const std::string caminho = kvtest::projectDataPath("fiscal/cfe-venda.xml");
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(caminho.c_str()));
  const CamposCFe c = camposCFe(x.child("CFe").child("infCFe"));
  const std::string digitos = c.chave.substr(3);
  ASSERT_EQ(44u, digitos.size());

  struct Caso {
    int bobina;
    std::vector<std::string> codigos;
  } casos[] = {
      {80, {digitos}},
      {56, {digitos.substr(0, 22), digitos.substr(22)}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.bobina);
    Rig rig(k.bobina);
    ASSERT_EQ(0, imprimir(caminho));  // a file name
    const Saida s = rig.colher();
    ASSERT_GT(s.linhas(), 400u);
    EXPECT_EQ(k.codigos, simbolos(s, ZXing::BarcodeFormat::Code128, 70, 20));
    const std::vector<std::string> qrs = simbolos(s, ZXing::BarcodeFormat::QRCode, 420, 60);
    ASSERT_EQ(1u, qrs.size());
    EXPECT_EQ(c.qr(), qrs[0]);
    // The text itself as the document, as well.
    ASSERT_EQ(0, imprimir(ler(caminho)));
    const Saida s2 = rig.colher();
    EXPECT_EQ(s.imagem, s2.imagem);
  }
}

// 2 The cancellation: the cancelled sale's key and QR (its chCanc, the
// cancelled sale's date) first, then the cancellation's own.
TEST(RecibosCFe, CancelamentoDuasChavesEDoisQRCodes) {
  const std::string caminho = kvtest::projectDataPath("fiscal/cfe-cancelamento.xml");
  pugi::xml_document x;
  ASSERT_TRUE(x.load_file(caminho.c_str()));
  const pugi::xml_node inf = x.child("CFeCanc").child("infCFe");
  const CamposCFe proprio = camposCFe(inf);
  const CamposCFe cancelado = camposCancelado(inf);
  ASSERT_EQ(47u, cancelado.chave.size());

  Rig rig(80);
  ASSERT_EQ(0, imprimir(caminho));
  const Saida s = rig.colher();
  const std::vector<std::string> chaves{cancelado.chave.substr(3), proprio.chave.substr(3)};
  EXPECT_EQ(chaves, simbolos(s, ZXing::BarcodeFormat::Code128, 70, 20));
  const std::vector<std::string> qrs{cancelado.qr(), proprio.qr()};
  EXPECT_EQ(qrs, simbolos(s, ZXing::BarcodeFormat::QRCode, 420, 60));
}

// 3 The QR is 40 mm wide (at most the paper), centred.
TEST(RecibosCFe, LadoDoQRCode) {
  const std::string caminho = kvtest::projectDataPath("fiscal/cfe-venda.xml");
  Rig rig(80);
  ASSERT_EQ(0, imprimir(caminho));
  const Saida s = rig.colher();
  // The widest run of black rows whose ink spans more than 30 mm is the QR.
  const int resolucao = g_fachada->obterDriver().resolucaoVertical;
  const unsigned lado = static_cast<unsigned>(resolucao * 40 / 25.4);
  unsigned melhor = 0, x0m = 0, x1m = 0;
  for (unsigned y = 0; y < s.linhas(); ++y) {
    unsigned x0 = ~0u, x1 = 0;
    for (unsigned x = 0; x < s.largura; ++x)
      if (s.ponto(x, y)) {
        x0 = std::min(x0, x);
        x1 = x + 1;
      }
    if (x1 > x0 && x1 - x0 > melhor && x1 - x0 <= lado) {
      melhor = x1 - x0;
      x0m = x0;
      x1m = x1;
    }
  }
  EXPECT_GE(melhor, lado - 8);
  EXPECT_LE(melhor, lado);
  const unsigned centro = (x0m + x1m) / 2;
  EXPECT_NEAR(static_cast<double>(s.largura) / 2, centro, 12.0);
}

// 4 Refusals before anything is read or sent, and the no-printer rule.
TEST(RecibosCFe, Recusas) {
  const std::string venda = ler(kvtest::projectDataPath("fiscal/cfe-venda.xml"));
  OpcoesNFCe outroTipo{3, "000001", "CSCDETESTE", nullptr, nullptr, nullptr};
  struct Caso {
    const char* nome;
    const char* documento;
    OpcoesNFCe* bloco;
    unsigned tamanho;
    bool comImpressora;
    int esperado;
  } casos[] = {
      {"nulo", nullptr, nullptr, 0, true, 3},
      {"vazio", "", nullptr, 0, true, 4},
      {"bloco nulo com tamanho", venda.c_str(), nullptr, 24, true, 3},
      {"arquivo ausente", "nao-existe.xml", nullptr, 0, true, 8},
      {"texto sem documento", "<a>b</a>", nullptr, 0, true, 8},
      {"diretorio", ".", nullptr, 0, true, 8},
      {"bloco de outro tipo", venda.c_str(), &outroTipo, sizeof(OpcoesNFCe), true, 5},
      {"sem impressora", venda.c_str(), nullptr, 0, false, 1},
      {"documento truncado", "<CFe><infCFe Id=\"CFe1\"><ide>", nullptr, 0, true, 10},
  };
  outroTipo.tipo = 1;  // an NFC-e block for a CF-e
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Rig rig(80, k.comImpressora);
    testing::internal::CaptureStdout();
    EXPECT_EQ(k.esperado, DRX_ImprimirDocumentoFiscal(k.documento, k.bloco, k.tamanho, 0, 0));
    const std::string saida = testing::internal::GetCapturedStdout();
    if (k.esperado == 10) {
      EXPECT_FALSE(saida.empty());
    }
    {
      std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
      EXPECT_TRUE(g_fachada->obterDriver().esperarTerminoImpressao(5000));
    }
    // Nothing printed: no band reached the printer.
    EXPECT_TRUE(rig.fake.waitDelivered());
    Saida s;
    std::string erro;
    ASSERT_TRUE(kvtest::decodificar(rig.fake.received(), s, erro)) << erro;
    EXPECT_EQ(0u, s.linhas());
  }
}

// 5 While a job is collected there is no printer to ask: the receipt goes
// into the job.
TEST(RecibosCFe, SemImpressoraDuranteTrabalho) {
  const std::string venda = ler(kvtest::projectDataPath("fiscal/cfe-venda.xml"));
  Rig rig(80, false);
  {
    std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
    g_fachada->obterDriver().iniciarTrabalhoImpressao();
  }
  EXPECT_EQ(0, imprimir(venda));
  std::lock_guard<std::mutex> g(g_fachada->mutexAPI);
  EXPECT_GT(g_fachada->obterDriver().obterTrabalhoImpressao().size(), 1000u);
}

// 6 The configured app name is the footer's; an empty one keeps it.
TEST(RecibosCFe, AplicativoConsulta) {
  Rig rig(80, true, "[SAT]\nAPLICATIVO_CONSULTA=Nota Amiga\n");
  EXPECT_EQ("Nota Amiga", Tarvik::CFe::aplicativoConsulta());
  Tarvik::CFe::definirAplicativoConsulta("");
  EXPECT_EQ("Nota Amiga", Tarvik::CFe::aplicativoConsulta());
}

}  // namespace
