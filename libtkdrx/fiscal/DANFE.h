#pragma once
// The consumer receipt of an NFC-e (DANFE NFC-e) and its consultation QR code.
#include <string>

#include "fiscal/ImpressaoDocumento.h"
#include "fiscal/NFCe.h"

namespace Tarvik {
namespace NFCe {

struct ParametrosEmissaoDANFE {
  std::string cIdToken;
  std::string csc;  // hashed into the QR code only: never printed or logged
  int omitirItens = 0;
  int vias = 3;
  int imprimirConsumidor = 0;
  DocumentoFiscal::Dinheiro valorPago;
};

class DANFE : public DocumentoFiscal::ImpressaoDocumento, public ParametrosEmissaoDANFE {
 public:
  // The caller's protocol stands in for the document's when the document
  // carries none.
  DANFE(const DocumentoFiscal::ParametrosImpressao& parametros, const ParametrosEmissaoDANFE& emissao,
        const DocumentoFiscal::ProtocoloAutorizacao& protocolo, const std::string& caminho);

  // False when the file does not read.
  bool carregarArquivoXML(const std::string& caminho);
  // Reads (std::runtime_error when the text does not read), checks when
  // asked, prints.
  void imprimirDocumentoXML(const char* texto);
  void verificarCalculos(XML::_Node* arvore);
  std::string textoQRCode();
  Printer::ConfiguracaoQRCode gerarQRCode(Printer::Raster& saida);
  bool emContingencia() const { return nota.infProt.nProt.empty(); }

  void ImprimirDocumento() override;
  void imprimirEmitente(const DocumentoFiscal::Emitente& emit) override;
  void imprimirTotal() override;
  DocumentoFiscal::Dinheiro valorItem(int i) override;
  DocumentoFiscal::Dinheiro valorTotal() override;
  DocumentoFiscal::Dinheiro valorSubtotal() override;

  void imprimirTitulo();
  void imprimirContingencia();
  void imprimirIdentificacao();
  void imprimirItensTotais();

  NotaFiscalEletronicaSaida nota;

 private:
  // The amounts of the totals block, worked out whole before the receipt's
  // first line: one out of range refuses the document instead of stopping
  // the receipt half printed.
  struct Totais {
    long long itens = 0;
    DocumentoFiscal::Dinheiro troco;
    int comTroco = -1;  // the payment that carries the change
    DocumentoFiscal::Dinheiro valorComTroco;
  };
  Totais calcularTotais();
  void aplicarProtocolo();
  DocumentoFiscal::ProtocoloAutorizacao protocolo_;
};

}  // namespace NFCe
}  // namespace Tarvik
