#pragma once
// The facade's driver: every operation is generated as ESC/POS by the
// EscPOS base and its bytes go into the engine's parser; the engine streams
// the raster to the model's port.
#include "printer/EscPOS.h"
#include "printer/KV410.h"
#include "printer/TEngine.h"

namespace Tarvik {
namespace Printer {

template <class Modelo>
class VirtualPrinter : public EscPOSPrinter::EscPOS {
 public:
  explicit VirtualPrinter(const char* nomePorta)
      : EscPOS(Modelo::kEspecificacao, Modelo::kConfiguracao), motor_(nomePorta) {
    copiarDoMotor();
  }
  // On the model's default port.
  VirtualPrinter() : VirtualPrinter(UART::portName(parametrosPortaModelo().porta).c_str()) {}
  ~VirtualPrinter() override = default;

  Engine& motor() { return motor_.motor(); }
  Modelo& dispositivo() { return motor_.modelo(); }

  bool identificarImpressora(PrinterID& id) override { return motor().identificarImpressora(id); }
  // Wrap sends no bytes and the parser has no command for it: like the
  // paper width and the fills, it goes straight to the engine.
  void desativarQuebraAutomatica() override { motor().desativarQuebraAutomatica(); }
  void ativarQuebraAutomatica() override { motor().ativarQuebraAutomatica(); }
  void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* padrao) override {
    motor().preencherArea(x1, y1, x2, y2, padrao);
  }
  unsigned definirLarguraPapel(unsigned pontos) override {
    const unsigned r = motor().definirLarguraPapel(pontos);
    larguraImpressao = motor().larguraImpressao;
    return r;
  }
  bool salvarComoImagem(const char* caminho) override { return motor().salvarComoImagem(caminho); }
  bool iniciarGravacaoImagem(std::ostream* saida) override { return motor().iniciarGravacaoImagem(saida); }
  void finalizarGravacaoImagem() override { motor().finalizarGravacaoImagem(); }
  bool enviarDados(const char* dados, unsigned tamanho) override {
    motor().interpretarComandos(reinterpret_cast<const unsigned char*>(dados), tamanho);
    return true;
  }
  // The ring drained (or the time-out or a lost band), not a query that
  // would overtake the raster still in the ring.
  bool esperarTerminoImpressao(unsigned timeoutMs) override { return motor().esperarTerminoImpressao(timeoutMs); }
  bool lerStatus(Status& estado) override { return motor().lerStatus(estado); }
  UART::PortCode obterCodigoPorta() override { return motor().obterCodigoPorta(); }
  std::string obterNomePorta() override { return motor().obterNomePorta(); }

 private:
  void copiarDoMotor() {
    Engine& e = motor();
    static_cast<Specification&>(*this) = static_cast<const Specification&>(e);
    static_cast<PrinterID&>(*this) = static_cast<const PrinterID&>(dispositivo());
    static_cast<Settings&>(*this) = static_cast<const Settings&>(e);
  }

  TEngine<Modelo> motor_;
};

extern template class VirtualPrinter<KV410>;

}  // namespace Printer
}  // namespace Tarvik
