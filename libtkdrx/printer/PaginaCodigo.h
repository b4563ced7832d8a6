#pragma once
// The engine's code pages: for a code c of 128-255 the glyph is
// 128 + mapa[c - 128]. The maps are generated from the iconv tables by
// tools/fontgen (PaginaCodigoMapas.cpp).
#include "printer/EngineFontes.h"

namespace Tarvik {
namespace Printer {

constexpr unsigned kNumeroPaginasCodigo = 5;
// PC437, PC850, PC860, WPC1252 and, for ESC t 255, PC858 (PC850 with the
// euro sign in place of the dotless i).
extern const PaginaCodigo kPaginasCodigo[kNumeroPaginasCodigo];

// The entry whose ESC t number is n, or null.
inline const PaginaCodigo* paginaCodigoNumero(int n) {
  for (const auto& p : kPaginasCodigo)
    if (p.numero == n) return &p;
  return nullptr;
}

// Glyph index of byte c (0-255) under page p (null: ISO 8859-1).
inline unsigned glifoDoByte(const PaginaCodigo* p, unsigned c) {
  return (c < 128 || !p) ? c : 128u + p->mapa[c - 128];
}

}  // namespace Printer
}  // namespace Tarvik
