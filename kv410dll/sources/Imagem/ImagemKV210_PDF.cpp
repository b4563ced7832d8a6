// PDF documents and page images printed as ESC * 33 bands.
#include <cstring>
#include <new>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Imagem/ComandosImagem.h"
#include "Imagem/ImagemKV210.h"
#include "Imagem/ImagemPB.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/PrinterController.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemKV210";

// The bands of rows x columns of the image (127 and below prints) and the
// zero bytes that follow them on model type 1. False when the grey values
// can't be had.
bool bandasDaPagina(BMP& bmp, int linhas, int colunas, std::string& bandas, int64_t& zeros) {
  MatrizCinza m = ImagemPB().GetBytesBMP(bmp);
  if (m.empty()) {
    logTag(LogLevel::ERROR, SRC, "Imp_BMP", __LINE__, "Cabecalho: Erro na conversao para tons de cinza.");
    return false;
  }
  const int w = static_cast<int>(m.size()), h = w > 0 ? static_cast<int>(m[0].size()) : 0;
  ComandoImagem::bandas(bandas, linhas, colunas, [&m, w, h](int x, int y) {
    return x < w && y < h && m[size_t(x)][size_t(y)] <= 127;
  });
  Type_Printer* modelo = Type_Printer::GetInstance();
  zeros = modelo && modelo->getType() == 1 ? ComandoImagem::preenchimentoBandas(linhas, colunas) : 0;
  return true;
}

int enviarBandas(std::string& bandas, int64_t zeros) {
  bandas.append(static_cast<size_t>(zeros), '\0');
  const int r = PrinterController::getInstance()->sendImage(bandas.data(), static_cast<int>(bandas.size()));
  return r > 0 ? 1 : 0;
}
}  // namespace

int Imp_BMP(BMP bmp, int linhas, int colunas) {
  std::string bandas;
  int64_t zeros = 0;
  try {
    if (!bandasDaPagina(bmp, linhas, colunas, bandas, zeros)) return -27;
    return enviarBandas(bandas, zeros);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int ImagemKV210::KV210_ImprimePDF(char* path) {
  if (!path || !strstr(path, ".pdf")) {
    logTag(LogLevel::ERROR, SRC, "KV210_ImprimePDF", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  // Every page is read and converted before the first is sent, so a document
  // that fails anywhere prints nothing.
  struct Pagina {
    std::string bandas;
    int64_t zeros;
  };
  std::vector<Pagina> prontas;
  const bool ok = lerPaginasPDF(path, [&prontas](BMP& bmp) {
    try {
      prontas.push_back({std::string(), 0});
      return bandasDaPagina(bmp, bmp.TellHeight(), bmp.TellWidth(), prontas.back().bandas, prontas.back().zeros);
    } catch (const std::bad_alloc&) {
      return false;
    }
  });
  if (!ok) {
    logTag(LogLevel::ERROR, SRC, "KV210_ImprimePDF", __LINE__, "ImagemPB: Erro ao converter PDF");
    return -1;
  }
  for (Pagina& p : prontas) {
    try {
      if (enviarBandas(p.bandas, p.zeros) != 1) return 0;
    } catch (const std::bad_alloc&) {
      return 0;
    }
    std::string().swap(p.bandas);
  }
  return 1;
}
