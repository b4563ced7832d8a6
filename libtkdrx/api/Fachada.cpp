/*
 * Builds the facade from the configuration file and serves reads and changes of single
 * configuration keys. Values pass from the file into the configuration object, and
 * aplicarConfiguracao copies some of them on to the facade and the fiscal layouts. Those copies
 * are renewed by recarregarConfiguracao, so a later reload must go through it rather than through
 * the configuration alone.
 */
#include "api/Fachada.h"

#include <cstring>

#include "fiscal/ImpressaoCFe.h"
#include "fiscal/NFCe.h"

namespace TARVIK_DRX {

TKDRX::TKDRX() : TKDRX("CONVERSOR.ini") {}

// fonteNormal can copy fonteCondensada only because that field is declared earlier and already
// holds 1.
TKDRX::TKDRX(const std::string& nomeArquivoConfiguracao)
    : configuracao(nomeArquivoConfiguracao), fonteNormal(fonteCondensada) {
  aplicarConfiguracao();
}

// The file is not saved at destruction.
TKDRX::~TKDRX() = default;

void TKDRX::aplicarConfiguracao() {
  tamanhoModuloQRCode = configuracao.tamanhoQRCode;
  aplicarTextosFiscais();
}

void TKDRX::aplicarTextosFiscais() {
  Tarvik::NFCe::URLsConsultaNFCe urls;
  urls.urlConsulta = configuracao.nfce.urlConsulta;
  urls.urlQRCode = configuracao.nfce.wsConsultaQRCode;
  Tarvik::NFCe::definirURLsConsulta(urls);
  Tarvik::CFe::definirAplicativoConsulta(configuracao.sat.aplicativoConsulta);
}

void TKDRX::recarregarConfiguracao() {
  configuracao.carregar();
  aplicarConfiguracao();
}

int TKDRX::converterRetornoCompativel(int codigo) {
  switch (codigo) {
    case 0:
      return 1;
    case 2:
    case 3:
    case 4:
    case 5:
      return -99;
    case 8:
      return -8;
    case 10:
    case 13:
      return -27;
    default:
      return 0;
  }
}

int TKDRX::lerParametroConfiguracao(const char* secao, const char* chave, char* saida, unsigned int tamanho) {
  if (!secao || !chave || !saida) return 3;
  normalizarSecao(configuracao, secao);
  std::string texto;
  if (!configuracao.lerChave(secao, chave, texto)) return 1;
  // The terminator needs room too: a value of 5 characters wants a tamanho of 6, and with 5 the
  // answer is 14 and saida is untouched.
  if (texto.size() >= tamanho) return 14;
  std::memcpy(saida, texto.c_str(), texto.size() + 1);
  return 0;
}

int TKDRX::alterarParametroConfiguracao(const char* secao, const char* chave, const char* valor) {
  if (!secao || !chave || !valor) return 3;
  normalizarSecao(configuracao, secao);
  if (configuracao.alterarChave(secao, chave, valor)) return 0;
  // The value was taken but could not reach the file: no success.
  if (configuracao.ultimaEscritaFalhou()) return 7;
  // A key that exists had its value refused, so 10; an unknown key is 1.
  return configuracao.existeChave(secao, chave) ? 10 : 1;
}

bool TKDRX::escreverPortaDeVolta(const std::string& nome) {
  // Set before saving, so the new port holds in memory even when the write fails.
  configuracao.porta = nome;
  return configuracao.salvar({{"KV410", "PORTA"}});
}

}  // namespace TARVIK_DRX
