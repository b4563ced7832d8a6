// Text lines rendered into the engine's ring per second: line building,
// alignment, styles and block drawing, without the parser or the port.
#include <benchmark/benchmark.h>

#include <vector>

#include "printer/Fonte.h"
#include "printer/LinhaTexto.h"
#include "printer/PaginaCodigo.h"

namespace {

struct PrintSettings {
  unsigned espacamentoLinhas = 0, espacamentoCaracteres = 0, margemEsquerda = 0, limiteDireito = 512;
  uint8_t caracteresUsuario = 0, quebraAutomatica = 1;
  int alinhamento = 0;
  unsigned modoTexto = 0;
  const Tarvik::Printer::PaginaCodigo* paginaCodigo = nullptr;
};

struct Bloco {
  unsigned largura = 0, linhas = 0;
  uint8_t ampliacao = 0;
  const uint8_t* dados = nullptr;
  unsigned posicao = 0;
};

// A ring of 7,200 lines of 512 dots, as the first model's; blocks drawn with
// the engine's word-wise OR for unmagnified glyphs.
struct Anel : PrintSettings {
  unsigned larguraImpressao = 512, capacidade = 512 * 7200, posEscrita = 0;
  std::vector<uint8_t> raster = std::vector<uint8_t>(512 * 7200 / 8 + 8);
  struct Registro {
    unsigned modo, avanco, altura, linhaBase, posicao;
    const Tarvik::Printer::Glifo* glifo;
    unsigned fonte, espacamento;
  };
  struct {
    Registro glifos[120];
    unsigned quantidade = 0, menorColuna = 512, maiorColuna = 0, maiorAltura = 0, maiorLinhaBase = 0,
             indiceAlinhamento = 0;
    bool transbordou = false;
  } linha;
  bool aguardarEspacoLivre(unsigned, bool) { return true; }
  void reiniciarLinha() { Tarvik::Printer::Texto::reiniciarLinha(*this); }
  void desenharBloco(const Bloco& b) {
    const unsigned porLinha = (b.largura + 7) / 8, W = (b.ampliacao & 15) + 1, H = (b.ampliacao >> 4) + 1;
    for (unsigned y = 0; y < b.linhas; ++y)
      for (unsigned x = 0; x < b.largura; ++x)
        if (b.dados[y * porLinha + x / 8] >> (x % 8) & 1)
          for (unsigned a = 0; a < H; ++a)
            for (unsigned c = 0; c < W; ++c) {
              const unsigned p = (b.posicao + (y * H + a) * larguraImpressao + x * W + c) % capacidade;
              raster[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
            }
  }
  void imprimirLinha() {
    const unsigned h = linha.maiorAltura ? linha.maiorAltura : 21;
    Tarvik::Printer::Texto::renderizarLinha<Anel, Bloco>(*this);
    posEscrita = ((posEscrita / larguraImpressao + h) * larguraImpressao) % capacidade;
    // The worker would clear sent lines; the benchmark reuses the ring.
  }
};

void linhas(benchmark::State& st, unsigned modo, int alinhamento) {
  Anel anel;
  anel.modoTexto = modo;
  const char texto[] = "ARROZ TIPO 1 5KG  2 x 12,45      24,90";
  for (auto _ : st) {
    anel.alinhamento = alinhamento;
    for (const char* s = texto; *s; ++s) Tarvik::Printer::Texto::adicionarCaractere(anel, static_cast<unsigned char>(*s));
    anel.imprimirLinha();
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["linhas/s"] = benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

void BM_LinhaFonte0(benchmark::State& st) { linhas(st, 0x00, 0); }
void BM_LinhaFonte4Centro(benchmark::State& st) { linhas(st, 0x04, 1); }
void BM_LinhaNegritoSublinhado(benchmark::State& st) { linhas(st, 0x18, 0); }
void BM_LinhaAlturaDupla(benchmark::State& st) { linhas(st, 0x1100, 2); }

}  // namespace

BENCHMARK(BM_LinhaFonte0);
BENCHMARK(BM_LinhaFonte4Centro);
BENCHMARK(BM_LinhaNegritoSublinhado);
BENCHMARK(BM_LinhaAlturaDupla);
BENCHMARK_MAIN();
