// The reading road of a fiscal document: UTF-8 text to a filled and checked
// document (parse with the Latin-1 converter, reader, totals, checks), per
// sample and for a generated 60-item NFC-e. Each reports the time per
// document and the share of it the parse alone takes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Medida.h"
#include "fiscal/CFe.h"
#include "fiscal/NFCe.h"
#include "misc/Misc.h"

namespace {

// Samples are gathered and registered as one benchmark each before main starts, so BENCHMARK_MAIN
// finds them already in place. Each run first takes its sample once through estrada as a trial,
// then times that same path in the benchmark loop. The counters come from two further measurements
// made after the loop, one of the whole path and one of the parse alone. Tipo selects the document
// class that estrada fills.
enum class Tipo { Venda, Cancelamento, NFCe };

struct Amostra {
  std::string nome;
  std::string bytes;
  Tipo tipo;
};

// The project's NFC-e with its one item repeated to 60, the total to match.
std::string nfce60(const std::string& base) {
  // A missing opening or closing tag yields an empty string, which the benchmark later reports as
  // an error instead of timing.
  const size_t a = base.find("<det nItem=\"1\">");
  const size_t b = base.find("</det>", a);
  if (a == std::string::npos || b == std::string::npos) return std::string();
  // The 6 is the length of "</det>", so the copied item keeps its closing tag.
  const std::string det = base.substr(a, b + 6 - a);
  std::string itens;
  for (int i = 1; i <= 60; ++i) {
    std::string d = det;
    // The 15 characters replaced are exactly the opening tag with number 1; items 10 to 60 get a
    // longer tag, which replace allows.
    d.replace(0, 15, "<det nItem=\"" + std::to_string(i) + "\">");
    itens += d;
  }
  std::string s = base.substr(0, a) + itens + base.substr(b + 6);
  // Sixty items at 13.50 make 810.00. Without this change the total would still be that of one
  // item.
  const size_t v = s.find("<vNF>13.50</vNF>");
  if (v != std::string::npos) s.replace(v, 16, "<vNF>810.00</vNF>");
  return s;
}

std::vector<Amostra> amostras() {
  std::vector<Amostra> out;
  const std::string projeto = KV_BENCH_PROJECT_DATA "/fiscal/";
  out.push_back({"project/cfe-venda.xml", readAll(projeto + "cfe-venda.xml"), Tipo::Venda});
  out.push_back({"project/cfe-cancelamento.xml", readAll(projeto + "cfe-cancelamento.xml"), Tipo::Cancelamento});
  const std::string nfce = readAll(projeto + "nfce-proc.xml");
  out.push_back({"project/nfce-proc.xml", nfce, Tipo::NFCe});
  out.push_back({"generated/nfce-60-itens", nfce60(nfce), Tipo::NFCe});
  const std::string shared = KV_BENCH_SHARED_DATA "/fiscal-samples/";
  const struct {
    const char* n;
    Tipo t;
  } comp[] = {{"cfe-venda.xml", Tipo::Venda},
              {"cfe-cancelamento.xml", Tipo::Cancelamento},
              {"nfce-proc-homologacao.xml", Tipo::NFCe}};
  for (const auto& c : comp) {
    std::string b = readAll(shared + c.n);
    // Shared samples that are absent or empty are left out, while the project's own are listed
    // regardless and show up as errors when unreadable.
    if (!b.empty()) out.push_back({std::string("shared/") + c.n, b, c.t});
  }
  return out;
}

// Reads and checks one document; false when it doesn't read.
bool estrada(const Amostra& a) {
  XML::Document arvore;
  switch (a.tipo) {
    case Tipo::Venda: {
      Tarvik::CFe::CupomFiscalEletronico c;
      if (!c.carregarTexto(a.bytes.c_str(), &arvore)) return false;
      Tarvik::DocumentoFiscal::verificarCalculosXML(&arvore, c, c);
      benchmark::DoNotOptimize(c.totalVenda());
      return true;
    }
    case Tipo::Cancelamento: {
      Tarvik::CFe::CupomCancelamento c;
      // A cancellation has no totals step, so its time covers loading only.
      return c.carregarTexto(a.bytes.c_str(), &arvore);
    }
    case Tipo::NFCe: {
      Tarvik::NFCe::NotaFiscalEletronicaSaida n;
      if (!n.carregarTexto(a.bytes.c_str(), &arvore)) return false;
      Tarvik::DocumentoFiscal::verificarCalculosXML(&arvore, n, n);
      benchmark::DoNotOptimize(n.totalVenda());
      return true;
    }
  }
  return false;
}

void BM_LeituraDocumento(benchmark::State& st, const Amostra& a) {
  if (a.bytes.empty() || !estrada(a)) {
    st.SkipWithError("document does not read");
    return;
  }
  for (auto _ : st) benchmark::DoNotOptimize(estrada(a));
  // Runs outside the timed loop, so neither this nor the parse measurement affects the reported
  // time or byte rate. Each adds at least 200 ms per run.
  const double total = secondsPerCall([&] { estrada(a); });
  const double parse = secondsPerCall([&] {
    XML::Document d;
    d.parse(a.bytes.c_str(), Misc::utf8ParaLatin1);
    benchmark::DoNotOptimize(d.firstChild);
  });
  st.counters["document_us"] = total * 1e6;
  st.counters["parse_us"] = parse * 1e6;
  // A parse of 200 us in a document of 500 us gives 0.4.
  st.counters["parse_share"] = parse / total;
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * a.bytes.size()));
}

const bool registrados = [] {
  static const std::vector<Amostra> todas = amostras();
  for (const Amostra& a : todas)
    benchmark::RegisterBenchmark(("BM_LeituraDocumento/" + a.nome).c_str(), BM_LeituraDocumento, a)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
