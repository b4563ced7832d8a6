// The first library's image roads on a 576 x 2000 BMP: the read, the
// dithering, and the GS 8 L, GS v 0 and ESC * 33 band commands. Each reports
// the ratio of its build time to the time its bytes take on a 115200 baud
// serial line and at USB full speed: below 1, the printer's link and not the
// conversion is what the till waits for.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "Communication/Abstract_Printer.h"
#include "Imagem/ComandosImagem.h"
#include "Imagem/Image.h"
#include "Imagem/ImagemPB.h"

namespace {

constexpr double kSerial115200 = 115200.0 / 10;  // bytes/s: 8N1 is 10 bits a byte
constexpr double kUsbFullSpeed = 12e6 / 8;        // bytes/s: the raw 12 Mbit/s, an upper bound
constexpr int W = 576, H = 2000;

// A 24-bit receipt-like picture: gradients, text-like specks and rules.
const std::string& arquivo() {
  static const std::string path = [] {
    std::string p = "/tmp/kv-bench-image-" + std::to_string(getpid()) + ".bmp";
    const unsigned row = (W * 3 + 3) / 4 * 4, data = row * H;
    std::vector<unsigned char> b(54 + data, 0);
    auto put = [&b](size_t at, unsigned v, int n) {
      for (int i = 0; i < n; ++i) b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(0, 0x4D42, 2), put(2, 54 + data, 4), put(10, 54, 4), put(14, 40, 4), put(18, W, 4), put(22, H, 4);
    put(26, 1, 2), put(28, 24, 2), put(34, data, 4);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const size_t at = 54 + size_t(H - 1 - y) * row + size_t(x) * 3;
        const unsigned v = (x * 255 / W + (y % 97) * 2 + ((x * 7 ^ y * 13) % 23 == 0 ? 0 : 40)) & 0xFF;
        b[at] = b[at + 1] = b[at + 2] = static_cast<unsigned char>(v);
      }
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    std::atexit([] { std::remove(arquivo().c_str()); });
    return p;
  }();
  return path;
}

// Runs `build` each iteration; `build` answers the bytes it made.
template <class Build>
void medir(benchmark::State& state, Build build) {
  double segundos = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    bytes = build();
    segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::ClobberMemory();
  }
  const double porIteracao = segundos / static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(bytes);
  if (bytes) {
    state.counters["ratio_115200"] = porIteracao / (static_cast<double>(bytes) / kSerial115200);
    state.counters["ratio_usb_fs"] = porIteracao / (static_cast<double>(bytes) / kUsbFullSpeed);
  }
}

void BM_Ler(benchmark::State& state) {
  medir(state, [] {
    BMP bmp;
    bmp.ReadFromFile(arquivo().c_str());
    return size_t(0);
  });
}

void BM_Pontilhar(benchmark::State& state) {
  BMP bmp;
  bmp.ReadFromFile(arquivo().c_str());
  medir(state, [&bmp] {
    Image img;
    benchmark::DoNotOptimize(img.escalaDeCinzaPontilhada(bmp));
    return size_t(0);
  });
}

void BM_GS8L(benchmark::State& state) {
  std::string p = arquivo();
  medir(state, [&p] {
    Image img;
    return static_cast<size_t>(img.command_GS8l(&p[0]).size);
  });
}

void BM_GSv0(benchmark::State& state) {
  Type_Printer::GetInstance("KV-410");
  medir(state, [] {
    BMP bmp;
    bmp.ReadFromFile(arquivo().c_str());
    return PrintRasterBitImage(bmp).size();
  });
}

void BM_Bandas(benchmark::State& state) {
  medir(state, [] {
    Image img;
    img.bmp.ReadFromFile(arquivo().c_str());
    double** m = img.escalaDeCinzaPontilhada(img.bmp);
    std::vector<unsigned char> out;
    ComandoImagem::bandas(out, H, W, [m](int x, int y) { return m[x][y] <= 127; });
    out.resize(out.size() + size_t(ComandoImagem::preenchimentoBandas(H, W)), 0);
    return out.size();
  });
}

BENCHMARK(BM_Ler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pontilhar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS8L)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GSv0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bandas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
