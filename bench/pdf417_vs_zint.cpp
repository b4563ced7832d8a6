// PDF417: our encoder against libzint on the same inputs, in one run, with
// the time per symbol of each and their ratio at the end.
//
// Both build the module matrix only (no image). Both choose the shape and the
// error level themselves. Our encoder's segment lines go to /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zint.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <streambuf>
#include <string>
#include <vector>

#include "printer/PDF417.h"

namespace {

struct Input {
  const char* name;
  std::string data;
};

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  while (out.size() < n) out += s;
  return out.substr(0, n);
}

std::vector<Input> inputs() {
  std::string binary;
  for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 151 + 7) & 0xff);
  std::string digits;
  for (int i = 0; i < 440; ++i) digits += static_cast<char>('0' + (i * 37 + i / 7) % 10);
  return {
      {"text_short", "CUPOM FISCAL ELETRONICO - SAT No. 000123"},
      {"text_receipt", repeat("Item 001 Cafe expresso 2 UN x 4,50 = 9,00\n", 300)},
      {"numeric", digits},
      {"binary", binary},
      {"mixed", repeat("35200114200166000187650010000000071123456789|20200114103000|45.90|"
                       "\x01\x02\xfe\xff key=Ab3/Xy+9== ", 400)},
      {"text_large", repeat("Obrigado pela preferencia! Volte sempre. ", 1000)},
  };
}

void ours(benchmark::State& state, const std::string& data) {
  for (auto _ : state) {
    Tarvik::Printer::PDF417 p;
    p.init();
    p.text = data.data();
    p.textLength = static_cast<int>(data.size());
    p.encode();
    if (p.status != Tarvik::Printer::PDF417::Ok) {
      state.SkipWithError("not encoded");
      break;
    }
    benchmark::DoNotOptimize(p.symbolBits);
    p.free();
  }
}

void zint(benchmark::State& state, const std::string& data) {
  zint_symbol* s = ZBarcode_Create();
  for (auto _ : state) {
    ZBarcode_Clear(s);
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    s->option_1 = -1;  // error level chosen from the length
    s->option_2 = 0;   // columns chosen by the library
    const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) {
      state.SkipWithError(s->errtxt);
      break;
    }
    benchmark::DoNotOptimize(s->encoded_data);
  }
  ZBarcode_Delete(s);
}

// Writes to a file descriptor, so the report reaches the real standard output
// while fd 1 is /dev/null.
class FdBuf : public std::streambuf {
 public:
  explicit FdBuf(int fd) : fd_(fd) {}

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    const char ch = static_cast<char>(c);
    return write(fd_, &ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::streamsize done = 0;
    while (done < n) {
      const ssize_t w = write(fd_, s + done, static_cast<size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
    return done;
  }

 private:
  int fd_;
};

// The console report, then per input our time, libzint's and the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) nsPerSymbol_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nPDF417 time per symbol (us)\n"
        << std::left << std::setw(14) << "input" << std::right << std::setw(12) << "ours" << std::setw(12) << "libzint"
        << std::setw(14) << "ours/libzint" << "\n";
    for (const Input& in : inputs()) {
      const auto a = nsPerSymbol_.find(std::string("pdf417/ours/") + in.name);
      const auto b = nsPerSymbol_.find(std::string("pdf417/zint/") + in.name);
      if (a == nsPerSymbol_.end() || b == nsPerSymbol_.end()) continue;
      out << std::left << std::setw(14) << in.name << std::right << std::fixed << std::setprecision(2) << std::setw(12)
          << a->second / 1000 << std::setw(12) << b->second / 1000 << std::setw(14) << a->second / b->second << "\n";
    }
  }

 private:
  std::map<std::string, double> nsPerSymbol_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (const Input& in : inputs()) {
    benchmark::RegisterBenchmark((std::string("pdf417/ours/") + in.name).c_str(), ours, in.data)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark((std::string("pdf417/zint/") + in.name).c_str(), zint, in.data)->Unit(benchmark::kNanosecond);
  }

  // The encoder's segment lines go to /dev/null; the report to the real stdout.
  std::fflush(stdout);
  std::cout.flush();
  const int realStdout = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  FdBuf buf(realStdout);
  std::ostream report(&buf);

  RatioReporter reporter(isatty(realStdout) ? benchmark::ConsoleReporter::OO_Defaults
                                            : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&std::cerr);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  report.flush();
  close(realStdout);
  return 0;
}
