// The markup text entry.
#include <string>
#include <vector>

#include "KV410DLL.h"
#include "Protocol/ImprimeTexto.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

namespace {
const char* const kSource = "sources/RQ/Interface";
}

extern "C" {

int KV410_iImprimirTexto(char* texto) {
  if (!texto) return -99;
  openMutex();
  int resultado = 0;
  bool conectado = false;
  try {
    log(LogLevel::INFO, kSource, "KV410_iImprimirTexto", __LINE__,
        std::string("KV410_iImprimirTexto::Iniciando KV410_iImprimirTexto.Texto IN.= ") + texto);
    // A print that fails must never read as the last one confirmed.
    Criar_ArqStatus("0");
    PrinterController* pc = PrinterController::getInstance();
    if (pc->connect() == 1) {
      conectado = true;
      std::string convertido = Utils::utf8toascii(texto);
      std::vector<char> copia(convertido.begin(), convertido.end());
      copia.push_back('\0');
      ImprimeTexto impressao;
      resultado = impressao.tratarTexto(copia.data(), static_cast<int>(convertido.size()));
    }
  } catch (...) {
    resultado = 0;
  }
  if (conectado) {
    try {
      PrinterController::getInstance()->disconnect();
    } catch (...) {
    }
  }
  closeMutex();
  return resultado;
}

}  // extern "C"
