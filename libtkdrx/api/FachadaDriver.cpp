// The facade's driver side: the lazily created virtual printer with the
// port write-back, the status cache and the status and detection bodies.
#include <cstring>
#include <new>

#include "api/Fachada.h"
#include "misc/Misc.h"
#include "printer/VirtualPrinter.h"
#include "uart/UART.h"

namespace TARVIK_DRX {
namespace {

// One per loaded library, outside the facade.
struct CacheEstado {
  // Changed only by a successful read; after a failed one consultarStatus hands out these older
  // values together with false.
  Tarvik::Printer::Status status;
  uint32_t instante = 0;  // low 32 bits of the clock at the last good read
  bool lido = false;
};

CacheEstado& cacheEstado() {
  static CacheEstado cache;
  return cache;
}

const char kTextoVazio[] = "";

// Cuts to tamanho - 1 bytes and always terminates: a 32-byte field keeps 31 characters. tamanho
// must be at least 1, or the subtraction wraps.
void copiarLimitado(char* destino, size_t tamanho, const std::string& origem) {
  const size_t n = origem.size() < tamanho - 1 ? origem.size() : tamanho - 1;
  memcpy(destino, origem.data(), n);
  destino[n] = '\0';
}

}  // namespace

static_assert(sizeof(void*) != 4 || sizeof(InformacoesImpressora) == 40, "the detection block is 40 bytes");
static_assert(sizeof(void*) != 4 || offsetof(InformacoesImpressora, estado) == 36, "the state bytes are at 36");

Tarvik::Printer::Driver& TKDRX::obterDriver() {
  if (driver) return *driver;
  const std::string nome = configuracao.porta;
  driver.reset(new Tarvik::Printer::VirtualPrinter<Tarvik::Printer::KV410>(nome.c_str()));
  const UART::PortCode configurada = UART::parsePortName(nome.c_str());
  if (configurada != 0) {
    // PORTA is rewritten only when both names have a port code and the codes differ. A failed save
    // is ignored, since the driver already works on the port it found.
    const UART::PortCode aberta = driver->obterCodigoPorta();
    if (aberta != 0 && aberta != configurada) escreverPortaDeVolta(driver->obterNomePorta());
  }
  // This calls obterDriver again, which returns at once because driver is already set; before the
  // reset it would recurse.
  selecionarFontePadrao();
  // Text past the edge goes on the next line instead of being lost.
  driver->ativarQuebraAutomatica();
  return *driver;
}

void TKDRX::selecionarFontePadrao() { obterDriver().selecionarFonte(fonteNormal); }

bool TKDRX::consultarStatus(Tarvik::Printer::Status& saida) {
  CacheEstado& c = cacheEstado();
  const uint32_t agora = static_cast<uint32_t>(Misc::agoraMilissegundos());
  // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, still
  // fresh. An age of 99 is served from the cache, 100 is read again.
  if (!c.lido || static_cast<int32_t>(agora - c.instante) > 99) {
    Tarvik::Printer::Status lido;
    if (obterDriver().atualizarEstado(lido)) {
      c.status = lido;
      c.instante = agora;
      c.lido = true;
      saida = c.status;
      return true;
    }
    // The cache keeps its old instant, so the next call tries the printer again.
    saida = c.status;
    return false;
  }
  saida = c.status;
  return true;
}

// Reads the printer directly, past the status cache. The whole buffer is zeroed first, so a failed
// read (6) leaves zeros, and bytes from the third on stay 0.
int TKDRX::atualizarEstadoOperacao(uint8_t* estado, unsigned tamanho) {
  if (!estado || tamanho < 4) return 14;
  memset(estado, 0, tamanho);
  Tarvik::Printer::Status s;
  if (!obterDriver().atualizarEstado(s)) return 6;
  // One flag per bit, with bit 4 left at 0. Paper near its end with the cover open gives 1 | 1 <<
  // 2 = 5; being offline as well adds 64, giving 69.
  estado[0] = static_cast<uint8_t>((s.papelPertoDoFim & 1) | (s.fimDoPapel & 1) << 1 | s.tampaAberta << 2 |
                                   s.sensorGaveta << 3 | s.erroGuilhotina << 5 | s.offline << 6 |
                                   s.erroRecuperavel << 7);
  estado[1] = static_cast<uint8_t>(s.erroIrrecuperavel);
  return 0;
}

int TKDRX::detectarImpressora(InformacoesImpressora* info, unsigned tamanho) {
  if (!info) return 3;
  // The block as this build lays it out (40 bytes on the 32-bit target).
  if (tamanho < sizeof(InformacoesImpressora)) return 14;
  memset(info, 0, tamanho);
  // After the memset these would be null; pointing them at an empty text lets the caller read them
  // even when a later step returns 1.
  info->nomeModelo = info->versaoFirmware = info->reservado = info->nomePorta = kTextoVazio;
  info->indicadores = 8;
  info->modelo = 0;
  // Fills the block's state bytes, which therefore remain valid if only the identification below
  // fails. Its own codes become 1 here.
  if (atualizarEstadoOperacao(info->estado, 4) != 0) return 1;
  Tarvik::Printer::Driver& d = obterDriver();
  Tarvik::Printer::PrinterID id;
  if (!d.identificarImpressora(id)) return 1;
  copiarLimitado(firmware, sizeof firmware, id.versaoFirmware);
  copiarLimitado(modelo, sizeof modelo, id.nomeModelo);
  copiarLimitado(nomePorta, sizeof nomePorta, d.obterNomePorta());
  info->larguraImpressao = static_cast<int32_t>(d.obterLarguraImpressao());
  info->resolucao = d.resolucao;
  // The block receives pointers into the facade's buffers, not copies, so the next successful
  // detection changes the texts the caller sees.
  info->versaoFirmware = firmware;
  info->nomeModelo = modelo;
  info->nomePorta = nomePorta;
  // The name must match exactly; an unknown model is -1, while 0 means that no identification was
  // reached.
  if (strcmp(modelo, "KV-410") == 0)
    info->modelo = 2;
  else if (strcmp(modelo, "KV-210") == 0)
    info->modelo = 1;
  else
    info->modelo = -1;
  return 0;
}

}  // namespace TARVIK_DRX
