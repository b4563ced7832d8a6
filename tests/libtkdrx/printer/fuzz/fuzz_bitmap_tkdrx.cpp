// libFuzzer target for the second library's BMP reader and its conversion to
// a raster. Besides crashes, leaks and undefined behaviour it stops on: a
// bitmap whose size disagrees with its pixels, a raster that is wider than
// the paper or whose bytes don't cover its rows, and dithering that leaves a
// pixel neither black nor white.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "printer/Bitmap.h"
#include "printer/EscPOS.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz_bitmap_tkdrx: %s\n", what);
  std::abort();
}

const Tarvik::Printer::Specification kEspecificacao = {180, 180, 180, 512, {}};
const Tarvik::Printer::Settings kConfiguracao = {"Fuzz", "Sem porta", "1", nullptr, 50, 208};

struct SemPorta : EscPOSPrinter::EscPOS {
  SemPorta() : EscPOS(kEspecificacao, kConfiguracao) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the conversion's flags and strength, the rest is the file.
  if (size < 1) return 0;
  const unsigned flags = data[0] & 0x1F, forca = static_cast<unsigned>(data[0]) * 2;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  Tarvik::Printer::Bitmap b;
  if (!b.lerBMP(in)) {
    if (b.pixels() || b.quantidadePixels() != 0 || b.largura() != 0) fail("a refused file left pixels behind");
    return 0;
  }
  if (int64_t(b.largura()) * b.altura() != b.quantidadePixels()) fail("size and pixel count disagree");
  // Large images are read, but converting them is the slow part: keep the
  // fuzzer on the many small ones.
  if (b.quantidadePixels() > (1 << 20)) return 0;
  // Scaled to the paper's 512 dots a thin, tall image grows a hundredfold:
  // the same holds for what the scaling makes.
  unsigned conversao = flags;
  if (int64_t(512) * 512 * b.altura() / b.largura() > (1 << 20)) conversao &= ~2u;
  static SemPorta driver;
  const Tarvik::Printer::Raster r = Tarvik::Printer::converterBitmapRaster(driver, b, conversao, forca);
  if (r.largura > 512) fail("raster wider than the paper");
  if (!r.vazio() && r.bytes.size() < r.tamanhoBytes()) fail("raster bytes don't cover its rows");
  Tarvik::Printer::Bitmap d(b);
  d.aplicarPontilhado(static_cast<int>(forca));
  if (!d.ehPretoBranco()) fail("dithering left a grey pixel");
  const unsigned novaLargura = data[0] % 64 + 1;
  if (int64_t(novaLargura) * novaLargura * b.altura() / b.largura() > (1 << 22)) return 0;
  Tarvik::Printer::Bitmap e(b);
  e.redimensionar(novaLargura, 0);
  if (int64_t(e.largura()) * e.altura() != e.quantidadePixels()) fail("scaled size and pixel count disagree");
  return 0;
}
