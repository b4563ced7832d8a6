/*
 * Turns operations called on the driver into text entries in a list, so a test can compare what
 * was asked of the printer rather than the bytes sent. An override builds its entry with `f`,
 * which formats the arguments through the `a` overloads; a `Chamada` on the stack then stores it
 * and keeps a depth counter raised while the base method runs. Overrides reached from inside that
 * base call see a raised counter and add nothing. Automatic line breaks, area filling and paper
 * width stop at the record without reaching EscPOS, while status and port code are answered from a
 * flag.
 */
#pragma once
// A driver that writes down every operation the facade calls on it, as
// "name(arguments)", and otherwise behaves as the facade's real driver does
// for sizes: the engine's font table, 512 dots at 180 dpi, the multipliers,
// character width and column count kept by the ESC/POS base. Operations the
// base calls from inside a recorded one are not written again. It has no
// port; `comImpressora` makes it answer as a connected printer would.
#include <cstdio>
#include <string>
#include <vector>

#include "printer/EngineFontes.h"
#include "printer/EscPOS.h"

namespace kvtest {

inline Tarvik::Printer::Specification especificacaoDoMotor() {
  Tarvik::Printer::Specification s = {180, 180, 180, 512, {}};
  for (unsigned i = 0; i < 6; ++i) {
    const Tarvik::Printer::DescritorFonte& f = Tarvik::Printer::fonteEmbutida(i);
    // Braced initialisation refuses implicit narrowing, hence the explicit casts to int.
    s.fontes[i] = {"embutida", static_cast<int>(f.largura), static_cast<int>(f.altura), static_cast<int>(f.linhaBase)};
  }
  return s;
}

class DriverGravador : public EscPOSPrinter::EscPOS {
 public:
  // Virtual calls made while the base is being constructed don't reach these overrides, so
  // `registro` starts empty.
  DriverGravador() : EscPOS(especificacaoDoMotor(), kConfiguracao()) {}

  // Grows in call order and is not emptied here; a test that checks in stages clears it between
  // them.
  std::vector<std::string> registro;
  // Read at every status or port query, so a test may flip it halfway through.
  bool comImpressora = false;

  // Static because it is called before the object exists. The local static outlives the
  // constructor call, so the reference stays valid even if it is kept.
  static const Tarvik::Printer::Settings& kConfiguracao() {
    static const Tarvik::Printer::Settings s = {"Teste", "Gravador", "1", nullptr, 50, 208};
    return s;
  }

  // "a|b|c": the recorded calls joined, for one comparison with a message.
  std::string juntar() const {
    std::string s;
    for (const std::string& r : registro) s += (s.empty() ? "" : "|") + r;
    return s;
  }

 protected:
  // Subclasses record further operations through Chamada and f.
  int profundidade_ = 0;
  // Guard for one recorded call. It must be a named local, since its lifetime is what marks the
  // base call as nested.
  struct Chamada {
    DriverGravador* d;
    Chamada(DriverGravador* g, const std::string& texto) : d(g) {
      // Stored before the base runs, so the entries keep the order in which the outer calls began.
      // For example, an outer call finds depth 0, is stored and raises it to 1; an override called
      // by its base method finds 1 and is skipped.
      if (d->profundidade_ == 0) d->registro.push_back(texto);
      ++d->profundidade_;
    }
    // Runs on return and on an exception alike, so the depth is back at 0 for the next outer call.
    ~Chamada() { --d->profundidade_; }
  };
  static std::string a(int v) { return std::to_string(v); }
  static std::string a(unsigned v) { return std::to_string(v); }
  static std::string a(const std::string& t) {
    std::string s = "\"";
    // The unsigned type makes bytes from 0x80 up compare as 128 to 255 and print as two hex
    // digits. Quotes and backslashes are escaped too, so the closing quote is unambiguous: A
    // followed by a line feed becomes "A\x0A", quotes included.
    for (unsigned char c : t) {
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        s += static_cast<char>(c);
      } else {
        char h[8];
        snprintf(h, sizeof h, "\\x%02X", c);
        s += h;
      }
    }
    return s + "\"";
  }
  template <class... T>
  static std::string f(const char* nome, const T&... v) {
    // Without arguments the bare name is returned, with no parentheses: `paginada`, but
    // `tamanho(2,3)`. The braced list further down guarantees that arguments are appended from
    // left to right.
    if (sizeof...(v) == 0) return nome;
    std::string s = std::string(nome) + "(";
    bool primeiro = true;
    (void)std::initializer_list<int>{((s += (primeiro ? "" : ",") + a(v), primeiro = false), 0)...};
    return s + ")";
  }

// The recorded name is the token given here, not the method's own name, so expected strings say
// `negrito` for selecionarNegrito. The `##` drops the comma when there are no arguments.
#define KV_GRAVA(nome, ...) Chamada c_(this, f(#nome, ##__VA_ARGS__))

 public:
  // The cast records the flag as 0 or 1.
  void selecionarNegrito(bool b) override { KV_GRAVA(negrito, int(b)); EscPOS::selecionarNegrito(b); }
  void selecionarSublinhado(bool b) override { KV_GRAVA(sublinhado, int(b)); EscPOS::selecionarSublinhado(b); }
  void selecionarFonte(int n) override { KV_GRAVA(fonte, n); EscPOS::selecionarFonte(n); }
  void selecionarTamanhoCaracter(int w, int h) override { KV_GRAVA(tamanho, w, h); EscPOS::selecionarTamanhoCaracter(w, h); }
  void ampliarLargura() override { KV_GRAVA(ampliarLargura); EscPOS::ampliarLargura(); }
  void reduzirLargura() override { KV_GRAVA(reduzirLargura); EscPOS::reduzirLargura(); }
  void ampliarAltura() override { KV_GRAVA(ampliarAltura); EscPOS::ampliarAltura(); }
  void reduzirAltura() override { KV_GRAVA(reduzirAltura); EscPOS::reduzirAltura(); }
  void selecionarAlinhamento(int n) override { KV_GRAVA(alinhamento, n); EscPOS::selecionarAlinhamento(n); }
  void avancarLinhas(int n) override { KV_GRAVA(linhas, n); EscPOS::avancarLinhas(n); }
  void avancarPapel(unsigned n) override { KV_GRAVA(avancarPapel, n); EscPOS::avancarPapel(n); }
  void acionarGuilhotina(int fl) override { KV_GRAVA(guilhotina, fl); EscPOS::acionarGuilhotina(fl); }
  void abrirGaveta(int p, unsigned l, unsigned d) override { KV_GRAVA(gaveta, p, l, d); EscPOS::abrirGaveta(p, l, d); }
  Driver& imprimirTexto(const std::string& t) override { KV_GRAVA(texto, t); return EscPOS::imprimirTexto(t); }
  Driver& imprimirFluxo(const std::ostringstream& s) override { KV_GRAVA(fluxo, s.str()); return EscPOS::imprimirFluxo(s); }
  // Both line-break switches share one name and differ by the argument, `quebra(0)` and
  // `quebra(1)`.
  void desativarQuebraAutomatica() override { KV_GRAVA(quebra, 0); }
  void ativarQuebraAutomatica() override { KV_GRAVA(quebra, 1); }
  void selecionarEspacamentoLinhas(int n) override { KV_GRAVA(espacamentoLinhas, n); EscPOS::selecionarEspacamentoLinhas(n); }
  void selecionarEspacamentoCaracteres(int n) override { KV_GRAVA(espacamentoCaracteres, n); EscPOS::selecionarEspacamentoCaracteres(n); }
  void selecionarAlturaCodigoBarras(int n) override { KV_GRAVA(alturaBarras, n); EscPOS::selecionarAlturaCodigoBarras(n); }
  void selecionarLarguraCodigoBarras(int n) override { KV_GRAVA(larguraBarras, n); EscPOS::selecionarLarguraCodigoBarras(n); }
  void imprimirCodigoBarrasTexto(int t, const std::string& d) override { KV_GRAVA(barrasTexto, t, d); EscPOS::imprimirCodigoBarrasTexto(t, d); }
  void imprimirCodigoBarras(int t, const char* d, int n) override {
    // A null pointer or a length of zero or less is recorded as empty text, while the length
    // itself is written as received: null with -1 gives `barras(t,"",-1)`. Otherwise exactly n
    // bytes are taken, so zero bytes inside the data show up as \x00.
    KV_GRAVA(barras, t, std::string(d ? d : "", d && n > 0 ? static_cast<size_t>(n) : 0), n);
    EscPOS::imprimirCodigoBarras(t, d, n);
  }
  void imprimirQRCode(const Tarvik::Printer::ConfiguracaoQRCode& q) override {
    KV_GRAVA(qrcode, q.modelo, q.texto, q.tamanhoModulo, q.nivelCorrecao);
    EscPOS::imprimirQRCode(q);
  }
  void imprimirRaster(int m, const Tarvik::Printer::Raster& r, int al) override {
    // Only the mode, size and alignment are written; two rasters of equal size give the same entry
    // whatever their dots.
    KV_GRAVA(raster, m, r.largura, r.altura, al);
    EscPOS::imprimirRaster(m, r, al);
  }
  void imprimirImagemGrafica(int m, unsigned w, unsigned h, const char* l) override {
    // The image data in `l` is passed on but not recorded.
    KV_GRAVA(imagemGrafica, m, w, h);
    EscPOS::imprimirImagemGrafica(m, w, h, l);
  }
  void selecionarImpressaoPaginada() override { KV_GRAVA(paginada); EscPOS::selecionarImpressaoPaginada(); }
  void realizarImpressaoPaginada() override { KV_GRAVA(realizarPagina); EscPOS::realizarImpressaoPaginada(); }
  void cancelarImpressaoPaginada() override { KV_GRAVA(cancelarPagina); EscPOS::cancelarImpressaoPaginada(); }
  void definirAreaImpressaoPaginada(unsigned x, unsigned y, unsigned w, unsigned h) override {
    KV_GRAVA(areaPagina, x, y, w, h);
    EscPOS::definirAreaImpressaoPaginada(x, y, w, h);
  }
  void preencherArea(int x1, int y1, int x2, int y2, const unsigned char* p) override {
    // The pattern is recorded as its position in the table, found by comparing addresses, not
    // contents. A copy of a known pattern, or null when the table holds none, therefore gives -1.
    int indice = -1;
    for (int i = 0; i < 5; ++i)
      if (p == Tarvik::Printer::kPadroesPreenchimento[i]) indice = i;
    KV_GRAVA(preencher, x1, y1, x2, y2, indice);
  }
  void selecionarMargemEsquerda(unsigned n) override { KV_GRAVA(margem, n); EscPOS::selecionarMargemEsquerda(n); }
  void ajustarPosicao(unsigned x, unsigned y) override { KV_GRAVA(posicao, x, y); EscPOS::ajustarPosicao(x, y); }
  void ajustarPosicaoHorizontal(unsigned x) override { KV_GRAVA(posicaoH, x); EscPOS::ajustarPosicaoHorizontal(x); }
  void ajustarPosicaoVertical(unsigned y) override { KV_GRAVA(posicaoV, y); EscPOS::ajustarPosicaoVertical(y); }
  void deslocarHorizontal(int n) override { KV_GRAVA(deslocarH, n); EscPOS::deslocarHorizontal(n); }
  void deslocarVertical(int n) override { KV_GRAVA(deslocarV, n); EscPOS::deslocarVertical(n); }
  void redefinirUnidadeMovimentacao(unsigned x, unsigned y) override { KV_GRAVA(unidade, x, y); EscPOS::redefinirUnidadeMovimentacao(x, y); }
  // Returns a fixed 1 whatever the width, unlike the character set selection below, which returns
  // the base's own result.
  unsigned definirLarguraPapel(unsigned n) override { KV_GRAVA(larguraPapel, n); return 1; }
  bool selecionarConjuntoCaracteres(int n) override { KV_GRAVA(conjunto, n); return EscPOS::selecionarConjuntoCaracteres(n); }
  void selecionarModeloQRCode(int n) override { KV_GRAVA(qrModelo, n); EscPOS::selecionarModeloQRCode(n); }
  void selecionarNivelCorrecaoQRCode(int n) override { KV_GRAVA(qrNivel, n); EscPOS::selecionarNivelCorrecaoQRCode(n); }
  void selecionarTamanhoModuloQRCode(unsigned n) override { KV_GRAVA(qrModulo, n); EscPOS::selecionarTamanhoModuloQRCode(n); }
  void definirMacro() override { KV_GRAVA(definirMacro); EscPOS::definirMacro(); }
  void gravarMacro() override { KV_GRAVA(gravarMacro); EscPOS::gravarMacro(); }
  void executarMacro() override { KV_GRAVA(executarMacro); EscPOS::executarMacro(); }
  // The caller's status is reset to its defaults even when the answer is false, so no earlier
  // values remain in it.
  bool lerStatus(Tarvik::Printer::Status& s) override {
    // Not written down: the status cache decides when it is read.
    s = Tarvik::Printer::Status();
    return comImpressora;
  }
  // Not recorded either, so port queries don't disturb an expected list of operations.
  UART::PortCode obterCodigoPorta() override { return comImpressora ? 2560 : 0; }

#undef KV_GRAVA
};

}  // namespace kvtest
