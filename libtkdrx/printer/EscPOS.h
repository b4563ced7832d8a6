#pragma once
// The ESC/POS bytes of every driver operation, written to the model's port.
#include <string>

#include "printer/Driver.h"

namespace EscPOSPrinter {

class EscPOS : public Tarvik::Printer::Driver {
 public:
  EscPOS(const Tarvik::Printer::Specification& especificacao, const Tarvik::Printer::Settings& configuracao);
  ~EscPOS() override;

  void cancelarImpressaoPaginada() override;
  void desativarCaracteresUsuario() override;
  void acionarGuilhotina(int flags) override;
  void definirImagemNV(int n, unsigned largura, unsigned altura, const char* dados) override;
  void definirCaracteresUsuario(char codigo, int largura, int bytesPorColuna, const char* dados) override;
  void desativarStatusAutomatico() override;
  void desabilitarBotoesPainel() override;
  void desativarQuebraAutomatica() override;
  void selecionarNegrito(bool ativo) override;
  void ativarStatusAutomatico() override;
  void habilitarBotoesPainel() override;
  void ativarQuebraAutomatica() override;
  void gravarMacro() override;
  void executarMacro() override;
  void avancarPapel(unsigned pontos) override;
  void abrirGaveta(int pino, unsigned ligadoMs, unsigned desligadoMs) override;
  void inicializarImpressora() override;
  void realizarImpressaoPaginada() override;
  void imprimirCodigoBarras(int tipo, const char* dados, int tamanho) override;
  void imprimirImagemNV(int n, int modo) override;
  void imprimirImagemGrafica(int modo, unsigned largura, unsigned altura, const char* linhas) override;
  bool esperarTerminoImpressao(unsigned timeoutMs) override;
  void selecionarReverso(bool ativo) override;
  void selecionarAlinhamento(int alinhamento) override;
  void imprimirImagemBits(int tipo, int colunas, const char* dados) override;
  bool selecionarConjuntoCaracteres(int chave) override;
  void selecionarFonte(int fonte) override;
  void selecionarTamanhoCaracter(int largura, int altura) override;
  void selecionarFonteHRI(int fonte) override;
  void selecionarImpressaoPaginada() override;
  void selecionarPosicaoHRI(int posicao) override;
  void selecionarModoPadrao() override;
  void ajustarPosicaoHorizontal(unsigned x) override;
  void ajustarPosicaoVertical(unsigned y) override;
  void selecionarAlturaCodigoBarras(int altura) override;
  void selecionarLarguraCodigoBarras(int largura) override;
  void selecionarEspacamentoLinhas(int pontos) override;
  void selecionarMargemEsquerda(unsigned pontos) override;
  void redefinirUnidadeMovimentacao(unsigned x, unsigned y) override;
  void selecionarDispositivo(int n) override;
  void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned dx, unsigned dy) override;
  void definirLarguraAreaImpressao(unsigned largura) override;
  void iniciarImagemRaster(unsigned modo, unsigned largura, unsigned altura) override;
  void deslocarHorizontal(int pontos) override;
  void deslocarVertical(int pontos) override;
  void selecionarEspacamentoCaracteres(int pontos) override;
  void ativarCaracteresUsuario() override;
  void selecionarModoInvertido(bool ativo) override;
  void definirMacro() override;
  void selecionarSublinhado(bool ativo) override;
  bool selecionarEstacaoPapel(int estacao) override;
  bool selecionarBobina() override;
  bool selecionarFolhaSolta() override;
  void ejetarDocumento() override;
  void prepararBobina() override;
  void selecionarModeloQRCode(int modelo) override;
  void selecionarTamanhoModuloQRCode(unsigned tamanho) override;
  void selecionarNivelCorrecaoQRCode(int nivel) override;
  void imprimirQRCodeArmazenado() override;
  void armazenarDadosQRCode(const std::string& texto) override;
  bool identificarImpressora(Tarvik::Printer::PrinterID& id) override;
  bool enviarDados(const char* dados, unsigned tamanho) override;
  bool enviarComando(const std::string& comando) override;
  bool lerStatus(Tarvik::Printer::Status& estado) override;

  // The operations a model adds after the driver's, in this order.
  // Stores a bitmap as non-volatile image n (column order).
  virtual void gravarImagemNV(int n, const Tarvik::Printer::Bitmap& bitmap, unsigned flags);
  // Writes a command and collects the reply, at most maxBytes (255).
  virtual std::string consultar(const std::string& comando, unsigned timeoutMs, unsigned maxBytes);

  // Replies of DLE EOT 1-4 of the last complete status read.
  unsigned char statusBruto[4] = {0, 0, 0, 0};

 protected:
  // One-byte real-time status (DLE EOT n); false when nothing answered.
  bool consultarTempoReal(int n, unsigned char& byte);
};

}  // namespace EscPOSPrinter
