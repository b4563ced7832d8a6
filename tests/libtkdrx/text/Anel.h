#pragma once
// A plain raster ring with the engine's text members, for the line
// algorithms; desenharBloco here is a slow per-dot reference.
#include <cstdint>
#include <string>
#include <vector>

#include "printer/Fonte.h"
#include "printer/LinhaTexto.h"
#include "printer/PaginaCodigo.h"

namespace teste {

struct BlocoAnel {
  unsigned largura = 0;
  unsigned linhas = 0;
  uint8_t ampliacao = 0;
  const uint8_t* dados = nullptr;
  unsigned posicao = 0;
};

// The print settings the text reads, under the engine's base name.
struct PrintSettings {
  unsigned espacamentoLinhas = 0;
  unsigned espacamentoCaracteres = 0;
  unsigned margemEsquerda = 0;
  unsigned limiteDireito = 0;
  uint8_t caracteresUsuario = 0;
  uint8_t quebraAutomatica = 0;
  int alinhamento = 0;
  unsigned modoTexto = 0;
  const Tarvik::Printer::PaginaCodigo* paginaCodigo = nullptr;
};

struct Anel : PrintSettings {
  explicit Anel(unsigned largura = 512, unsigned linhas = 200);

  unsigned larguraImpressao;
  unsigned capacidade;
  unsigned posEscrita = 0;
  std::vector<uint8_t> raster;
  bool semEspaco = false;  // aguardarEspacoLivre answers false

  struct RegistroGlifo {
    unsigned modo, avanco, altura, linhaBase, posicao;
    const Tarvik::Printer::Glifo* glifo;
    unsigned fonte, espacamento;
  };
  struct {
    RegistroGlifo glifos[120];
    unsigned quantidade = 0;
    unsigned menorColuna = 0;
    unsigned maiorColuna = 0;
    unsigned maiorAltura = 0;
    unsigned maiorLinhaBase = 0;
    unsigned indiceAlinhamento = 0;
    bool transbordou = false;
  } linha;

  void desenharBloco(const BlocoAnel& b);
  bool aguardarEspacoLivre(unsigned, bool) { return !semEspaco; }
  void reiniciarLinha() { Tarvik::Printer::Texto::reiniciarLinha(*this); }
  bool renderizarLinha() { return Tarvik::Printer::Texto::renderizarLinha<Anel, BlocoAnel>(*this); }
  // LF: render, then feed the line height and return to the margin.
  void imprimirLinha();
  void texto(const std::string& s) {
    for (unsigned char c : s) Tarvik::Printer::Texto::adicionarCaractere(*this, c);
  }

  bool ponto(unsigned x, unsigned y) const {
    const unsigned p = y * larguraImpressao + x;
    return raster[p / 8] >> (p % 8) & 1;
  }
  unsigned linhaAtual() const { return posEscrita / larguraImpressao; }
  // Rows y0..y1-1 as text, '#' for a dot.
  std::string desenho(unsigned y0, unsigned y1, unsigned x0 = 0, unsigned x1 = 0) const;
};

// The PBM image of rows [y0, y1) of a ring laid out in lines.
void gravarPBM(const std::string& caminho, const uint8_t* raster, unsigned largura, unsigned y0, unsigned y1);

}  // namespace teste
