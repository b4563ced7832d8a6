// Bitmaps to printed raster lines per second: the BMP bytes read, converted
// (scaled to the paper's 512 dots, thresholded or dithered) and printed into
// the engine's ring, whose worker hands the bands to a port that drops them.
// Two A4 pages at 180 dpi (1488 x 2104): a monochrome page as Ghostscript's
// bmpmono device writes one (flags 6: threshold, scaled), and a 24-bit photo
// (flags 2: dithered, scaled). Beside them, the lines per second a 115200
// baud serial line and USB full speed carry at 512 dots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "PortaNula.h"
#include "printer/Bitmap.h"
#include "printer/VirtualPrinter.h"

namespace {

constexpr double kSerial115200 = 115200.0 / 10;  // bytes/s: 8N1 is 10 bits a byte
constexpr double kUsbFullSpeed = 12e6 / 8;        // bytes/s: the raw 12 Mbit/s, an upper bound
constexpr int kLargura = 1488, kAltura = 2104;     // A4 at 180 dpi

void p32(std::string& s, size_t o, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[o + i] = static_cast<char>(v >> (8 * i));
}

std::string cabecalho(int bits, size_t paleta, size_t dados) {
  std::string s(54 + paleta, '\0');
  s[0] = 'B';
  s[1] = 'M';
  p32(s, 2, static_cast<uint32_t>(54 + paleta + dados));
  p32(s, 10, static_cast<uint32_t>(54 + paleta));
  p32(s, 14, 40);
  p32(s, 18, kLargura);
  p32(s, 22, kAltura);
  s[26] = 1;
  s[28] = static_cast<char>(bits);
  return s;
}

// A page of "text": short runs of ink on lines 30 dots apart, white margins;
// palette white, black (set bits are ink), rows bottom-up.
std::string paginaMono() {
  const size_t passo = (kLargura + 31) / 32 * 4;
  std::string s = cabecalho(1, 8, passo * kAltura);
  s[54 + 4] = s[54 + 5] = s[54 + 6] = 0;  // entry 1 black
  s[54 + 0] = s[54 + 1] = s[54 + 2] = '\xFF';
  std::string dados(passo * kAltura, '\0');
  for (int y = 100; y < kAltura - 100; ++y) {
    if (y % 30 >= 20) continue;
    for (int x = 90; x < kLargura - 90; ++x)
      if (((x / 7) * 31 + (y / 30) * 17) % 5 && (x * 13 + y * 7) % 9 < 4)
        dados[static_cast<size_t>(y) * passo + x / 8] |= static_cast<char>(0x80 >> (x % 8));
  }
  return s + dados;
}

// Smooth gradients with a little texture, as a photo.
std::string foto() {
  const size_t passo = (3 * kLargura + 3) / 4 * 4;
  std::string s = cabecalho(24, 0, passo * kAltura);
  std::string dados(passo * kAltura, '\0');
  for (int y = 0; y < kAltura; ++y)
    for (int x = 0; x < kLargura; ++x) {
      const double v = 127.5 + 60 * std::sin(x / 97.0) + 50 * std::cos(y / 131.0) + ((x * 7 + y * 3) % 17);
      const auto c = static_cast<char>(std::max(0.0, std::min(255.0, v)));
      char* p = &dados[static_cast<size_t>(y) * passo + 3 * x];
      p[0] = c;
      p[1] = static_cast<char>(c ^ 0x10);
      p[2] = static_cast<char>(255 - c);
    }
  return s + dados;
}

void imprimir(benchmark::State& state, const std::string& bmp, unsigned flags) {
  Tarvik::Printer::VirtualPrinter<PortaNula> vp("null");
  uint64_t linhas = 0;
  for (auto _ : state) {
    std::istringstream in(bmp);
    Tarvik::Printer::Bitmap b;
    if (!b.lerBMP(in)) {
      state.SkipWithError("the page did not read");
      return;
    }
    const Tarvik::Printer::Raster r = Tarvik::Printer::converterBitmapRaster(vp, b, flags, 128);
    vp.imprimirRaster(0, r, -1);
    linhas += r.altura;
  }
  vp.esperarTerminoImpressao(60000);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(linhas), benchmark::Counter::kIsRate);
  state.counters["serial115200_lines/s"] = kSerial115200 / 64;
  state.counters["usb_fs_lines/s"] = kUsbFullSpeed / 64;
  state.SetBytesProcessed(static_cast<int64_t>(bmp.size()) * static_cast<int64_t>(state.iterations()));
}

void BM_PaginaMonocromatica(benchmark::State& state) {
  static const std::string bmp = paginaMono();
  imprimir(state, bmp, 6);
}
BENCHMARK(BM_PaginaMonocromatica)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Foto24Bits(benchmark::State& state) {
  static const std::string bmp = foto();
  imprimir(state, bmp, 2);
}
BENCHMARK(BM_Foto24Bits)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
