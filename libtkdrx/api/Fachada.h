#pragma once
// The one facade object of the library: the configuration, the API lock and
// the state the exported entries share.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "TKDRX.h"
#include "config/Parametros.h"
#include "printer/Driver.h"

namespace TARVIK_DRX {

class TKDRX {
 public:
  // The application's event callback; stored, never called.
  typedef void (*CallbackEventos)(void);

  TKDRX();
  explicit TKDRX(const std::string& nomeArquivoConfiguracao);
  ~TKDRX();
  TKDRX(const TKDRX&) = delete;
  TKDRX& operator=(const TKDRX&) = delete;

  // Copies configuration values into the facade and the fiscal texts.
  void aplicarConfiguracao();
  // Load pass on "CONVERSOR.ini" again, then aplicarConfiguracao.
  void recarregarConfiguracao();

  // DRX_ code to the compatibility KV410_ code.
  static int converterRetornoCompativel(int codigo);

  // Bodies of the configuration entries; the caller holds mutexAPI.
  int lerParametroConfiguracao(const char* secao, const char* chave, char* saida, unsigned int tamanho);
  int alterarParametroConfiguracao(const char* secao, const char* chave, const char* valor);

  // Port write-back: the driver settled on another port than PORTA. Only
  // PORTA is saved (added when the file lacks it); every other key stays as
  // the file has it. False when the file could not be written.
  bool escreverPortaDeVolta(const std::string& nomePorta);

  // The driver, created on first use on PORTA (FachadaDriver.cpp).
  Tarvik::Printer::Driver& obterDriver();
  void selecionarFontePadrao();
  // Status through the library's status cache (100 ms).
  bool consultarStatus(Tarvik::Printer::Status& saida);
  // Bodies of the status and detection entries; the caller holds mutexAPI.
  int atualizarEstadoOperacao(uint8_t* estado, unsigned tamanho);
  int detectarImpressora(InformacoesImpressora* info, unsigned tamanho);

  // Fields in the facade's order. The in-memory image (imagemMemoria), the
  // driver and the spooler join with the issues that bring their types; the
  // driver is created by obterDriver() on first use, which calls
  // escreverPortaDeVolta when the port differs.
  ArquivoConfiguracao configuracao;
  std::mutex mutexAPI;  // non-recursive: no entry calls another entry
  int tamanhoModuloQRCode = 0;
  int coluna = 0;
  // Declared after the configuration, so it is destroyed before it.
  std::unique_ptr<Tarvik::Printer::Driver> driver;
  int fonteCondensada = 1;
  int fonteAposCondensada = 4;
  int fonteNormal = 1;
  CallbackEventos callbackEventos = nullptr;
  char firmware[32] = {};
  char nomePorta[256] = {};
  char modelo[32] = {};
  int modoImpressao = 0;
  int modoImpressaoPadrao = 0;
  int fontePadrao = 1;

 private:
  // Hook for the fiscal layouts: APLICATIVO_CONSULTA into the CF-e footer
  // (definirAplicativoConsulta) and URL_CONSULTA / WS_CONSULTA_QRCODE into the
  // NFC-e texts (definirURLsConsulta), each only when not empty. Wired when
  // those layouts land.
  void aplicarTextosFiscais();
};

// The facade built when the library loads; null only when it could not be
// built (then every entry answers its failure code).
TKDRX* fachada();

// The frame of an entry: its body runs on the facade under the API lock and
// no exception gets out. semFachada is the answer when the facade could not
// be built, emFalha when the body throws (out of memory and the like).
template <class Corpo>
int chamarEntrada(int semFachada, int emFalha, Corpo&& corpo) noexcept {
  try {
    TKDRX* f = fachada();
    if (!f) return semFachada;
    std::lock_guard<std::mutex> trava(f->mutexAPI);
    return corpo(*f);
  } catch (...) {
    return emFalha;
  }
}

}  // namespace TARVIK_DRX
