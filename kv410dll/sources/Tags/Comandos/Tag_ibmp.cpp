/*
 * Reads a BMP file named in the markup and answers with the image in the form that the current
 * printer model takes. getBytes checks the argument, loads the file and picks a path by model
 * type. The two Imp_bmp methods turn pixels into black or white dots, while type 2 goes through
 * ImagemPB. Every path that yields an image ends in responderImagem, which owns the growth of the
 * output block. getBytes2 handles the closing keyword by itself.
 */
#include "Tags/Comandos/Tag_ibmp.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "Imagem/ComandosImagem.h"
#include "Imagem/ImagemPB.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"

namespace {
const char* const SRC = "sources/Tags/Comandos/Tag_ibmp";
const char* const FECHAMENTO = "</ibmp>";

void codePageAutomatico(std::vector<unsigned char>& out) {
  if (chaveLigada(MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO)) out.insert(out.end(), {0x1B, 0x74, 0x10});
}
}  // namespace

Tag_ibmp::Tag_ibmp() { definirTags("<ibmp>", 6, FECHAMENTO, 7); }

Tag_ibmp::~Tag_ibmp() {}

char* Tag_ibmp::responderImagem(const char* bytes, size_t n, const char* funcao) {
  // The capacity only grows: if 50,000 bytes don't fit, the block becomes 50,010, and a later
  // image of 50,005 is copied without another realloc. mybytes must therefore be a block that
  // realloc accepts.
  if (n > capacidade_) {
    logTag(LogLevel::INFO, SRC, funcao, __LINE__, "Tag_ibmp: Realocacao de memória necessária");
    char* maior = static_cast<char*>(realloc(mybytes, n + 10));
    if (maior == nullptr) {
      logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Tag_ibmp: Não foi possível realocar memória para mybytes.");
      return recusar(TagErro::GENERICO);
    }
    // Assigned only after success, because a failed realloc leaves the old block valid and still
    // owned by this object.
    mybytes = maior;
    capacidade_ = n + 10;
    logTag(LogLevel::INFO, SRC, funcao, __LINE__, "Tag_ibmp: Realocacao de memória efetuada com sucesso");
  }
  if (n) std::memcpy(mybytes, bytes, n);
  size = static_cast<int>(n);
  return mybytes;
}

char* Tag_ibmp::getBytes() {
  openLen = 6;
  closeLen = 7;
  logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag_ibmp: Inicio getBytes");
  if (ptAux == nullptr) {
    logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag ibmp: Não há dados em SetBytesCb.");
    return recusar(TagErro::GENERICO);
  }
  const char* inicio = ptAux + 6;
  // Anywhere in the rest of the text, before the closing keyword is looked for.
  if (std::strstr(inicio, ".bmp") == nullptr) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag ibmp: Formato de arquivo inválido.");
    return recusar(TagErro::FALHA);
  }
  const char* fim = std::strstr(inicio, FECHAMENTO);
  std::string path;
  // Without a closing keyword path stays empty and openLen covers the opening keyword alone.
  if (fim != nullptr) {
    path.assign(inicio, static_cast<size_t>(fim - inicio));
    openLen += static_cast<int>(fim - inicio);
  }
  BMP bmp;
  if (!bmp.ReadFromFile(path.c_str())) {
    logTag(LogLevel::DEBUG, SRC, "getBytes", __LINE__, "Tag_ibmp: Falha ao abrir arquivo de Imagem.");
    return recusar(TagErro::GENERICO);
  }
  Type_Printer* modelo = Type_Printer::GetInstance();
  switch (modelo ? modelo->getType() : -1) {
    case 0:
    case 4: return Imp_bmp_KV410(bmp);
    case 1:
    case 3: return Imp_bmp_KV210(bmp);
    // The loaded bmp only proves that the file can be read; ImagemPB starts again from the path.
    case 2: {
      ImagemPB pb;
      std::string raster = pb.iImprime_tag_Imbp(&path[0]);
      // No raster is a failed image, not an empty one.
      if (raster.empty()) return recusar(TagErro::GENERICO);
      return responderImagem(raster.data(), raster.size(), "getBytes");
    }
    default:
      logTag(LogLevel::ERROR, SRC, "getBytes", __LINE__, "Tag_ibmp: modelo desconhecido.");
      return recusar(TagErro::GENERICO);
  }
}

char* Tag_ibmp::Imp_bmp_KV410(BMP image) {
  const int w = image.TellWidth(), h = image.TellHeight();
  // An image under 8 dots on either side gives an empty answer, not a refusal. Only size says so,
  // as mybytes keeps its old content.
  if (w < 8 || h < 8) {
    size = 0;
    return mybytes;
  }
  // The vector is a member reused between calls; without this the previous image would be sent
  // again ahead of the new one.
  sequencia_.clear();
  try {
    sequencia_.insert(sequencia_.end(), {0x1B, 0x40});
    // Dark means strictly below 127 here, whereas Imp_bmp_KV210 also counts 127 itself.
    ComandoImagem::armazenarGrafico(sequencia_, w, h,
                                    [&image](int x, int y) { return ComandoImagem::luminancia(*image(x, y)) < 127; });
    ComandoImagem::imprimirGrafico(sequencia_);
    sequencia_.push_back(0x0A);
    // Comes last because the ESC @ at the start of the sequence undoes an earlier code page
    // selection.
    codePageAutomatico(sequencia_);
  } catch (const std::bad_alloc&) {
    return recusar(TagErro::GENERICO);
  }
  return responderImagem(reinterpret_cast<const char*>(sequencia_.data()), sequencia_.size(), "Imp_bmp_KV410");
}

char* Tag_ibmp::Imp_bmp_KV210(BMP image) {
  const int w = image.TellWidth(), h = image.TellHeight();
  std::vector<unsigned char> out;
  try {
    // Grey values are stored row by row: at width 100, pixel (5, 2) is at 205. The casts make the
    // product in size_t, so large images don't overflow an int.
    std::vector<double> cinza(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) cinza[size_t(y) * size_t(w) + size_t(x)] = ComandoImagem::luminancia(*image(x, y));
    // Height goes before width in this call, the reverse of armazenarGrafico.
    ComandoImagem::bandas(out, h, w, [&cinza, w](int x, int y) { return cinza[size_t(y) * size_t(w) + size_t(x)] <= 127; });
    codePageAutomatico(out);
  } catch (const std::bad_alloc&) {
    logTag(LogLevel::ERROR, SRC, "Imp_bmp_KV210", __LINE__, "Cabecalho: Erro na conversao para tons de cinza.");
    return recusar(TagErro::GENERICO);
  }
  return responderImagem(reinterpret_cast<const char*>(out.data()), out.size(), "Imp_bmp_KV210");
}

char* Tag_ibmp::getBytes2() {
  // The reset goes out now, ahead of the converted text, which is sent once
  // the whole markup is done.
  PrinterController::getInstance()->sendImage("\x1B\x40", 2);
  std::memset(mybytes, 0, 4);
  // The reset has already left through sendImage, so nothing remains to be returned.
  size = 0;
  return mybytes;
}

KV_DEFINE_TAG(Tag_ibmp)
