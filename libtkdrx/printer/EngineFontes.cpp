#include "printer/EngineFontes.h"

#include "printer/Fonte.h"
#include "printer/PaginaCodigo.h"

namespace Tarvik {
namespace Printer {

// The generated tables: fonts in Fonte.cpp and FonteGlifos*.cpp, code pages
// in PaginaCodigoMapas.cpp.
DescritorFonte& fonteEmbutida(unsigned indice) { return descritorFonte(indice); }

const PaginaCodigo* paginaCodigoPorNumero(int numero) { return paginaCodigoNumero(numero); }

}  // namespace Printer
}  // namespace Tarvik
