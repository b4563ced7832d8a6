// PDF documents printed as GS v 0 raster, page by page.
#include <cstring>
#include <new>

#include "Imagem/ConvertPDFtoBMP.h"
#include "Imagem/ImagemPB.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemPB";
}

int ImagemPB::Cut_Image(BMP bmp) {
  Image cinza;
  double** m = cinza.escalaDeCinzaPontilhada(bmp);
  const int w = bmp.TellWidth(), h = bmp.TellHeight();
  if (!m || w < 1) return h;
  // The run of white dots that ends the image, read row by row.
  int64_t brancos = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) brancos = m[x][y] == 255 ? brancos + 1 : 0;
  return h - static_cast<int>(brancos / w);
}

bool lerPaginasPDF(char* path, const std::function<bool(BMP&)>& pagina) {
  ListaPaginas paginas = ConvertPDFtoBMP().ConvertPDF(path);
  if (paginas.empty()) return false;
  for (size_t i = 0; i < paginas.size(); ++i) {
    BMP bmp;
    const bool lida = bmp.ReadFromFile1(paginas[i].data(), paginas[i].size());
    PaginaPDF().swap(paginas[i]);
    if (!lida) return false;
    if (i + 1 == paginas.size()) {
      const int h = ImagemPB().Cut_Image(bmp);
      if (h > 0) bmp.forceNewHeight(h);
    }
    if (!pagina(bmp)) return false;
  }
  return true;
}

int ImagemPB::ImprimePDF(char* path) {
  if (!path || !strstr(path, ".pdf")) {
    logTag(LogLevel::ERROR, SRC, "ImprimePDF", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  // Every page is read and converted before the first is sent, so a document
  // that fails anywhere prints nothing.
  std::vector<std::string> comandos;
  const bool ok = lerPaginasPDF(path, [&comandos](BMP& bmp) {
    try {
      comandos.push_back(PrintRasterBitImage(bmp));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return !comandos.back().empty();
  });
  if (!ok) {
    logTag(LogLevel::ERROR, SRC, "ImprimePDF", __LINE__, "ImagemPB: Erro ao converter PDF ou GhostScript não encontrada");
    return -8;
  }
  const bool cortar = MasterController::getInstance()->cfg.GUILHOTINA_PDF[0] == '1';
  static const char corte[4] = {0x1D, 0x56, 0x42, 0x00};  // feed and partial cut
  PrinterController* pc = PrinterController::getInstance();
  for (std::string& cmd : comandos) {
    if (pc->sendImage(cmd.data(), static_cast<int>(cmd.size())) <= 0) return 0;
    std::string().swap(cmd);
    if (cortar && pc->sendImage(corte, 4) <= 0)
      logTag(LogLevel::ERROR, SRC, "ImprimePDF", __LINE__, "ImagemPB: Erro ao cortar PDF");
  }
  return 1;
}
