// The markup of printed text: the tag table, the content checks and the scan
// that sends plain runs to a sink and turns tags into driver work.
#include "api/Marcacao.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

#include "api/Fachada.h"
#include "misc/Misc.h"

namespace TARVIK_DRX {

// Which functions are set decides how the scan treats a tag. With abrir set, the opening tag acts
// at once; without it, the opening tag only marks where the content starts.
DescritorTag::DescritorTag(const std::string& n, std::function<void()> a, std::function<void()> f,
                           const ValidacaoTag& v)
    : validacao(v), nome(n), abrir(std::move(a)), fechar(std::move(f)) {}

DescritorTag::DescritorTag(const std::string& n, std::function<void(const std::string&)> c, const ValidacaoTag& v)
    : validacao(v), nome(n), conteudo(std::move(c)) {}

DescritorTag::DescritorTag(const std::string& n, std::function<void(unsigned int)> num, const ValidacaoTag& v)
    : validacao(v), nome(n), numero(std::move(num)) {}

// The limit is tested after each digit, so the 64-bit value cannot overflow however long the
// content is. An empty string gives 0, and "12a" gives 12 because reading stops at the first
// non-digit.
unsigned int valorDecimalSaturado(const std::string& digitos) {
  uint64_t v = 0;
  for (char c : digitos) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  }
  return static_cast<unsigned int>(v);
}

namespace {

void relatar(const std::string& mensagem) { std::cerr << mensagem << std::endl; }

}  // namespace

// The checks run from length to digits to value, and the first failure decides the message. The
// scan skips the tag's action when this returns false.
bool DescritorTag::validarConteudo(const std::string& c) const {
  const ValidacaoTag& v = validacao;
  const std::string completo = "Erro tag '<" + nome + ">" + c + "</" + nome + ">': ";
  const unsigned tamanho = static_cast<unsigned>(c.size());
  if (v.tamanhoMinimo == 1 && c.empty()) {
    relatar("Erro tag: '<" + nome + ">': Conteúdo vazio.");
    return false;
  }
  if (v.tamanhoMinimo != 0 && tamanho < static_cast<unsigned>(v.tamanhoMinimo)) {
    relatar(completo + "Não possue a extensão mínima requerida (" + std::to_string(v.tamanhoMinimo) + " bytes).");
    return false;
  }
  // Both 0 and -1 lift the upper limit: 0 skips the test, and -1 becomes 4294967295 once unsigned.
  if (v.tamanhoMaximo != 0 && tamanho > static_cast<unsigned>(v.tamanhoMaximo)) {
    relatar(completo + "Excede a extensão máxima suportada (" + std::to_string(v.tamanhoMaximo) + " bytes).");
    return false;
  }
  if (v.numerico != 1) return true;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] < '0' || c[i] > '9') {
      // Positions are counted from 1, so "12x" reports position 3.
      relatar("Erro tag '<" + nome + ">': Caracter não numérico: '" + std::string(1, c[i]) +
              "', posição: " + std::to_string(i + 1) + ".");
      return false;
    }
  // Safe to convert only now that every byte is known to be a digit. Long barcode numbers
  // saturate, which still passes a maximum of -1; "7" against a maximum of 6 is refused below.
  const unsigned valor = valorDecimalSaturado(c);
  if (valor < static_cast<unsigned>(v.valorMinimo)) {
    relatar(completo + "Valor abaixo do mínimo (" + std::to_string(v.valorMinimo) + ").");
    return false;
  }
  if (valor > static_cast<unsigned>(v.valorMaximo)) {
    relatar(completo + "Valor acima do máximo (" + std::to_string(v.valorMaximo) + ").");
    return false;
  }
  return true;
}

namespace {

// The facade whose scan runs on this thread. The table is built once, so its
// actions reach the facade through here rather than holding the first one.
thread_local TKDRX* g_fachadaDoScan = nullptr;

// Valid only while a scan is running on this thread, since the pointer is null before the first
// one. Table actions must therefore be called from the scan alone.
TKDRX& F() { return *g_fachadaDoScan; }
Tarvik::Printer::Driver& D() { return g_fachadaDoScan->obterDriver(); }

ValidacaoTag validacao(int numerico, int minimo, int maximo, int valorMinimo, int valorMaximo, int buscar = 0) {
  ValidacaoTag v;
  v.numerico = numerico;
  v.tamanhoMinimo = minimo;
  v.tamanhoMaximo = maximo;
  v.valorMinimo = valorMinimo;
  v.valorMaximo = valorMaximo;
  v.buscarFechamento = buscar;
  return v;
}

typedef std::function<void(const std::string&)> AcaoConteudo;
typedef std::function<void(unsigned int)> AcaoNumero;

// The type is captured by value because the action lives in the static table long after this call
// returns.
AcaoConteudo codigoBarras(int tipo) {
  return [tipo](const std::string& c) { F().imprimirCodigoBarras(tipo, c); };
}

// Builds one entry per tag in lookup order. Entries must not capture a facade or driver, as the
// same table serves every scan; they ask F() and D() when they run.
std::vector<DescritorTag> construirTabela() {
  const ValidacaoTag digitos11a12 = validacao(1, 11, 12, 0, -1), digitos7a8 = validacao(1, 7, 8, 0, -1),
                     digitos12a13 = validacao(1, 12, 13, 0, -1), ate64 = validacao(0, 1, 64, 0, 127),
                     algum = validacao(0, 1, -1, 0, -1), algunsDigitos = validacao(1, 1, -1, 0, -1),
                     umByte = validacao(0, 1, 1, 32, 255), ate255 = validacao(1, 1, 0, 0, 255),
                     de1a255 = validacao(1, 1, 0, 1, 255), de1a6 = validacao(1, 1, 0, 1, 6);
  std::vector<DescritorTag> t;
  t.reserve(34);
  t.emplace_back("b", [] { D().selecionarNegrito(true); }, [] { D().selecionarNegrito(false); });
  // Both fonts are read from the facade when the tag is met, so a changed setting takes effect
  // without rebuilding the table.
  t.emplace_back("c", [] { D().selecionarFonte(F().fonteCondensada); },
                 [] { D().selecionarFonte(F().fonteAposCondensada); });
  t.emplace_back("s", [] { D().selecionarSublinhado(true); }, [] { D().selecionarSublinhado(false); });
  t.emplace_back("e", [] { D().ampliarLargura(); }, [] { D().reduzirLargura(); });
  t.emplace_back("da", [] { D().ampliarAltura(); }, [] { D().reduzirAltura(); });
  t.emplace_back("xl", [] { D().selecionarTamanhoCaracter(1, 1); }, [] { D().selecionarTamanhoCaracter(0, 0); });
  // There is no closing action: normal font and size simply stay in force.
  t.emplace_back("n",
                 [] {
                   D().selecionarFonte(F().fonteNormal);
                   D().selecionarTamanhoCaracter(0, 0);
                 },
                 std::function<void()>());
  // Text already on the line is ended first, so it keeps its old alignment and the new one starts
  // on a fresh line. At column 0 nothing is fed. Closing returns to alignment 0, not to the one in
  // force before the tag.
  t.emplace_back("ad",
                 [] {
                   F().novaLinhaSeNecessario();
                   D().selecionarAlinhamento(2);
                 },
                 [] {
                   F().novaLinhaSeNecessario();
                   D().selecionarAlinhamento(0);
                 });
  t.emplace_back("ce",
                 [] {
                   F().novaLinhaSeNecessario();
                   D().selecionarAlinhamento(1);
                 },
                 [] {
                   F().novaLinhaSeNecessario();
                   D().selecionarAlinhamento(0);
                 });
  t.emplace_back("l", [] { F().avancarLinhas(1); }, std::function<void()>());
  // As a content action, the cut happens at the closing tag, and whatever stands between the tags
  // is discarded.
  t.emplace_back("gui", AcaoConteudo([](const std::string&) { F().cortarPapel(); }));
  // The content names a BMP file, printed at its size in black and white; a
  // file that doesn't load prints nothing and the text goes on.
  t.emplace_back("ibmp", AcaoConteudo([](const std::string& c) { F().imprimirImagemArquivo(c.c_str(), 5, 100, 128); }));
  t.emplace_back("tb", AcaoConteudo([](const std::string& c) { F().enviarTexto("\t" + c); }));
  // With no action set, the content is consumed and never printed.
  t.emplace_back("mg", AcaoConteudo());
  t.emplace_back("dt", AcaoConteudo([](const std::string&) { F().enviarTexto(Misc::DataHora::agora().textoData()); }));
  t.emplace_back("hr",
                 AcaoConteudo([](const std::string&) { F().enviarTexto(Misc::DataHora::agora().textoHorario()); }));
  t.emplace_back("upc-a", codigoBarras(0), digitos11a12);
  t.emplace_back("ean8", codigoBarras(3), digitos7a8);
  t.emplace_back("ean13", codigoBarras(2), digitos12a13);
  t.emplace_back("code39", codigoBarras(4), ate64);
  t.emplace_back("code93", codigoBarras(7), ate64);
  t.emplace_back("codabar", codigoBarras(6), algum);
  t.emplace_back("code128", codigoBarras(8), ate64);
  t.emplace_back("pdf", codigoBarras(10), algum);
  t.emplace_back("i2of5", codigoBarras(5), algunsDigitos);
  t.emplace_back("qrcode", codigoBarras(9), algum);
  // Shadowed by the first "pdf": the lookup stops at the first match.
  t.emplace_back("pdf", codigoBarras(9), algum);
  // The one-byte check guarantees that c[0] exists. The byte is repeated once per column, so "-"
  // draws a rule across the paper.
  t.emplace_back("tc", AcaoConteudo([](const std::string& c) {
                   TKDRX& f = F();
                   if (f.configuracao.enterAutomatico) f.novaLinhaSeNecessario();
                   Tarvik::Printer::Driver& d = D();
                   // One line, clipped at the edge, whatever the size.
                   d.desativarQuebraAutomatica();
                   d << std::string(d.obterNumeroColunas(), c[0]);
                   d.ativarQuebraAutomatica();
                 }),
                 umByte);
  // The last validation argument makes the scan jump to the closing tag, leaving the tags inside
  // for the nested scan that imprimirCabecalho starts. Empty content passes a null pointer, which
  // selects the configured header.
  t.emplace_back("cabecalho", AcaoConteudo([](const std::string& c) {
                   TKDRX& f = F();
                   // A header text that itself contains this tag would otherwise start headers
                   // without end; here its content goes out as plain text.
                   if (f.imprimindoCabecalho) {
                     relatar("Erro tag '<cabecalho>': Cabeçalho dentro de cabeçalho.");
                     f.enviarTexto(c);
                     return;
                   }
                   f.imprimirCabecalho(c.empty() ? nullptr : c.c_str(), nullptr);
                 }),
                 validacao(0, 0, 0, 0, 0, 1));
  // The value is halved with the remainder dropped: 61 selects 30, and 255 selects 127.
  t.emplace_back("cespl", AcaoNumero([](unsigned n) { D().selecionarEspacamentoLinhas(static_cast<int>(n / 2)); }),
                 ate255);
  t.emplace_back("sl", AcaoNumero([](unsigned n) { F().avancarLinhas(static_cast<int>(n)); }), de1a255);
  t.emplace_back("sp", AcaoNumero([](unsigned n) { F().enviarTexto(std::string(n, ' ')); }), de1a255);
  t.emplace_back("altbarras", AcaoNumero([](unsigned n) { D().selecionarAlturaCodigoBarras(static_cast<int>(n)); }),
                 de1a255);
  t.emplace_back("largbarras",
                 AcaoNumero([](unsigned n) { D().selecionarLarguraCodigoBarras(static_cast<int>(n)); }), de1a6);
  return t;
}

// Built on the first scan and shared from then on; initialisation of a function's static is done
// once even with several threads.
const std::vector<DescritorTag>& tabelaTags() {
  static const std::vector<DescritorTag> tabela = construirTabela();
  return tabela;
}

// Restores the previous facade when a nested scan (the header's) ends.
struct FachadaDoScan {
  TKDRX* anterior;
  // The old pointer is saved in the initialiser, before the body replaces it, so the destructor
  // can put it back even if an action throws.
  explicit FachadaDoScan(TKDRX* f) : anterior(g_fachadaDoScan) { g_fachadaDoScan = f; }
  ~FachadaDoScan() { g_fachadaDoScan = anterior; }
};

}  // namespace

// Walks the text once. Plain bytes are only counted and go to saida in runs, each run being
// flushed before a tag acts so that text and driver commands keep their order. Tag names match
// byte for byte, including case.
void TKDRX::interpretarTagsImpressao(const char* texto, unsigned int tamanho,
                                     std::function<void(const char*, unsigned int)> saida) {
  if (!texto) {
    texto = "";
    tamanho = 0;
  }
  FachadaDoScan escopo(this);
  const std::vector<DescritorTag>& tabela = tabelaTags();
  const char* p = texto;
  const char* const fim = texto + tamanho;
  // Number of unsent bytes ending just before p. In "ab<b>" it is 2 at the '<', so the run starts
  // at p - 2.
  unsigned pendente = 0;
  const char* inicioConteudo = nullptr;
  auto enviarPendente = [&] {
    saida(p - pendente, pendente);
    pendente = 0;
  };
  while (p < fim) {
    if (*p != '<') {
      ++pendente;
      ++p;
      continue;
    }
    bool achou = false;
    for (const DescritorTag& e : tabela) {
      const size_t n = e.nome.size();
      const size_t resto = static_cast<size_t>(fim - p);
      // The length test comes first so that nothing past the end is read, as the text need not end
      // in a zero byte. Requiring '>' right after the name keeps "c" from matching "<ce>".
      if (resto >= n + 2 && memcmp(p + 1, e.nome.data(), n) == 0 && p[n + 1] == '>') {
        enviarPendente();
        p += n + 2;
        if (e.abrir) {
          e.abrir();
        } else {
          inicioConteudo = p;
          if (e.validacao.buscarFechamento == 1) {
            const std::string fechamento = "</" + e.nome + ">";
            // On success p lands on the closing tag with nothing pending, so the next pass takes
            // the whole content unprinted and without running its inner tags.
            const char* f = std::search(p, fim, fechamento.begin(), fechamento.end());
            if (f == fim)
              // Left open like any other content: what follows still prints.
              relatar("Erro tag '<" + e.nome + ">': Tag de fechamento não encontrada.");
            else
              p = f;
          }
        }
        achou = true;
        break;
      }
      if (resto >= n + 3 && p[1] == '/' && memcmp(p + 2, e.nome.data(), n) == 0 && p[n + 2] == '>') {
        if (e.fechar) {
          enviarPendente();
          e.fechar();
        } else if (inicioConteudo) {
          // The content runs from the end of the opening tag to this closing tag.
          const std::string c(inicioConteudo, static_cast<size_t>(p - inicioConteudo));
          if (e.validarConteudo(c)) {
            if (e.conteudo) e.conteudo(c);
            if (e.numero) e.numero(valorDecimalSaturado(c));
          }
        } else {
          // No content to take it: the text before it is still printed.
          enviarPendente();
        }
        inicioConteudo = nullptr;
        // Drops the content's own characters, whether or not it was accepted: "<sp>3</sp>" sends
        // three spaces and no "3".
        pendente = 0;
        p += n + 3;
        achou = true;
        break;
      }
    }
    // A '<' that starts no known tag is ordinary text, so "3 < 5" prints as written.
    if (!achou) {
      ++pendente;
      ++p;
    }
  }
  // Sends the text after the last tag, including content whose closing tag never came.
  enviarPendente();
  // Feeds only if the text left the column past 0, so a text ending in a newline gets no second
  // one.
  if (configuracao.enterAutomatico) novaLinhaSeNecessario();
}

}  // namespace TARVIK_DRX
