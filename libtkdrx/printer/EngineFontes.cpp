#include "printer/EngineFontes.h"

namespace Tarvik {
namespace Printer {
namespace {

// Owns the user-character bitmaps of one descriptor, freed at exit.
struct FonteEstatica {
  DescritorFonte d;
  FonteEstatica(unsigned largura, unsigned altura, unsigned linhaBase, unsigned glifos) : d() {
    d.bitmap = nullptr;
    d.largura = largura;
    d.altura = altura;
    d.linhaBase = linhaBase;
    d.numeroGlifos = glifos;
    d.espacoExtra = 0;
    for (Glifo& g : d.usuario) g = Glifo();
  }
  ~FonteEstatica() {
    for (Glifo& g : d.usuario) {
      delete[] g.dados;
      g.dados = nullptr;
    }
  }
};

FonteEstatica& fonte01() {
  static FonteEstatica f(9, 21, 18, 384);
  return f;
}
FonteEstatica& fonte23() {
  static FonteEstatica f(10, 23, 20, 384);
  return f;
}
FonteEstatica& fonte4() {
  static FonteEstatica f(12, 23, 19, 283);
  return f;
}
FonteEstatica& fonte5() {
  static FonteEstatica f(10, 24, 20, 384);
  return f;
}
FonteEstatica& fonte67() {
  static FonteEstatica f(10, 24, 20, 384);
  return f;
}

// Until the code-page tables land every page maps code c to glyph c.
struct MapaIdentidade {
  uint8_t m[128];
  MapaIdentidade() {
    for (int i = 0; i < 128; ++i) m[i] = static_cast<uint8_t>(i);
  }
};
const MapaIdentidade kIdentidade;

const PaginaCodigo kPaginas[5] = {
    {0, 0, kIdentidade.m}, {2, 1, kIdentidade.m}, {3, 2, kIdentidade.m}, {16, 6, kIdentidade.m}, {255, 24, kIdentidade.m},
};

}  // namespace

DescritorFonte& fonteEmbutida(unsigned indice) {
  switch (indice & 7) {
    case 0:
    case 1: return fonte01().d;
    case 2:
    case 3: return fonte23().d;
    case 4: return fonte4().d;
    case 5: return fonte5().d;
    default: return fonte67().d;
  }
}

const PaginaCodigo* paginaCodigoPorNumero(int numero) {
  for (const PaginaCodigo& p : kPaginas)
    if (p.numero == numero) return &p;
  return nullptr;
}

}  // namespace Printer
}  // namespace Tarvik
