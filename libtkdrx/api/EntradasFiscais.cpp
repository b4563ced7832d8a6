// The fiscal document entry.
#include "TKDRX.h"
#include "api/Fachada.h"

using TARVIK_DRX::TKDRX;

namespace {
const int FALHA_INTERNA = 1;
}

int DRX_ImprimirDocumentoFiscal(const char* documento, OpcoesNFCe* bloco, unsigned int tamanho, int flags,
                                int reservado) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, 10, [&](TKDRX& f) {
    std::string conteudo;
    const char* texto = documento;
    f.carregarDocumento(texto, conteudo);
    return f.imprimirDocumentoFiscal(texto, bloco, tamanho, flags, reservado);
  });
}
