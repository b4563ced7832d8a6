/*
 * Routes a path by its extension and prints a BMP as bit-image bands. The file is read into the
 * shared image member, turned into grey values by dithering or thresholding, packed into bands and
 * sent in one call.
 */
#include "Imagem/ImagemKV210.h"

#include <cstring>
#include <new>
#include <vector>

#include "Imagem/ComandosImagem.h"
#include "Imagem/ImagemPB.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/PrinterController.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemKV210";
}

int ImagemKV210::KV210_SelectPDF_or_BMP(char* path) {
  if (path != nullptr && std::strstr(path, ".pdf") != nullptr) return KV210_ImprimePDF(path);
  return imprimeBitmap_210(path, 0);
}

int ImagemKV210::imprimeBitmap_210(char* path, int mode) {
  if (path == nullptr || std::strstr(path, ".bmp") == nullptr) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmap_210", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  BMP& bmp = image.bmp;
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::DEBUG, SRC, "imprimeBitmap_210", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return -8;
  }
  const int w = bmp.TellWidth(), h = bmp.TellHeight();
  // At most one of the two sources gets filled, and the one that is decides which lambda runs
  // below. The dithered matrix belongs to image, so no other conversion may run on it before the
  // bands are built.
  double** pontilhado = nullptr;
  MatrizCinza plano;
  if (mode == 0) {
    pontilhado = image.escalaDeCinzaPontilhada(bmp);
  } else if (mode == 1) {
    ImagemPB pb;
    plano = pb.GetBytesBMP(bmp);
  }
  // Any mode other than 0 or 1 leaves both sources empty and ends here too.
  if (pontilhado == nullptr && plano.empty()) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmap_210", __LINE__, "Cabecalho: Erro na conversao para tons de cinza.");
    return -27;
  }
  std::vector<unsigned char> cmd;
  try {
    // Dithered values are 0 or 255, so 127 matters only in mode 1, where a grey of exactly 127
    // prints.
    if (pontilhado)
      ComandoImagem::bandas(cmd, h, w, [pontilhado](int x, int y) { return pontilhado[x][y] <= 127; });
    else
      ComandoImagem::bandas(cmd, h, w, [&plano](int x, int y) { return plano[size_t(x)][size_t(y)] <= 127; });
    cmd.resize(cmd.size() + static_cast<size_t>(ComandoImagem::preenchimentoBandas(h, w)), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int r = PrinterController::getInstance()->sendImage(reinterpret_cast<const char*>(cmd.data()),
                                                            static_cast<int>(cmd.size()));
  return r > 0 ? 1 : 0;
}
