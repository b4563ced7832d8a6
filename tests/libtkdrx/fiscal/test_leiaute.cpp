// The receipt layout engine on a recording driver, at the printable widths of
// 56 and 80 mm paper in font 1 (9 x 21 dots): wrapped text, label/value
// runs, areas, rules, the access key with its barcode, amounts and
// payments. Every expected trace is worked out by hand from the layout
// rules; each row says which rule gives it. At 80 mm the usable width is
// 504 dots (56 cells of 9, 512 % 9 = 8 left over), at 56 mm 342 (38 cells).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GravadorLeiaute.h"
#include "fiscal/ImpressaoDocumento.h"

using kvtest::GravadorLeiaute;
using kvtest::PAPEL_56MM;
using kvtest::PAPEL_80MM;
using namespace kvtest::traco;
using namespace Tarvik::DocumentoFiscal;

namespace {

// A receipt of no document: the engine's operations alone.
struct Leiaute : ImpressaoDocumento {
  // The base class needs some document model to be constructed; the cancellation model is passed
  // here, and ImprimirDocumento() stays empty so that a trace holds only what the test case itself
  // calls.
  explicit Leiaute(const ParametrosImpressao& p) : ImpressaoDocumento(modeloCFeCancelamento, p) {}
  void ImprimirDocumento() override {}
  // imprimirTotal() takes no amount as an argument. The total row sets this field first, and its
  // 1234.5 comes back in the trace as 1.234,50 through this override.
  Dinheiro valorTotal() override { return total; }
  Dinheiro total;
};


// One recording driver with one layout object on top of it. The layout keeps using the driver
// through the pointer in its parameters, so d is declared before l and is destroyed after it, and
// a Bancada must stay where it was built: a moved one would leave the layout pointing at the old
// driver.
struct Bancada {
  GravadorLeiaute d;
  std::unique_ptr<Leiaute> l;
  explicit Bancada(unsigned papel, int opcoes = 0) : d(papel) {
    d.selecionarFonte(1);
    ParametrosImpressao p;
    p.simboloMoeda = "R$";
    p.fonte = 1;
    p.fonteTitulo = 1;
    p.opcoes = opcoes;
    p.driver = &d;
    l.reset(new Leiaute(p));
    // Selecting the font and building the layout may already leave calls in the recording.
    // Clearing it here, as the last step, makes a trace begin with the first call of the test
    // case.
    d.limpar();
  }
};


// One row of a table. The action and the expected result are functions of the paper geometry, so
// that a single row serves both widths: positions such as "54 dots before the right edge" are
// computed for each width instead of being written twice.
struct Caso {
  int no;
  const char* regra;  // where the expected trace comes from
  std::function<void(Leiaute&, const Geo&)> fazer;
  std::function<std::string(const Geo&)> esperado;  // trace, then "coluna=N"
};

// Runs the rows at each width of kPapeis, with a new Bancada for each run, so that no row inherits
// an open line, a margin or an area from the one before. The options apply to the whole table.
void conferir(const Caso* casos, size_t quantos, int opcoes = 0) {
  for (const Geo& g : kPapeis)
    for (size_t i = 0; i < quantos; ++i) {
      const Caso& c = casos[i];
      Bancada b(g.P, opcoes);
      c.fazer(*b.l, g);
      // Trace and final column are compared as one string. The column is in dots and counts what
      // stands on the open line: "klmno" left open gives 5 x 9 = 45, and a line that was just
      // ended gives 0. A wrong column would misplace the next run even where the trace so far is
      // right.
      EXPECT_EQ(b.d.trace() + "coluna=" + n(b.l->coluna) + "\n", c.esperado(g))
          << "row " << c.no << " at " << kvtest::nomePapel(g.P) << ": " << c.regra;
    }
}
// The number of rows comes from sizeof, so the argument must be the array itself; a pointer would
// give a wrong count. The ## drops the comma when no options are passed, and conferir() then uses
// its default of 0.
#define KV_CASOS(tabela, ...) conferir(tabela, sizeof(tabela) / sizeof(tabela[0]), ##__VA_ARGS__)

// An area 10 cells wide, 5 cells in: its margin call is part of every trace.
void area10(Leiaute& l) { l.definirArea(45, 0, 90, 0, nullptr); }
// The 45 dots are five cells of 9 and match the left edge in area10(), whose 90 dots hold ten
// cells. The height of 0 given there sets no limit: row 3 of the next test prints three lines
// without the area ending.
const std::string A10 = M(45);

}  // namespace

// The area holds ten cells, which decides the cuts. In row 2 the tenth cell falls on the "A" of
// "Avenida", so the line goes back to the colon. In row 7 "abc" leaves seven cells, "defghij"
// fills them and "k" opens the next line at column 9. In row 5 the second block adds five cells to
// the one of "b", spaces included, which gives 54.
TEST(LeiauteTexto, BlocksWrapAtSpacesAndBreakCharactersInsideTheArea) {
  const Caso casos[] = {
      {1, "a word longer than the area is cut before the first byte that does not fit",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("abcdefghijklmno"); },
       [](const Geo&) { return A10 + T("abcdefghij") + LF + T("klmno") + "coluna=45\n"; }},
      {2, "a colon between two words: the line ends after it when it ends inside the second word",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("Endereco:Avenida"); },
       [](const Geo&) { return A10 + T("Endereco:") + LF + T("Avenida") + "coluna=63\n"; }},
      {3, "lines end at the last space that fits; the space is not printed",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("um dois tres quatro"); },
       [](const Geo&) { return A10 + T("um dois") + LF + T("tres") + LF + T("quatro") + "coluna=54\n"; }},
      {4, "a break character stays at the end of its line",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("12345-67890123"); },
       [](const Geo&) { return A10 + T("12345-") + LF + T("67890123") + "coluna=72\n"; }},
      {5, "empty lines collapse; a block continuing an open line keeps its own spaces",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("a\n\nb"); l.imprimirBlocoTexto(" c  d"); },
       [](const Geo&) { return A10 + T("a") + LF + T("b") + T(" c  d") + "coluna=54\n"; }},
      {6, "a text ending in a line feed closes its line; otherwise the last line stays open",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("linha\n"); l.imprimirBlocoTexto("abc"); },
       [](const Geo&) { return A10 + T("linha") + LF + T("abc") + "coluna=27\n"; }},
      {7, "from an open column, a word with no break before it is cut at the area's edge",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("abc"); l.imprimirBlocoTexto("defghijk"); },
       [](const Geo&) { return A10 + T("abc") + T("defghij") + LF + T("k") + "coluna=9\n"; }},
      {8, "the spaces where a line is closed are dropped with the line",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("abcdefghij   klm"); },
       [](const Geo&) { return A10 + T("abcdefghij") + LF + T("klm") + "coluna=27\n"; }},
      {9, "an area under one character prints nothing",
       [](Leiaute& l, const Geo&) { l.larguraArea = 8; l.imprimirBlocoTexto("abc"); },
       [](const Geo&) { return std::string("coluna=0\n"); }},
      {10, "at full width a line holds the usable width's cells",
       [](Leiaute& l, const Geo& g) { l.imprimirBlocoTexto(std::string(g.U / 9 + 3, 'x')); },
       [](const Geo& g) { return T(std::string(g.U / 9, 'x')) + LF + T("xxx") + "coluna=27\n"; }},
      {11, "Latin-1 texts pass as they are, one cell a byte",
       [](Leiaute& l, const Geo&) { area10(l); l.imprimirBlocoTexto("Cart\xE3o Cr\xE9" "dito"); },
       [](const Geo&) { return A10 + T("Cart\\xE3o") + LF + T("Cr\\xE9dito") + "coluna=63\n"; }},
  };
  KV_CASOS(casos);
}

// The arguments come as value, flags, separator, label, but the paper shows separator, label,
// value. The flags are bits and can be combined: 0x03 is 0x01 with 0x02, 0x06 is 0x02 with 0x04,
// and 0x13 also contains 0x10. The rows need open lines of known length, so many of them first
// print a filler that leaves exactly ten cells free.
TEST(LeiauteTexto, LabelValueRuns) {
  const Caso casos[] = {
      {1, "fits: separator (none at column 0), label and value in one output; 0x01 ends the line",
       [](Leiaute& l, const Geo&) { l.imprimirRotuloValor("123", 0x01, " - ", "CNPJ: "); },
       [](const Geo&) { return T("CNPJ: 123") + LF + "coluna=0\n"; }},
      {2, "0x02 with a value blank after trimming prints nothing, label included; 0x01 still ends the line",
       [](Leiaute& l, const Geo&) { l.imprimirRotuloValor("abc", 0x02); l.imprimirRotuloValor("  ", 0x03, " ", "L: "); },
       [](const Geo&) { return T("abc") + LF + "coluna=0\n"; }},
      {3, "the separator joins a run that fits on the open line",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor(std::string(g.K - 10, 'x'), 0x02);
         // " - Ana" takes six of the ten free cells, so it stays on the line and leaves four. One
         // more than four additional letters would push the run to the next line and drop its
         // separator.
         l.imprimirRotuloValor("Ana", 0x02, " - ", "");
       },
       [](const Geo& g) { return T(std::string(g.K - 10, 'x')) + T(" - Ana") + "coluna=" + n(9 * (g.K - 4)) + "\n"; }},
      {4, "a run that does not fit on the rest of the line starts a new one without its separator",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor(std::string(g.K - 10, 'x'), 0x02);
         // The name needs 13 cells where ten are free. On its new line it starts at column 0
         // without the separator, hence 13 x 9 = 117.
         l.imprimirRotuloValor("Fulano de Tal", 0x02, " - ", "");
       },
       [](const Geo& g) { return T(std::string(g.K - 10, 'x')) + LF + T("Fulano de Tal") + "coluna=117\n"; }},
      {5, "0x10 value that fits: placed to end at the area's right edge (x = width - (1 + 5) cells), then the line ends",
       [](Leiaute& l, const Geo&) { l.imprimirRotuloValor("Total", 0x02); l.imprimirValorDireita("12,34"); },
       [](const Geo& g) { return T("Total") + H(g.U - 54) + T(" 12,34") + LF + "coluna=0\n"; }},
      {6, "0x10 value that fits its own line but not beside the text: next line, right-aligned without separator",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor("Total", 0x02);
         // The value is three cells shorter than the line, so beside "Total" there is no room for
         // it. On its own line, right alignment starts it three cells in, at 27 dots.
         l.imprimirValorDireita(std::string(g.K - 3, '9'));
       },
       [](const Geo& g) { return T("Total") + LF + H(27) + T(std::string(g.K - 3, '9')) + LF + "coluna=0\n"; }},
      {7, "0x10 value wider than the area: no right-alignment position (it would be negative), wrapped from the left",
       [](Leiaute& l, const Geo& g) { l.imprimirValorDireita(std::string(g.K + 5, '9')); },
       [](const Geo& g) { return T(std::string(g.U / 9, '9')) + LF + T(std::string(g.K + 5 - g.U / 9, '9')) + LF + "coluna=0\n"; }},
      {8, "the wrapped label loses its trailing space; the value continues beside it",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor(std::string(g.K - 10, 'x'), 0x02);
         // The run of 19 cells does not fit in the ten that are free. After the line feed the
         // label is printed as its own piece and loses its last blank, so the column is (4 + 14) x
         // 9 = 162 and not 171.
         l.imprimirRotuloValor("123.456.789-09", 0x08, "", "CPF: ");
       },
       [](const Geo& g) { return T(std::string(g.K - 10, 'x')) + LF + T("CPF:") + T("123.456.789-09") + "coluna=162\n"; }},
      {9, "0x08: a value that does not fit beside its wrapped label goes to the next line",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor("x", 0x02);
         // The label alone would fit after the "x", but label and value together are four cells
         // wider than a whole line, so the label already moves to a new line. There it leaves ten
         // cells for a value of 14, and 0x08 moves the value on whole instead of splitting it.
         l.imprimirRotuloValor("123.456.789-09", 0x08, "", std::string(g.K - 10, 'L'));
       },
       [](const Geo& g) { return T("x") + LF + T(std::string(g.K - 10, 'L')) + LF + T("123.456.789-09") + "coluna=126\n"; }},
      {10, "without 0x08 the same value wraps at its own break characters beside the label",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor("x", 0x02);
         // Of the ten cells beside the label, "123.456." uses eight; the next break character
         // would come at the twelfth. The remaining "789-09" gives 6 x 9 = 54.
         l.imprimirRotuloValor("123.456.789-09", 0, "", std::string(g.K - 10, 'L'));
       },
       [](const Geo& g) { return T("x") + LF + T(std::string(g.K - 10, 'L')) + T("123.456.") + LF + T("789-09") + "coluna=54\n"; }},
      {11, "0x20 with a value wider than the area: no new line, it continues beside the label and wraps",
       [](Leiaute& l, const Geo& g) { l.imprimirRotuloValor(std::string(g.K + 2, '7'), 0x21, "", "Lbl"); },
       [](const Geo& g) {
         // The label takes three cells of the first line. At 56 cells 53 digits follow it and 5 of
         // the 58 remain for the second line; at 38 cells it is 35 and again 5 of 40.
         const unsigned primeira = g.U / 9 - 3;
         return T("Lbl") + T(std::string(primeira, '7')) + LF + T(std::string(g.K + 2 - primeira, '7')) + LF + "coluna=0\n";
       }},
      {12, "0x04 right-aligns when the line already holds text, not at column 0",
       [](Leiaute& l, const Geo&) {
         // The first run is 11 cells and the second, with its separator, 13. The final column is
         // 24 x 9 = 216 at both widths, because it adds up the cells printed and not the gap that
         // the horizontal position leaves between the two runs.
         l.imprimirRotuloValor("1.234", 0x06, " ", "I.E.: ");
         l.imprimirRotuloValor("98.765", 0x06, " ", "I.M.: ");
       },
       [](const Geo& g) { return T("I.E.: 1.234") + H(g.U - 117) + T(" I.M.: 98.765") + "coluna=216\n"; }},
      {13, "label line: the open line ends, the label runs 0x02, the value right-aligned 0x13",
       [](Leiaute& l, const Geo&) { l.imprimirRotuloValor("abc", 0x02); l.imprimirLinhaRotuloValor("Troco R$", "17,01"); },
       [](const Geo& g) { return T("abc") + LF + T("Troco R$") + H(g.U - 54) + T(" 17,01") + LF + "coluna=0\n"; }},
      {14, "label line with an integer value, through a string stream",
       [](Leiaute& l, const Geo&) { l.imprimirLinhaRotuloValor("Qtde. total de itens", 12LL); },
       [](const Geo& g) { return T("Qtde. total de itens") + H(g.U - 27) + T(" 12") + LF + "coluna=0\n"; }},
      {15, "formatted data print in their formatted form",
       [](Leiaute& l, const Geo&) {
         // The fit must be measured on the formatted text. With the bare digits the two runs would
         // need 20 + 15 = 35 cells and stay on one line of 38; formatted they need 24 + 16 = 40
         // and do not.
         l.imprimirRotuloValor(CNPJ("61099008000141"), 0x02, " ", "CNPJ: ");
         l.imprimirRotuloValor(CEP("01310100"), 0x03, ", ", "CEP: ");
       },
       [](const Geo& g) {
         // 24 + 16 cells: beside at 56 columns, on a new line (label trimmed) at 38.
         return T("CNPJ: 61.099.008/0001-41") +
                (g.K == 56 ? T(", CEP: 01310-100") : LF + T("CEP:") + T("01310-100")) + LF + "coluna=0\n";
       }},
  };
  KV_CASOS(casos);
}

TEST(LeiauteTexto, LineBreakMarkersAndPipes) {
  const struct {
    int no;
    int opcoes;
    const char* texto;
    const char* normalizado;
  } casos[] = {
      {1, 0, "a<br/>b<br />c|d", "a\nb\nc|d"},
      {2, 0x200, "a<br/>b<br />c|d", "a\nb\nc\nd"},
      {3, 0x200, "<br/><br >", "\n<br >"},
  };
  // The options are read from the parameters given at construction, so each row builds its own
  // layout. Only with 0x200 does the pipe count as a line end; "<br >", with a blank but no slash,
  // is ordinary text in either case.
  for (const auto& c : casos) {
    Bancada b(PAPEL_80MM, c.opcoes);
    EXPECT_EQ(b.l->normalizarQuebrasLinha(c.texto), c.normalizado) << "row " << c.no;
  }
  // Each part on its own line when printed.
  Bancada b(PAPEL_80MM, 0x200);
  // normalizarQuebrasLinha() only rewrites the text; the line feeds it leaves become line ends
  // when the block is printed. Nothing follows "tres", so its line stays open and the trace has no
  // feed after it.
  b.l->imprimirBlocoTexto(b.l->normalizarQuebrasLinha("um<br />dois|tres"));
  EXPECT_EQ(b.d.trace(), T("um") + LF + T("dois") + LF + T("tres"));
}

// Rows 2, 3 and 5 work at the limit of one 9-dot character: 20 dots to the paper's edge hold two
// cells, so "abcd" breaks after "ab", while 8 dots hold none and the call has no effect at all,
// not even a margin command in the trace.
TEST(LeiauteArea, AreasMarginsAndTheirEnd) {
  const Caso casos[] = {
      {1, "an area starting past the paper changes nothing",
       [](Leiaute& l, const Geo& g) { l.definirArea(g.P + 1, 0, 90, 0, nullptr); l.imprimirBlocoTexto("a"); },
       [](const Geo&) { return T("a") + "coluna=9\n"; }},
      {2, "an area past the right edge is cut at the paper's width",
       [](Leiaute& l, const Geo& g) { l.definirArea(g.P - 20, 0, 90, 0, nullptr); l.imprimirBlocoTexto("abcd"); },
       [](const Geo& g) { return M(g.P - 20) + T("ab") + LF + T("cd") + "coluna=18\n"; }},
      {3, "an area under one character is refused; the previous one stays",
       [](Leiaute& l, const Geo& g) { l.definirArea(g.P - 8, 0, 90, 0, nullptr); l.imprimirBlocoTexto("ab"); },
       [](const Geo&) { return T("ab") + "coluna=18\n"; }},
      {4, "a left margin after the text it passes: the column counts from it, the right edge stays",
       [](Leiaute& l, const Geo& g) {
         l.imprimirRotuloValor("abc", 0x02);
         // The three letters end exactly where the new margin begins, so the column drops from 27
         // to 0 and the line has three cells fewer than before. Of the letters that follow, two
         // are left over for the next line, giving column 18.
         l.definirMargemEsquerda(27);
         l.imprimirBlocoTexto(std::string(g.K - 1, 'y'));
       },
       [](const Geo& g) { return T("abc") + M(27) + T(std::string(g.K - 3, 'y')) + LF + T("yy") + "coluna=18\n"; }},
      {11, "a left margin moved right on an empty line: the column stays 0, no blank line before the text",
       [](Leiaute& l, const Geo&) {
         // Nothing has been printed yet, so taking the 27 dots off the column would carry it below
         // 0; it has to stay at 0 for "cd" to end at 18. The number 11 is only a label for the
         // failure message, as the rows run in the order they stand in.
         l.definirMargemEsquerda(27);
         l.imprimirBlocoTexto("cd");
       },
       [](const Geo&) { return M(27) + T("cd") + "coluna=18\n"; }},
      {5, "a left margin leaving under one character is refused",
       [](Leiaute& l, const Geo& g) { l.definirMargemEsquerda(g.U - 8); l.imprimirBlocoTexto("ab"); },
       [](const Geo&) { return T("ab") + "coluna=18\n"; }},
      {6, "an area with a height limit ends after the line that passes it: full width again, its callback once",
       [](Leiaute& l, const Geo&) {
         // The limit is 30 dots and a line of this font is 21 high: after the first line the area
         // is still open, and the second line, at 42 or more, ends it. The rest of the same block
         // then goes on at full width. The callback holds a reference to the layout, which
         // outlives the call.
         l.definirArea(90, 0, 90, 30, [&l]() { l.driver->selecionarAlinhamento(1); });
         l.imprimirBlocoTexto("abcdefghij" "klmnopqrst" "uvwxyz");
       },
       [](const Geo&) {
         // The order matters here: the line feed, then the margin back to 0, then the callback,
         // and only then the remaining text. The callback can thus set the alignment for what
         // follows the area without touching the lines inside it.
         return M(90) + T("abcdefghij") + LF + T("klmnopqrst") + LF + M(0) + "alinhamento(1)\n" + T("uvwxyz") +
                "coluna=54\n";
       }},
      {7, "a suspended area does not end inside its group; the check runs when it resumes",
       [](Leiaute& l, const Geo&) {
         l.definirArea(90, 0, 90, 30, [&l]() { l.driver->selecionarAlinhamento(2); });
         // Two lines and a half pass the limit of 30 dots while the area is suspended, and yet the
         // trace shows no margin change among them. This keeps a group of prints together that
         // must not be split between the area and the full width.
         l.suspenderArea();
         l.avancarLinha();
         l.avancarLinha();
         l.avancarMeiaLinha();
         // The end that was held back happens now: the margin and the callback come before the
         // last half line, which already belongs to the full width.
         l.retomarArea();
         l.avancarMeiaLinha();
       },
       [](const Geo&) { return M(90) + LF + LF + F(10) + M(0) + "alinhamento(2)\n" + FF(10) + "coluna=0\n"; }},
      {8, "feeds: half a line is 21 / 2 dots, the line space 0.4 mm at 180 dpi is 2 dots",
       [](Leiaute& l, const Geo&) { l.avancarMeiaLinha(); l.avancarEspacoLinha(); l.avancarPontos(7); },
       [](const Geo&) { return FF(10) + FF(2) + FF(7) + "coluna=0\n"; }},
      {9, "the separator spans the usable width; the total's rule its last 15 cells",
       [](Leiaute& l, const Geo&) { l.desenharSeparador(); l.desenharSeparadorTotal(); },
       [](const Geo& g) {
         // Both rules have two line spaces of 2 dots before and after them. The total's rule
         // starts 15 x 9 = 135 dots before the right edge, at 369 on the wide paper and at 207 on
         // the narrow one.
         return FF(2) + FF(2) + "regua(0," + n(g.U) + ",2)\n" + FF(2) + FF(2) + FF(2) + FF(2) + "regua(" +
                n(g.U - 135) + "," + n(g.U) + ",2)\n" + FF(2) + FF(2) + "coluna=0\n";
       }},
      {10, "ending a line at column 0 feeds nothing",
       [](Leiaute& l, const Geo&) { l.finalizarLinha(); l.imprimirRotuloValor("a", 0x01); l.finalizarLinha(); },
       [](const Geo&) { return T("a") + LF + "coluna=0\n"; }},
  };
  KV_CASOS(casos);
}

TEST(LeiauteChave, AccessKeyInGroupsAndItsCode128) {
  const struct {
    int no;
    const char* regra;
    unsigned papel;
    std::string esperado;
  } casos[] = {
      {1, "56 columns hold the 54 characters: one line; 512 dots: one symbol of Start C and 22 pairs", PAPEL_80MM,
       chaveEmGrupos(true) + barrasChave(true)},
      {2, "38 columns: five groups, then six on their own line; 344 dots: two symbols of 12 codes, 10 dots apart",
       PAPEL_56MM, chaveEmGrupos(false) + barrasChave(false)},
      {3, "511 dots: 56 columns still hold the key, but two symbols (one from 512 on)", 511,
       chaveEmGrupos(true) + barrasChave(false)},
  };
  // The column is not compared here, only the trace. The 44 digits make eleven groups of four, and
  // the ten blanks between them give the 54 characters. For the bars they make 22 pairs, so in two
  // symbols each carries eleven pairs after its own start code. Key text and bars choose their
  // form independently, which row 3 shows with one line of text above two symbols.
  for (const auto& c : casos) {
    Bancada b(c.papel);
    b.l->imprimirChaveAcesso(kChave.digitos);
    b.l->imprimirCodigoBarras(kChave.digitos);
    EXPECT_EQ(b.d.trace(), c.esperado) << "row " << c.no << ": " << c.regra;
  }
  // Set C holds digit pairs only: a key with any other character draws no symbol.
  Bancada b(PAPEL_80MM);
  // The key has the full 44 characters, so it is refused for the final letter and not for its
  // length. The check must cover the whole key before drawing starts, as the first symbol alone
  // would contain only digits.
  b.l->imprimirCodigoBarras("3526111122233300018159900123456000123654321A");
  EXPECT_EQ(b.d.trace(), "");
}

TEST(LeiauteValores, TotalChangeAmountsAndPayments) {
  const Caso casos[] = {
      {1, "total: wide \"Total \" and the symbol straight to the driver, the amount bold at the right edge",
       [](Leiaute& l, const Geo&) { l.total = Dinheiro(std::string("1234.5")); l.imprimirTotal(); },
       [](const Geo& g) {
         // The wide text goes past the layout straight to the driver, so for the layout the line
         // is still at column 0 and the amount gets no separating blank: "1.234,50" is placed 8 x
         // 9 = 72 dots from the edge, against 81 in the change line. Bold is switched off only
         // after the line feed.
         return "ampliarLargura\n" + T("Total ") + T("R$") + "reduzirLargura\nnegrito(1)\n" + H(g.U - 72) +
                T("1.234,50") + LF + "negrito(0)\ncoluna=0\n";
       }},
      {2, "no change line for an amount of 0",
       [](Leiaute& l, const Geo&) { l.imprimirTroco(Dinheiro()); },
       [](const Geo&) { return std::string("coluna=0\n"); }},
      {3, "change: \"Troco \" and the symbol, 1234.5 as 1.234,50",
       [](Leiaute& l, const Geo&) { l.imprimirTroco(Dinheiro(std::string("1234.5"))); },
       [](const Geo& g) { return T("Troco R$") + H(g.U - 81) + T(" 1.234,50") + LF + "coluna=0\n"; }},
      {4, "a payment: its name from the table, its amount with two decimals",
       [](Leiaute& l, const Geo&) {
         MeioPagamento m;
         m.cMP = 3;
         m.vMP = Dinheiro(std::string("10"));
         l.imprimirPagamento(m);
       },
       [](const Geo& g) { return T("Cart\\xE3o Cr\\xE9" "dito") + H(g.U - 54) + T(" 10,00") + LF + "coluna=0\n"; }},
      {5, "a payment code outside the table prints an empty name: the amount alone, with no separator",
       [](Leiaute& l, const Geo&) {
         // With an empty name nothing stands on the line before the amount. It takes 5 x 9 = 45
         // dots, where row 4 needs 54 for the extra blank.
         MeioPagamento m;
         m.cMP = 7;
         m.vMP = Dinheiro(std::string("10"));
         l.imprimirPagamento(m);
       },
       [](const Geo& g) { return H(g.U - 45) + T("10,00") + LF + "coluna=0\n"; }},
  };
  KV_CASOS(casos);

  // The names are Latin-1 bytes. Some literals are split after the escape because a hexadecimal
  // escape takes in all hex digits that follow: without the split, the "d" of "dito" or the "b" of
  // "bito" would become part of the character's number.
  const struct {
    int codigo;
    const char* nome;
  } nomes[] = {{1, "Dinheiro"},
               {2, "Cheque"},
               {3, "Cart\xE3o Cr\xE9" "dito"},
               {4, "Cart\xE3o D\xE9" "bito"},
               {5, "Cr\xE9" "dito Loja"},
               {10, "Vale Alimenta\xE7\xE3o"},
               {11, "Vale Refei\xE7\xE3o"},
               {12, "Vale Presente"},
               {13, "Vale Combust\xEDvel"},
               {99, "Outros"},
               {0, ""},
               {6, ""},
               {98, ""},
               {-1, ""}};
  // For an unknown code the result has to be an empty string and not a null pointer, which
  // EXPECT_STREQ would report as different.
  for (const auto& c : nomes) EXPECT_STREQ(ImpressaoDocumento::nomeMeioPagamento(c.codigo), c.nome) << c.codigo;

  const struct {
    const char* valor;
    const char* texto;
  } montantes[] = {{"1234.5", "1.234,50"}, {"0", "0,00"}, {"1000000", "1.000.000,00"}, {"0.05", "0,05"}};
  // The point separates thousands and the comma the decimals, the reverse of the text that is
  // read. An amount below one keeps its leading zero: "0.05" becomes "0,05".
  for (const auto& c : montantes)
    EXPECT_EQ(ImpressaoDocumento::textoMonetario(Dinheiro(std::string(c.valor)), 2), c.texto) << c.valor;
}
