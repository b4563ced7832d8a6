/*
 * Lays out receipt blocks on paper through the printer driver: issuer header, consumer, items
 * table, totals, access key and barcode. Most text goes through imprimirRotuloValor, which prints
 * a run that fits on the open line and hands a longer one to imprimirBlocoTexto to wrap. Both work
 * in dots inside the current area, and coluna holds the dots already used on the open line, which
 * is how finalizarLinha knows whether to feed. Feeds add to alturaAcumulada, and verificarArea
 * goes back to the full width once the area's height limit is passed. Amounts come from the
 * virtual valorItem and valorTotal, which a receipt class overrides.
 */
#include "fiscal/ImpressaoDocumento.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "misc/Misc.h"
#include "printer/Bitmap.h"

namespace Tarvik {
namespace DocumentoFiscal {

namespace {
ModeloDocumento fazerModelo(const char* titulo, const char* subtitulo, int opcoes,
                            std::initializer_list<const char*> colunas) {
  // colunas has eight slots and the loop doesn't check, so a list may hold at most eight titles.
  // Slots left out stay empty, and an empty colunas[1] makes imprimirTabelaItens print no title
  // row.
  ModeloDocumento m;
  m.titulo = titulo;
  m.subtitulo = subtitulo;
  m.opcoesLeiaute = opcoes;
  int i = 0;
  for (const char* c : colunas) m.colunas[i++] = c;
  return m;
}

std::string formatar(const char* formato, ...) __attribute__((format(printf, 1, 2)));
std::string formatar(const char* formato, ...) {
  va_list a;
  va_start(a, formato);
  // The first vsnprintf only measures and uses up its argument list, so the second pass needs this
  // copy.
  va_list b;
  va_copy(b, a);
  const int n = std::vsnprintf(nullptr, 0, formato, a);
  va_end(a);
  std::string r(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&r[0], r.size() + 1, formato, b);
  va_end(b);
  return r;
}
}  // namespace

// 0x6D is item number 0x01, prorated amounts 0x04, description after the code 0x08, taxes 0x20 and
// ISSQN 0x40.
const ModeloDocumento modeloCFeVenda =
    fazerModelo("CUPOM FISCAL ELETR\xD4NICO", "SAT", 0x6D, {});
const ModeloDocumento modeloCFeCancelamento =
    fazerModelo("CUPOM FISCAL ELETR\xD4NICO", "SAT CANCELAMENTO", 0, {});
// The literal is split after \xF3 because the d that follows is a hex digit and would be read as
// part of the escape.
const ModeloDocumento modeloNFCe =
    fazerModelo("", "", 0x80, {"#", "C\xF3" "digo", "Descri\xE7\xE3o", "Qtde", "UN", "Vl Item", "", "Vl Total"});

ImpressaoDocumento::ImpressaoDocumento(const ModeloDocumento& modelo, const ParametrosImpressao& parametros)
    : ModeloDocumento(modelo), ParametrosImpressao(parametros) {
  // A null char pointer can't be streamed or added to a std::string, as imprimirTotal and
  // imprimirTroco do with the symbol.
  if (!simboloMoeda) simboloMoeda = "";
  // A virtual call in a constructor runs this class's own version, not an override. It already
  // asks the driver for widths, so driver must be set in the parameters.
  restaurarArea();
}

ImpressaoDocumento::~ImpressaoDocumento() = default;

unsigned ImpressaoDocumento::pontosMilimetros(double mm) const {
  // Rounds down to whole dots: 6 mm at 203 dots per inch is 47.95, so 47.
  const double p = std::floor(driver->resolucaoVertical * mm / 25.4);
  return p > 0 ? static_cast<unsigned>(p) : 0u;
}

unsigned ImpressaoDocumento::larguraFonteCorpo() {
  const int w = d().obterFonte(fonte).largura;
  return w > 0 ? static_cast<unsigned>(w) : 0u;
}

// ---- area and feed ----

std::pair<unsigned, unsigned> ImpressaoDocumento::larguraUtil() {
  const unsigned p = d().obterLarguraImpressao();
  const unsigned w = larguraFonteCorpo();
  // Dots that don't fill a whole body character are split off: 512 dots with 12-dot characters
  // give 504 usable and 8 left over.
  const unsigned r = w ? p % w : 0;
  return {p - r, r};
}

void ImpressaoDocumento::restaurarArea() { definirArea(0, 0, larguraUtil().first, 0, nullptr); }

void ImpressaoDocumento::definirArea(unsigned x, unsigned alturaInicial, unsigned largura, unsigned limite,
                                     std::function<void()> aoFim) {
  const unsigned p = d().obterLarguraImpressao();
  // An x past the paper is refused before p - x is computed, since the unsigned subtraction would
  // wrap. As with a width under one body character below, the previous area then stays in force.
  if (x > p) return;
  if (largura > p - x) largura = p - x;
  if (largura < larguraFonteCorpo()) return;
  xArea = x;
  larguraArea = largura;
  limiteAltura = limite;
  coluna = 0;
  alturaAcumulada = alturaInicial;
  areaSuspensa = false;
  d().selecionarMargemEsquerda(x);
  aoFimDaArea = std::move(aoFim);
}

// Moves only the left edge; the right edge stays put. An area 576 dots wide at 0 becomes 456 wide
// when x is 120.
void ImpressaoDocumento::definirMargemEsquerda(unsigned x) {
  // An area under one character would wrap every text and print past the
  // paper; like definirArea, such a margin is refused.
  const long long nova = static_cast<long long>(larguraArea) + xArea - x;
  if (nova < static_cast<long long>(larguraFonteCorpo())) return;
  larguraArea = static_cast<unsigned>(nova);
  // Moved right past the column (an empty code cell in the items table), the
  // line starts at the new edge: in unsigned arithmetic the column wrapped
  // and the next text began with a blank line.
  const long long c = static_cast<long long>(coluna) + xArea - x;
  // Keeps the print position on the paper: coluna 60 in an area at 108 becomes 168 when the margin
  // returns to 0.
  coluna = c > 0 ? static_cast<unsigned>(c) : 0u;
  xArea = x;
  d().selecionarMargemEsquerda(x);
}

// Heights still add up while suspended; only the end of the area is put off, so that it can't fall
// inside a group of fields. retomarArea then makes the check.
void ImpressaoDocumento::suspenderArea() { areaSuspensa = true; }

void ImpressaoDocumento::retomarArea() {
  areaSuspensa = false;
  verificarArea();
}

void ImpressaoDocumento::verificarArea() {
  // The area ends only when the height goes past the limit, not when it just reaches it.
  if (areaSuspensa || !(limiteAltura < alturaAcumulada)) return;
  // Copied first because restaurarArea replaces aoFimDaArea with an empty function. Calling it
  // after the restore lets the callback define the next area without having it overwritten.
  std::function<void()> aoFim = aoFimDaArea;
  restaurarArea();
  if (aoFim) aoFim();
}

// In an area with limit 0, any feed above zero dots passes the limit, so unless the area is
// suspended it returns to full width with coluna at 0. Finish an open line before feeding dots.
void ImpressaoDocumento::avancarPontos(unsigned n) {
  d().avancarPapel(n);
  alturaAcumulada += n;
  verificarArea();
}

void ImpressaoDocumento::avancarMeiaLinha() {
  const int h = d().obterAlturaCaracter();
  avancarPontos(h > 0 ? static_cast<unsigned>(h / 2) : 0u);
}

void ImpressaoDocumento::avancarEspacoLinha() {
  // 0.4 mm, rounded down: 3 dots at 203 dots per inch.
  const double p = std::floor(driver->resolucao * 0.4 / 25.4);
  avancarPontos(p > 0 ? static_cast<unsigned>(p) : 0u);
}

void ImpressaoDocumento::avancarLinha() {
  d().avancarLinhas(1);
  coluna = 0;
  // With no limit the check must be skipped: it would fire on the first feed and drop a narrowed
  // area, such as the description column of the items table, in the middle of its text.
  if (limiteAltura != 0) {
    const int h = d().obterAlturaCaracter();
    alturaAcumulada += h > 0 ? static_cast<unsigned>(h) : 0u;
    verificarArea();
  }
}

void ImpressaoDocumento::finalizarLinha() {
  if (coluna != 0) avancarLinha();
}

bool ImpressaoDocumento::ehQuebraPalavra(int c) {
  return c == '-' || c == '.' || c == '/' || c == ':' || c == ';' || c == '|';
}

// ---- text ----

void ImpressaoDocumento::imprimirBlocoTexto(const std::string& t) {
  const int w = d().obterLarguraCaracter();
  // In an area narrower than one character no pass of the loop could place anything, and it would
  // never end.
  if (w <= 0 || larguraArea < static_cast<unsigned>(w)) return;
  const unsigned long long cw = static_cast<unsigned>(w);
  const size_t n = t.size();
  const size_t nenhuma = std::string::npos;
  size_t inicio = 0, quebra = nenhuma, j = 0;
  // x is where the line would end with character j included. It starts at coluna, so the text
  // carries on from what is already on the line.
  unsigned long long x = coluna;
  while (j < n) {
    x += cw;
    // A line may break before j when the character before it is a space or a break character, so a
    // hyphen or slash stays at the end of its line.
    if (j > inicio) {
      const unsigned char antes = static_cast<unsigned char>(t[j - 1]);
      if (ehEspaco(antes) || ehQuebraPalavra(antes)) quebra = j;
    }
    const bool nl = t[j] == '\n';
    bool ultimo = j + 1 == n;
    if (x <= larguraArea && !nl && !ultimo) {
      ++j;
      continue;
    }
    // A space or newline at j is consumed here even if it is the one that overflows, and so is a
    // last character that fits. A last character that doesn't fit clears ultimo, so the line is
    // fed and the rest goes round again. With room for 10, "CUPOM FISCAL" overflows at the A,
    // breaks after the space, prints "CUPOM", feeds, then prints "FISCAL" and leaves the line
    // open.
    if (ehEspaco(static_cast<unsigned char>(t[j])) || (ultimo && x <= larguraArea)) {
      ++j;
      quebra = j;
    } else {
      ultimo = false;
    }
    // No break point since the start of this piece: the word is cut at the edge. If nothing fits
    // after earlier text, the piece is empty and only the feed happens.
    if (quebra == nenhuma) quebra = j;
    size_t fim = quebra;
    while (fim > inicio && ehEspaco(static_cast<unsigned char>(t[fim - 1]))) --fim;
    if (fim > inicio) {
      d() << t.substr(inicio, fim - inicio);
      coluna += static_cast<unsigned>((fim - inicio) * cw);
    }
    // Skips every space up to the next word, newlines included, so several newlines in a row give
    // one line break and no blank line.
    inicio = quebra;
    while (inicio < n && ehEspaco(static_cast<unsigned char>(t[inicio]))) ++inicio;
    j = inicio;
    quebra = nenhuma;
    if (!(ultimo && !nl)) finalizarLinha();
    x = coluna;
  }
}

// Option bits: 0x01 ends the line; 0x02 skips a blank value along with its label; 0x04 puts the
// run at the right edge if the line already has text; 0x10 does so in any case and ends the line;
// 0x08 starts a value that doesn't fit after its label on a new line; 0x20 does that only if the
// value then fits whole.
void ImpressaoDocumento::imprimirRotuloValor(const std::string& valor, int opcoes_, const std::string& separador,
                                             const std::string& rotulo) {
  const unsigned long long cw = static_cast<unsigned>(std::max(0, d().obterLarguraCaracter()));
  // The separator only joins a run to text already on the line. It is also dropped when the run
  // moves to a new line.
  const std::string s = coluna != 0 ? separador : std::string();
  if (!((opcoes_ & 0x02) && Misc::aparar(valor).empty())) {
    const unsigned long long wv = valor.size() * cw;
    const unsigned long long total = s.size() * cw + wv + rotulo.size() * cw;
    const unsigned long long fim = coluna + total;
    if (fim <= larguraArea) {
      // In a 576-dot area at 0 with 12-dot characters, a run of 5 characters starts at 516.
      if ((opcoes_ & 0x10) || ((opcoes_ & 0x04) && coluna != 0))
        d().ajustarPosicaoHorizontal(static_cast<unsigned>(xArea + larguraArea - total));
      d() << (s + rotulo + valor);
      coluna = static_cast<unsigned>(fim);
    } else {
      finalizarLinha();
      imprimirBlocoTexto(rotulo);
      if (coluna + wv > larguraArea && ((opcoes_ & 0x08) || ((opcoes_ & 0x20) && wv <= larguraArea)))
        finalizarLinha();
      if ((opcoes_ & 0x10) && wv <= larguraArea)
        d().ajustarPosicaoHorizontal(static_cast<unsigned>(xArea + larguraArea - wv));
      imprimirBlocoTexto(valor);
    }
  }
  // Runs even when a blank value was skipped, so an optional last field still closes the line its
  // predecessors began.
  if (opcoes_ & (0x01 | 0x10)) finalizarLinha();
}

void ImpressaoDocumento::imprimirValorDireita(const std::string& valor) { imprimirRotuloValor(valor, 0x13, " ", ""); }

void ImpressaoDocumento::imprimirLinhaRotuloValor(const std::string& rotulo, const std::string& valor) {
  // The label goes in as the value with 0x02, so an empty one, as nomeMeioPagamento gives for an
  // unknown code, prints nothing and the amount stands alone at the right.
  finalizarLinha();
  imprimirRotuloValor(rotulo, 0x02, "", "");
  imprimirValorDireita(valor);
}

std::string ImpressaoDocumento::normalizarQuebrasLinha(const std::string& texto) const {
  std::string r = texto;
  Misc::substituirTodos(r, "<br/>", "\n");
  Misc::substituirTodos(r, "<br />", "\n");
  // Without the option the pipe is printed, and it remains a place where a line may break.
  if (opcoes & OPCAO_PIPE_NOVA_LINHA) Misc::substituirTodos(r, "|", "\n");
  return r;
}

std::string ImpressaoDocumento::textoMonetario(const Dinheiro& valor, int casas) {
  return Misc::formatarNumeroDecimal(valor.texto(), casas, Misc::AGRUPAR_MILHARES);
}

// Accented letters are single bytes, which the layout relies on: it takes a text's width from its
// size in bytes.
const char* ImpressaoDocumento::nomeMeioPagamento(int codigo) {
  switch (codigo) {
    case 1: return "Dinheiro";
    case 2: return "Cheque";
    case 3: return "Cart\xE3o Cr\xE9" "dito";
    case 4: return "Cart\xE3o D\xE9" "bito";
    case 5: return "Cr\xE9" "dito Loja";
    case 10: return "Vale Alimenta\xE7\xE3o";
    case 11: return "Vale Refei\xE7\xE3o";
    case 12: return "Vale Presente";
    case 13: return "Vale Combust\xEDvel";
    case 99: return "Outros";
    default: return "";
  }
}

void ImpressaoDocumento::imprimirPagamento(const MeioPagamento& m) {
  imprimirLinhaRotuloValor(nomeMeioPagamento(m.cMP), textoMonetario(m.vMP, 2));
}

// ---- blocks ----

void ImpressaoDocumento::imprimirEndereco(const Endereco& e) {
  suspenderArea();
  imprimirRotuloValor(e.xLgr, 0x02, " - ", "");
  imprimirRotuloValor(e.nro, 0x02, ", ", "");
  imprimirRotuloValor(e.xCpl, 0x02, " - ", "");
  // An area end held back during the street fields takes effect here, between the two groups, or
  // at the end of the address.
  retomarArea();
  suspenderArea();
  imprimirRotuloValor(e.xBairro, 0x02, " - ", "");
  if (!e.UF.empty())
    imprimirRotuloValor(e.xMun + "-" + e.UF, 0x22, ", ", "");
  else
    imprimirRotuloValor(e.xMun, 0x22, "-", "");
  imprimirRotuloValor(CEP(e.CEP), 0x03, ", ", "CEP: ");
  retomarArea();
}

Printer::Raster ImpressaoDocumento::imprimirLogomarca(const ParametrosLogomarca& logo) {
  long long disponivel = larguraUtil().first;
  // Beside the text, the logo gets what is left after logo.colunas characters and one more as a
  // gap: 576 - 29 * 12 = 228 dots for 28 columns.
  if (centralizarLogomarca != 1) disponivel -= (static_cast<long long>(logo.colunas) + 1) * larguraFonteCorpo();
  Printer::Bitmap bmp;
  if (logo.arquivo.empty() || !bmp.carregar(logo.arquivo.c_str()) || disponivel <= 0) return Printer::Raster();
  long long w = bmp.largura();
  // A size from 10 to 100 is a percentage of the available width, so 50 of 228 gives 114 dots. Any
  // other value keeps the bitmap's own width, cut to what is available.
  if (logo.tamanho >= 10 && logo.tamanho <= 100) w = logo.tamanho * disponivel / 100;
  w = std::min(w, disponivel);
  if (w < static_cast<long long>(pontosMilimetros(2)) || w <= 0) return Printer::Raster();
  bmp.redimensionar(static_cast<unsigned>(w), 0);
  return Printer::converterBitmapRaster(d(), bmp, 5, static_cast<unsigned>(logo.limiar));
}

void ImpressaoDocumento::imprimirCabecalho(const Emitente& emit, const ParametrosLogomarca& logo) {
  const unsigned mm = pontosMilimetros(1);
  const Printer::Raster r = imprimirLogomarca(logo);
  d().selecionarImpressaoPaginada();
  restaurarArea();
  if (r.largura != 0) {
    d().imprimirRaster(0, r, centralizarLogomarca);
    if (centralizarLogomarca == 1) {
      avancarMeiaLinha();
    } else {
      d().ajustarPosicao(0, 0);
      const unsigned t = static_cast<unsigned>(std::max(0, logo.colunas)) * larguraFonteCorpo();
      // The text runs at the right of the logo until its height plus 1 mm is passed, then over the
      // full width. With 28 columns of 12 dots on a 576-dot line the area starts at 240.
      definirArea(larguraUtil().first - t, 0, t, r.altura + mm, nullptr);
    }
  }
  d().selecionarAlinhamento(centralizarTextoCabecalho);
  imprimirEmitente(emit);
  d().realizarImpressaoPaginada();
  // The header may end while still beside the logo; without this, what follows would stay in the
  // narrow area.
  restaurarArea();
  d().selecionarAlinhamento(0);
}

void ImpressaoDocumento::imprimirEmitente(const Emitente& emit) {
  d().selecionarFonte(fonte);
  imprimirRotuloValor(emit.xNome, 0x01);
  if (emit.xFant != emit.xNome) imprimirRotuloValor(emit.xFant, 0x01);
  imprimirEndereco(emit.enderEmit);
  avancarMeiaLinha();
  suspenderArea();
  // Left-aligned headers put each registration at the right edge when the line already has text.
  // Centred ones leave the position to the driver's alignment.
  const int b = centralizarTextoCabecalho != 0 ? 0x02 : 0x06;
  imprimirRotuloValor(CNPJ(emit.CNPJ), 0x02, " ", "CNPJ: ");
  imprimirRotuloValor(IM(emit.IE), b, " ", "I.E.: ");
  imprimirRotuloValor(IM(emit.IM), b, " ", "I.M.: ");
  retomarArea();
}

void ImpressaoDocumento::imprimirConsumidor(const Destinatario& dest, const Endereco& endereco) {
  // The CPF wins when both are present; the consumer counts as unidentified only when both are
  // empty.
  if (dest.CPF.empty() && dest.CNPJ.empty()) {
    imprimirRotuloValor("CONSUMIDOR N\xC3O IDENTIFICADO", 0x01);
  } else {
    if (!dest.CPF.empty())
      imprimirRotuloValor(CPF(dest.CPF), 0x08, "", "CONSUMIDOR-CPF: ");
    else
      imprimirRotuloValor(CNPJ(dest.CNPJ), 0x08, "", "CONSUMIDOR-CNPJ: ");
    imprimirRotuloValor(dest.xNome, 0x02, " - ", "");
  }
  imprimirEndereco(endereco);
  finalizarLinha();
  avancarMeiaLinha();
}

void ImpressaoDocumento::desenharLinha(unsigned x0, unsigned x1) {
  avancarEspacoLinha();
  d().imprimirPadraoTeste(x0, x1, 2);
  avancarEspacoLinha();
}

void ImpressaoDocumento::desenharSeparador() {
  avancarEspacoLinha();
  desenharLinha(0, larguraUtil().first);
  avancarEspacoLinha();
}

void ImpressaoDocumento::desenharSeparadorTotal() {
  const unsigned u = larguraUtil().first;
  // The rule covers the last 15 characters of the line, from 396 to 576 with 12-dot characters,
  // and starts at 0 on narrower paper.
  const unsigned t = 15 * larguraFonteCorpo();
  avancarEspacoLinha();
  desenharLinha(u > t ? u - t : 0, u);
  avancarEspacoLinha();
}

void ImpressaoDocumento::imprimirCodigoBarras(const std::string& digitos) {
  // Set C encodes digit pairs only: anything else would become a wrong symbol.
  if (digitos.size() < 2) return;
  for (char c : digitos)
    if (c < '0' || c > '9') return;
  const size_t n = digitos.size() / 2;
  std::string dados(n + 1, '\0');
  // 105 is the Code 128 start symbol for set C, in which each later value from 0 to 99 stands for
  // two digits: "35" becomes the single value 35.
  dados[0] = static_cast<char>(105);
  for (size_t k = 0; k < n; ++k)
    dados[k + 1] = static_cast<char>(10 * (digitos[2 * k] - '0') + (digitos[2 * k + 1] - '0'));
  const int h = static_cast<int>(pontosMilimetros(6));
  const unsigned a = pontosMilimetros(1.5);
  avancarPontos(a);
  Printer::ConfiguracaoCodigoBarras cb{8, nullptr, 0, 1, 2, h, 0, 0, 0};
  if (d().obterLarguraImpressao() > 511) {
    cb.dados = dados.data();
    cb.tamanho = static_cast<int>(n + 1);
    d().imprimirCodigoBarrasConfigurado(cb);
  } else {
    // Narrow paper gets two symbols. A 44-digit key has 22 pairs, so each symbol carries its start
    // value and 11 pairs.
    const size_t m = n / 2;
    cb.dados = dados.data();
    cb.tamanho = static_cast<int>(m + 1);
    d().imprimirCodigoBarrasConfigurado(cb);
    avancarPontos(a);
    // The start value of the second symbol overwrites the last pair of the first, so this has to
    // come after the first symbol is sent.
    dados[m] = static_cast<char>(105);
    cb.dados = dados.data() + m;
    d().imprimirCodigoBarrasConfigurado(cb);
  }
}

void ImpressaoDocumento::imprimirChaveAcesso(const std::string& chave) {
  d().selecionarAlinhamento(1);
  // Only whole groups of four are printed. 44 digits make 11 groups, 54 characters with the
  // spaces.
  const size_t g = chave.size() / 4;
  std::string t;
  for (size_t i = 0; i < g; ++i) {
    if (i) t += ' ';
    t += chave.substr(4 * i, 4);
  }
  if (d().obterNumeroColunas() < t.size() && g >= 2) {
    // Each group takes 5 characters with its space, so the cut falls between groups: 11 groups
    // split into 5 (24 characters) and 6 (29). The first part leaves its line open, and on 48
    // columns the second doesn't fit after it and wraps.
    const size_t k = (g / 2) * 5;
    imprimirRotuloValor(t.substr(0, k - 1), 0x02);
    imprimirRotuloValor(t.substr(k), 0x01);
  } else {
    imprimirRotuloValor(t, 0x01);
  }
  d().selecionarAlinhamento(0);
}

void ImpressaoDocumento::imprimirTroco(const Dinheiro& valor) {
  if (valor.valor() != 0) imprimirLinhaRotuloValor(std::string("Troco ") + simboloMoeda, textoMonetario(valor, 2));
}

void ImpressaoDocumento::imprimirTotal() {
  d().ampliarLargura();
  // Written straight to the driver, so coluna doesn't count it. The line must be empty beforehand,
  // and the amount that follows is what makes coluna nonzero and gets the line fed.
  d() << "Total " << simboloMoeda;
  d().reduzirLargura();
  d().selecionarNegrito(true);
  imprimirValorDireita(textoMonetario(valorTotal(), 2));
  d().selecionarNegrito(false);
}

Dinheiro ImpressaoDocumento::valorItem(int) { return Dinheiro(); }
Dinheiro ImpressaoDocumento::valorTotal() { return Dinheiro(); }
Dinheiro ImpressaoDocumento::valorSubtotal() { return Dinheiro(); }

// ---- items ----

ImpressaoDocumento::Grade ImpressaoDocumento::montarTabelaItens(const DadosVenda& venda) {
  // Each row has nine cells: 0 is the label of a detail row, 1 to 7 are number, code, description,
  // quantity, unit, unit price and taxes, and 8 is the amount. imprimirTabelaItens takes a row
  // with cell 0 filled as a detail row.
  Grade g;
  // Item numbers are zero-padded to the digits of the item count, so with 12 items the first is
  // "01".
  int digitos = 1;
  for (int q = venda.quantidadeItens; q >= 10; q /= 10) ++digitos;
  auto detalhe = [&g](const std::string& rotulo, const std::string& valor) {
    std::vector<std::string> linha(9);
    linha[0] = rotulo;
    linha[8] = valor;
    g.push_back(std::move(linha));
  };
  for (int i = 0; i < venda.quantidadeItens; ++i) {
    const DadosItem& it = venda.itens.at(i);
    std::vector<std::string> linha(9);
    linha[1] = formatar("%0*lld", digitos, it.nItem);
    linha[2] = it.cProd;
    linha[3] = it.xProd;
    // Whole quantities print without decimals, fractional ones with three.
    linha[4] = Misc::formatarNumeroDecimal(it.qCom.texto(), it.qCom.parteDecimal() != 0 ? 3 : 0,
                                           Misc::AGRUPAR_MILHARES);
    linha[5] = it.uCom;
    linha[6] = Misc::formatarNumeroDecimal(it.vUnCom.texto(), 2, Misc::AGRUPAR_MILHARES);
    linha[7] = textoMonetario(it.vItem12741, 2);
    linha[8] = textoMonetario(valorItem(i), 2);
    g.push_back(std::move(linha));
    if (it.vOutro.valor() > 0) detalhe("Acr\xE9scimo sobre item", "+" + textoMonetario(it.vOutro, 2));
    if (it.vDesc.valor() > 0) detalhe("Desconto sobre item", "-" + textoMonetario(it.vDesc, 2));
    if (opcoesLeiaute & LEIAUTE_RATEIO) {
      if (it.vRatAcr.valor() > 0)
        detalhe("Rateio de acr\xE9scimo sobre subtotal", "+" + textoMonetario(it.vRatAcr, 2));
      if (it.vRatDesc.valor() > 0)
        detalhe("Rateio de desconto sobre subtotal", "-" + textoMonetario(it.vRatDesc, 2));
    }
    if ((opcoesLeiaute & LEIAUTE_ISSQN) && it.ISSQN.vBC.valor() != 0) {
      detalhe("Dedu\xE7\xE3o para ISSQN", "-" + textoMonetario(it.ISSQN.vDeducISSQN, 2));
      detalhe("Base de c\xE1lculo ISSQN", textoMonetario(it.ISSQN.vBC, 2));
    }
  }
  return g;
}

void ImpressaoDocumento::imprimirTabelaItens(const DadosVenda& venda) {
  const long long K = d().obterNumeroColunas();
  d().selecionarAlinhamento(0);
  Grade g = montarTabelaItens(venda);
  const bool titulos = !colunas[1].empty();
  if (titulos) {
    std::vector<std::string> cab(9);
    cab[1] = colunas[0];
    cab[2] = colunas[1];
    cab[3] = colunas[2];
    g.insert(g.begin(), std::move(cab));
    d().selecionarNegrito((opcoesLeiaute & LEIAUTE_TITULOS_NEGRITO) != 0);
  }
  auto L = [&g](size_t k) {
    long long m = 0;
    for (const auto& linha : g) m = std::max(m, static_cast<long long>(linha[k].size()));
    return m;
  };
  const long long wN = (opcoesLeiaute & LEIAUTE_NUMERO_ITEM) ? L(1) + 1 : 0;
  // The 3 covers the space and the two parentheses printed around the taxes.
  long long wT = (opcoesLeiaute & LEIAUTE_TRIBUTOS) ? L(7) + 3 : 0;
  const long long wC = L(2), wQ = L(4);
  long long wU = L(5), wV = L(6), wI = L(8);
  // The 6 is the gaps: one after each of code, description, quantity and unit, and two before the
  // total. If the widths and gaps come to 34, an 18-wide description doesn't fit in 48 columns and
  // the item takes two lines; in 64 columns it gets 30.
  const long long soma = wN + wC + wQ + wU + wV + wT + wI + 6;
  if (larguraMinimaDescricao < 18) larguraMinimaDescricao = 18;
  const bool duasLinhas = (opcoes & OPCAO_DUAS_LINHAS) || larguraMinimaDescricao + soma >= K;
  long long wD;
  if (duasLinhas) {
    if (titulos) {
      g[0][4] = colunas[3];
      g[0][5] = colunas[4];
      g[0][6] = colunas[5];
      g[0][8] = colunas[7];
    }
    // The widths were measured before the number titles went into the first row, so they are
    // widened here to hold them.
    wU = std::max(wU, static_cast<long long>(colunas[4].size()));
    wV = std::max(wV, static_cast<long long>(colunas[5].size()));
    wT = std::max(wT, static_cast<long long>(colunas[6].size()));
    wI = std::max(wI, static_cast<long long>(colunas[7].size()));
    wD = K - wC - wN - 1;
    // With less room than the minimum, the description wraps instead of being cut. This changes
    // opcoes for the rest of the object's life.
    if (wD < larguraMinimaDescricao) opcoes &= ~OPCAO_TRUNCAR_DESCRICAO;
  } else {
    wD = K - soma;
  }
  const long long cw = std::max(0, d().obterLarguraCaracter());
  for (const auto& c : g) {
    if (!c[0].empty()) {
      imprimirRotuloValor(c[0], 0x02);
      imprimirRotuloValor(c[8], 0x19, " ", "");
      continue;
    }
    d().selecionarImpressaoPaginada();
    // The number bypasses coluna; the area defined next starts just after it, at wN characters.
    if (opcoesLeiaute & LEIAUTE_NUMERO_ITEM) d().imprimirFormatado("%-*s ", static_cast<int>(wN - 1), c[1].c_str());
    const long long larguraCodigoDescricao = std::max(0LL, (wC + 1 + wD) * cw);
    definirArea(static_cast<unsigned>(wN * cw), 0, static_cast<unsigned>(std::min(larguraCodigoDescricao, 0xFFFFFFFFLL)),
                0, nullptr);
    imprimirRotuloValor(formatar("%-*s ", static_cast<int>(wC), c[2].c_str()), 0x02);
    // In the two-line layout with this option, wrapped description lines start under the code;
    // otherwise they start under the description.
    if (!(duasLinhas && (opcoesLeiaute & LEIAUTE_DESCRICAO_APOS_CODIGO)))
      definirMargemEsquerda(static_cast<unsigned>(xArea + (wC + 1) * cw));
    std::string descricao = c[3];
    if ((opcoes & OPCAO_TRUNCAR_DESCRICAO) && static_cast<long long>(descricao.size()) > std::max(0LL, wD))
      descricao.resize(static_cast<size_t>(std::max(0LL, wD)));
    imprimirBlocoTexto(descricao);
    // Two-line items keep coluna, so the numbers share the last description line only if they fit
    // there. On one line the area is reset with coluna at 0 and no feed, so the numbers land at
    // the right edge of the same line.
    if (duasLinhas)
      definirMargemEsquerda(0);
    else
      restaurarArea();
    // The quantity isn't padded: the run is set against the right edge, so only the cells after it
    // need fixed widths to line up.
    std::string numeros = formatar("%s %-*s %*s", c[4].c_str(), static_cast<int>(wU), c[5].c_str(),
                                   static_cast<int>(wV), c[6].c_str());
    if (opcoesLeiaute & LEIAUTE_TRIBUTOS) numeros += formatar(" (%*s)", static_cast<int>(wT - 3), c[7].c_str());
    numeros += formatar("  %*s", static_cast<int>(wI), c[8].c_str());
    imprimirRotuloValor(numeros, 0x19, " ", "");
    restaurarArea();
    d().realizarImpressaoPaginada();
    // Ends the bold that may have been turned on for the title row, which is always the first.
    d().selecionarNegrito(false);
  }
}

}  // namespace DocumentoFiscal
}  // namespace Tarvik
