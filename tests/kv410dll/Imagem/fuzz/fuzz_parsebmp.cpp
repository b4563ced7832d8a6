// libFuzzer target for the cutting of converter output into BMP pages.
// Besides crashes and over-reads it stops on: a page that doesn't begin with
// "BM" or whose length isn't the size in its header, pages that overlap or
// leave the input, more pages than the limit, and output fed in pieces cut
// otherwise than the whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Imagem/ConvertPDFtoBMP.h"

namespace {
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_parsebmp: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int limite = data[0] % 4;  // 0: no limit
  const uint8_t* out = data + 1;
  const size_t n = size - 1;
  ListaPaginas paginas = ParseBMP(out, n, limite);
  if (limite > 0 && paginas.size() > static_cast<size_t>(limite)) fail("more pages than the limit");
  size_t desde = 0;
  for (const PaginaPDF& p : paginas) {
    if (p.size() < 54 || p[0] != 'B' || p[1] != 'M') fail("page without a header");
    const uint32_t bfSize = uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
    if (bfSize != p.size()) fail("page length is not its size");
    // The page is the next occurrence of its bytes in the input.
    bool achou = false;
    for (size_t at = desde; at + p.size() <= n; ++at) {
      if (memcmp(out + at, p.data(), p.size()) == 0) {
        desde = at + p.size();
        achou = true;
        break;
      }
    }
    if (!achou) fail("page not in the input, or overlapping");
  }
  CortadorBMP aos(limite);
  const size_t passo = size % 13 + 1;
  for (size_t k = 0; k < n && !aos.completo(); k += passo) aos.cortar(out, k, false);
  aos.cortar(out, n, true);
  if (aos.paginas() != paginas) fail("pieces cut otherwise than the whole");
  return 0;
}
