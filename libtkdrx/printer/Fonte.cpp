#include "printer/Fonte.h"

namespace Tarvik {
namespace Printer {

DescritorFonte& descritorFonte(unsigned numero) {
  switch (numero & 7) {
    case 0:
    case 1:
      return fonte9x21;
    case 2:
    case 3:
      return fonte10x23;
    case 4:
      return fonte12x23;
    default:
      return fonte10x24;
  }
}

bool definirCaracterUsuario(DescritorFonte& f, int codigo, int largura, int bytesPorColuna, const char* dados) {
  if (codigo < 32 || codigo > 126 || largura < 8 || largura > 16 || bytesPorColuna != 3 || !dados) return false;
  // 24 rows; bit k of a row is column k.
  uint16_t linhas[24] = {};
  for (int col = 0; col < largura; ++col)
    for (int b = 0; b < 3; ++b) {
      const auto v = static_cast<unsigned char>(dados[col * 3 + b]);
      for (int bit = 0; bit < 8; ++bit)
        if (v & (0x80u >> bit)) linhas[b * 8 + bit] |= static_cast<uint16_t>(1u << col);
    }
  const unsigned altura = f.altura < 24 ? f.altura : 24;
  const unsigned porLinha = (static_cast<unsigned>(largura) + 7) / 8;
  auto* bitmap = new uint8_t[altura * porLinha];
  for (unsigned r = 0; r < altura; ++r) {
    bitmap[r * porLinha] = static_cast<uint8_t>(linhas[r] & 0xFF);
    if (porLinha > 1) bitmap[r * porLinha + 1] = static_cast<uint8_t>(linhas[r] >> 8);
  }
  Glifo& g = f.usuario[codigo - 32];
  delete[] g.dados;
  g.avanco = static_cast<unsigned>(largura);
  g.linhas = altura;
  g.topo = 0;
  g.dados = bitmap;
  return true;
}

void limparCaracteresUsuario(DescritorFonte& f) {
  for (auto& g : f.usuario) {
    delete[] g.dados;
    g = Glifo();
  }
}

}  // namespace Printer
}  // namespace Tarvik
