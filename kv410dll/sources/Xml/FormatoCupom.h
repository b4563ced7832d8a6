#pragma once
// The text layout of the fiscal receipts: line width per model, amounts with
// a decimal comma, dates and times with separators, values against the right
// edge and the packed item line. Every length counts printed characters: the
// document's values and the receipts' literals are both single-byte here.
#include <initializer_list>
#include <string>

namespace FormatoCupom {

// Characters per receipt line of the current model; 0 without one.
int largura();
// The current model's type, -1 without one.
int tipoModelo();
// The current model's separator line markup; empty without one.
std::string linhaSeparadora();

// The "<cespl>" value chosen by ESPACAMENTO_XML.
std::string espacamento();

// An amount as the sale receipt prints it (two decimals at most, cut, not
// rounded; decimal comma).
std::string valorVenda(std::string v);
// The cancellation receipt's form: "0.0" for zero, decimal point kept.
std::string valorCancelamento(std::string v);
// The first '.' becomes ','.
std::string virgula(std::string text);
// "DATA": AAAAMMDD as DD/MM/AAAA (a shorter text unchanged); "HORA": HHMMSS as
// HH:MM:SS, with only the separators that fall inside the text; any other
// kind gives "".
std::string data(const char* tipo, std::string text);
// Label and value on one line of `largura` characters. When they don't fit:
// the sale form puts the value right-aligned on the next line (alone, with no
// blanks, when it is as wide as the line); the other form keeps both on one
// line with one blank between them.
std::string direita(const std::string& label, const std::string& value, bool formaVenda, int largura);
// The item line: eight columns and the value, the value ending at the right
// edge of the line (or of the line the printer wraps it to).
std::string item(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4,
                 const std::string& s5, const std::string& s6, const std::string& s7, const std::string& s8,
                 const std::string& s9, int largura);
// Tax letter of a tax situation code ("T ", "F ", "I ", "N " or "").
std::string letraTributo(const std::string& code);
// A tax value; a single blank counts as none.
std::string valorTributo(const std::string& value);

// Numbers in the form documents write them, whatever locale the host set.
double numero(const std::string& text);
// Two decimals, with a point ("%.2lf" in the C locale).
std::string doisDecimais(double v);

// True when none of the texts holds a '<': a barcode or QR content takes the
// document's bytes as they are, and a '<' there could end the tag early and
// turn the rest into commands.
bool semMenor(std::initializer_list<const std::string*> textos);

// At most n characters of text from pos; "" when pos lies past its end.
std::string parte(const std::string& text, size_t pos, size_t n = std::string::npos);

// An access key attribute from its fourth character (after "CFe"), a blank
// after every complete group of four.
std::string chaveAgrupada(const std::string& id);

// The markup interpreter's literal '<' in place of every '<' of a document
// value, so a value never opens a tag.
std::string plano(const std::string& value);

}  // namespace FormatoCupom
