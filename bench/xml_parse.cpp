// The fiscal XML parser against pugixml on the same bytes, and a document
// built child by child (as the receipt layouts build request documents).
// Each document reports pugixml's time and the ratio of ours to it.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Medida.h"
#include "misc/Misc.h"
#include "xml/XML.h"

namespace {

struct Sample {
  std::string name;
  std::string bytes;
};

std::vector<Sample> samples() {
  std::vector<Sample> out;
  const std::string project = KV_BENCH_PROJECT_DATA "/fiscal/";
  for (const char* n : {"cfe-venda.xml", "cfe-cancelamento.xml", "nfce-proc.xml"})
    out.push_back({std::string("project/") + n, readAll(project + n)});
  const std::string shared = KV_BENCH_SHARED_DATA "/fiscal-samples/";
  for (const char* n : {"cfe-venda.xml", "cfe-cancelamento.xml", "nfce-proc-homologacao.xml"}) {
    std::string b = readAll(shared + n);
    if (!b.empty()) out.push_back({std::string("shared/") + n, b});
  }
  return out;
}

void BM_Parse(benchmark::State& state, const Sample& s) {
  for (auto _ : state) {
    XML::Document d;
    d.parse(s.bytes.c_str(), Misc::utf8ParaLatin1);
    benchmark::DoNotOptimize(d.firstChild);
  }
  const double ours = secondsPerCall([&] {
    XML::Document d;
    d.parse(s.bytes.c_str(), Misc::utf8ParaLatin1);
    benchmark::DoNotOptimize(d.firstChild);
  });
  const double pugi = secondsPerCall([&] {
    pugi::xml_document d;
    d.load_buffer(s.bytes.data(), s.bytes.size());
    benchmark::DoNotOptimize(d.first_child());
  });
  state.counters["pugixml_us"] = pugi * 1e6;
  state.counters["ratio_to_pugixml"] = ours / pugi;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}

// A document of n children appended one at a time: linear when each link is
// constant time.
void BM_BuildChildByChild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    XML::Document d;
    XML::_Node* root = d.append(XML::Element("root"));
    for (int i = 0; i < n; ++i) root->append(XML::Element("det", i));
    benchmark::DoNotOptimize(root->firstChild);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_BuildChildByChild)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

const int registered = [] {
  static const std::vector<Sample> all = samples();
  for (const Sample& s : all) benchmark::RegisterBenchmark(("BM_Parse/" + s.name).c_str(), BM_Parse, s);
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
