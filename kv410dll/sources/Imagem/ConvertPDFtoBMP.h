#pragma once
// PDF documents as monochrome BMP pages: Ghostscript renders every page on
// its standard output, and the output is cut into one BMP image per page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using PaginaPDF = std::vector<unsigned char>;  // one whole BMP image
using ListaPaginas = std::vector<PaginaPDF>;   // first page first

class ConvertPDFtoBMP {
 public:
  ConvertPDFtoBMP();
  ~ConvertPDFtoBMP();

  // Pages printed of one document at most; the converter is ended once the
  // last of them is complete.
  static const int MAX_PAGINAS = 20;
  // Bounds of one conversion: past either the converter is killed and the
  // conversion fails.
  static const int64_t TEMPO_MAXIMO_MS = 30000;
  static const size_t MAX_SAIDA = 64u * 1024u * 1024u;

  // The pages of the PDF file at path, at the resolution of the current
  // printer model. Empty when the path names no regular file, the converter
  // can't be started, fails, runs past a bound or gives no page; the reason
  // is logged (with the converter's first lines of error output).
  ListaPaginas ConvertPDF(const char* path);

  // The converter's arguments for a file and a model type.
  static std::vector<std::string> argumentos(const std::string& arquivo, int tipo);
};

// Cuts converter output into its BMP images, at most `limit` (0 or below:
// no limit). An image is taken whole, by the size in its header, where a "BM"
// begins a plausible header (size within the bytes left and the converter's
// output bound, an info header of 40 bytes or more, a size the BMP reader
// accepts, pixel data inside the image);
// any other "BM" is text and is skipped.
ListaPaginas ParseBMP(const unsigned char* output, size_t length, int limit);

// The same walk over output that is still growing: `pos` and the pages found
// carry over between calls; a header that can't be judged yet waits for more
// bytes unless `fim` says there are none.
class CortadorBMP {
 public:
  explicit CortadorBMP(int limite) : limite_(limite) {}
  void cortar(const unsigned char* output, size_t length, bool fim);
  bool completo() const { return limite_ > 0 && static_cast<int>(paginas_.size()) >= limite_; }
  ListaPaginas& paginas() { return paginas_; }

 private:
  int limite_;
  size_t pos_ = 0;
  ListaPaginas paginas_;
};
