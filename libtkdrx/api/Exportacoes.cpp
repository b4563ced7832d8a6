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
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return FALHA_INTERNA;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return f->lerParametroConfiguracao(secao, chave, saida, tamanho);
  } catch (...) {
    return FALHA_INTERNA;
  }
}

int DRX_AlterarParametroConfiguracaoDRX(const char* secao, const char* chave, const char* valor) {
  try {
    TARVIK_DRX::TKDRX* f = TARVIK_DRX::fachada();
    if (!f) return FALHA_INTERNA;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return f->alterarParametroConfiguracao(secao, chave, valor);
  } catch (...) {
    return FALHA_INTERNA;
  }
}
