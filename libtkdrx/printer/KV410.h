#pragma once
// The two printer models: their constants, their port, and the operations
// their firmware needs done differently.
#include "printer/EscPOS.h"

namespace Tarvik {
namespace Printer {

// Port parameters of both models: ttyACM0, 115200 baud, 8N1, no flow control.
UART::Parameters parametrosPortaModelo();

class KV410 : public EscPOSPrinter::EscPOS {
 public:
  static const Specification kEspecificacao;
  static const Settings kConfiguracao;

  // Opens (or searches for) the port named by the PORTA setting; a model whose
  // port did not open is still built, and its operations fail at the port.
  explicit KV410(const char* nomePorta);
  ~KV410() override;

  bool lerStatus(Status& estado) override;
  void gravarImagemNV(int n, const Bitmap& bitmap, unsigned flags) override;
  std::string consultar(const std::string& comando, unsigned timeoutMs, unsigned maxBytes) override;
};

class KV210 : public EscPOSPrinter::EscPOS {
 public:
  static const Specification kEspecificacao;
  static const Settings kConfiguracao;

  explicit KV210(const char* nomePorta);
  ~KV210() override;

  void avancarPapel(unsigned pontos) override;
  bool selecionarConjuntoCaracteres(int chave) override;
  bool identificarImpressora(PrinterID& id) override;
  Driver& imprimirTexto(const std::string& texto) override;

  // The current translation of bytes 128-255, or null.
  const unsigned char* traducao = nullptr;
};

}  // namespace Printer
}  // namespace Tarvik
