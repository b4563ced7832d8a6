// The facade built at load and the exported configuration entries. No
// exception leaves an entry or the load.
#include <memory>
#include <mutex>

#include "TKDRX.h"
#include "api/Fachada.h"

namespace {

std::unique_ptr<TARVIK_DRX::TKDRX> g_fachada;

struct CriacaoDaFachada {
  CriacaoDaFachada() {
    try {
      g_fachada.reset(new TARVIK_DRX::TKDRX());
    } catch (...) {
      // Out of memory at load: the entries answer their failure codes.
    }
  }
} g_criacao;

// Failure code of a DRX_ entry when the facade is missing or something
// unexpected (out of memory) happens inside it.
const int FALHA_INTERNA = 1;

}  // namespace

namespace TARVIK_DRX {
TKDRX* fachada() { return g_fachada.get(); }
}  // namespace TARVIK_DRX

int DRX_LerParametroConfiguracaoDRX(const char* secao, const char* chave, char* saida, unsigned int tamanho) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TARVIK_DRX::TKDRX& f) {
    return f.lerParametroConfiguracao(secao, chave, saida, tamanho);
  });
}

int DRX_AlterarParametroConfiguracaoDRX(const char* secao, const char* chave, const char* valor) {
  return TARVIK_DRX::chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TARVIK_DRX::TKDRX& f) {
    return f.alterarParametroConfiguracao(secao, chave, valor);
  });
}
