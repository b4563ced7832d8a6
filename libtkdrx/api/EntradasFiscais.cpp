// The fiscal document and image file entries.
#include "TKDRX.h"
#include "api/Fachada.h"

using TARVIK_DRX::TKDRX;

namespace {
const int FALHA_INTERNA = 1;
}

int DRX_ImprimirDocumentoFiscal(const char* documento, OpcoesNFCe* bloco, unsigned int tamanho, int flags,
                                int reservado) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, 10, [&](TKDRX& f) {
    // Declared out here because carregarDocumento may point texto into it, and the print still
    // reads texto afterwards.
    std::string conteudo;
    const char* texto = documento;
    // The type is not needed here: unrecognised text stays as given and gets 8 from the print, and
    // null gets 3.
    f.carregarDocumento(texto, conteudo);
    return f.imprimirDocumentoFiscal(texto, bloco, tamanho, flags, reservado);
  });
}

int DRX_ImprimirImagemDoArquivo(const char* arquivo, int limiar, int escala) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, 10, [&](TKDRX& f) {
    // Argument errors come before the printer check, so they are reported even with no printer.
    if (!arquivo) return 3;
    if (!*arquivo) return 4;
    if (f.semImpressora()) return 1;
    return f.imprimirImagemArquivo(arquivo, 5, static_cast<unsigned>(escala), limiar);
  });
}
