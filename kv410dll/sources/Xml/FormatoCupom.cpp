/*
 * Formats receipt values as plain strings and reads the line width, model type and separator from
 * the current printer model. The amount functions work on the text itself, so digits are cut and
 * never pass through a double on their way to paper. The layout functions take the width as a
 * parameter and pad with blanks. numero and doisDecimais pin the classic locale, so a host that
 * uses a decimal comma changes neither parsing nor output.
 */
#include "Xml/FormatoCupom.h"

#include <cstring>
#include <locale>
#include <sstream>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"

namespace FormatoCupom {

int largura() {
  Type_Printer* m = Type_Printer::GetInstance();
  return m ? m->Get_Printer_Total_Linhas() : 0;
}

int tipoModelo() {
  Type_Printer* m = Type_Printer::GetInstance();
  return m ? m->getType() : -1;
}

std::string linhaSeparadora() {
  Type_Printer* m = Type_Printer::GetInstance();
  const char* l = m ? m->Get_Printer_Type_Line() : nullptr;
  return l ? l : "";
}

std::string espacamento() {
  const CFG& cfg = MasterController::getInstance()->cfg;
  int n = 0;
  // Reads the leading digits and stops at the first other character or at the field's end, so an
  // unterminated field is fine. An empty field gives 0, which takes the default of 40.
  for (size_t i = 0; i < sizeof cfg.ESPACAMENTO_XML && cfg.ESPACAMENTO_XML[i] >= '0' && cfg.ESPACAMENTO_XML[i] <= '9'; ++i)
    n = n * 10 + (cfg.ESPACAMENTO_XML[i] - '0');
  switch (n) {
    case 1: return "10";
    case 2: return "20";
    case 3: return "30";
    case 5: return "45";
    case 6: return "50";
    default: return "40";
  }
}

std::string virgula(std::string text) {
  size_t p = text.find('.');
  if (p != std::string::npos) text[p] = ',';
  return text;
}

namespace {
// The integer part, the point and at most two decimals; a second point ends
// the decimals.
std::string cortarDecimais(const std::string& v) {
  size_t p = v.find('.');
  if (p == std::string::npos) return v;
  // For "12.3456" p is 2 and fim advances from 3 to 5, which leaves "12.34". A text with fewer
  // decimals is not padded.
  size_t fim = p + 1;
  while (fim < v.size() && fim < p + 3 && v[fim] != '.') ++fim;
  return v.substr(0, fim);
}

// The rules shared by both receipts for a text that starts with '0' or not:
// "" for zeros only; "0.dd" for a zero integer part; else leading zeros go.
std::string semZerosAEsquerda(const std::string& v) {
  if (v.empty() || v[0] != '0') return cortarDecimais(v);
  size_t z = v.find_first_not_of('0');
  if (z == std::string::npos) return "";
  // One zero is kept before the point: in "00.50" z is 2, so the cut starts at 1 and gives "0.50".
  // z is at least 1 here because v[0] is '0'.
  if (v[z] == '.') return cortarDecimais(v.substr(z - 1));
  return cortarDecimais(v.substr(z));
}
}  // namespace

std::string valorVenda(std::string v) {
  if (v.empty() || v[0] == '.') return virgula("0.00");
  if (v == "0") return virgula("0.0");
  return virgula(semZerosAEsquerda(v));
}

std::string valorCancelamento(std::string v) {
  if (v.empty() || numero(v) == 0.0) return "0.0";
  if (v[0] == '.') return "";
  return semZerosAEsquerda(v);
}

std::string data(const char* tipo, std::string text) {
  if (tipo == nullptr) return "";
  if (std::strcmp(tipo, "DATA") == 0) {
    if (text.size() < 8) return text;
    return text.substr(6, 2) + "/" + text.substr(4, 2) + "/" + text.substr(0, 4);
  }
  if (std::strcmp(tipo, "HORA") == 0) {
    // The later colon goes in first, so position 2 is still right for the other one: "123456"
    // becomes "1234:56", then "12:34:56".
    if (text.size() > 4) text.insert(4, ":");
    if (text.size() > 2) text.insert(2, ":");
    return text;
  }
  return "";
}

std::string direita(const std::string& label, const std::string& value, bool formaVenda, int w) {
  // Signed arithmetic lets a label wider than the line give a negative p instead of a huge
  // unsigned count. An exact fit gives 0 and counts as not fitting, since no blank would part
  // label and value.
  const long long p = static_cast<long long>(w) - static_cast<long long>(label.size()) - static_cast<long long>(value.size());
  if (p > 0) return label + std::string(static_cast<size_t>(p), ' ') + value;
  if (!formaVenda) return label + " " + value;
  const long long resto = static_cast<long long>(w) - static_cast<long long>(value.size());
  return label + "\n" + (resto > 0 ? std::string(static_cast<size_t>(resto), ' ') : std::string()) + value;
}

std::string item(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4,
                 const std::string& s5, const std::string& s6, const std::string& s7, const std::string& s8,
                 const std::string& s9, int w) {
  const std::string antes = s1 + " " + s2 + " " + s3 + " " + s4 + "x" + s5 + " " + s6 + " " + s7 + " " + s8 + " ";
  const long long l = static_cast<long long>(antes.size());
  const long long n9 = static_cast<long long>(s9.size());
  long long fill;
  if (l + n9 <= w) {
    fill = w - l - n9;
  } else {
    // t is how far the text runs past the first line. With w 48, 50 characters before the value
    // and a value of 5, t is 7 and fill is 41, so the total is 96 and the value ends at the edge
    // of the second line.
    long long t = l + n9 - w;
    if (t > w - n9) t -= w;
    fill = w - t;
  }
  return antes + (fill > 0 ? std::string(static_cast<size_t>(fill), ' ') : std::string()) + s9;
}

std::string letraTributo(const std::string& c) {
  if (c == "00" || c == "20" || c == "90" || c == "102" || c == "ICMS00" || c == "900") return "T ";
  if (c == "60" || c == "500") return "F ";
  if (c == "40" || c == "300") return "I ";
  if (c == "41" || c == "50") return "N ";
  return "";
}

std::string valorTributo(const std::string& value) { return value == " " ? "" : value; }

double numero(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0.0;
  // Text after the number is ignored, and a text that doesn't start with a number gives 0.0.
  if (!(in >> v)) return 0.0;
  return v;
}

std::string doisDecimais(double v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(2);
  out << v;
  return out.str();
}

bool semMenor(std::initializer_list<const std::string*> textos) {
  for (const std::string* t : textos)
    if (t->find('<') != std::string::npos) return false;
  return true;
}

std::string parte(const std::string& text, size_t pos, size_t n) {
  // The test comes first because substr throws when pos lies beyond the end.
  return pos < text.size() ? text.substr(pos, n) : std::string();
}

std::string chaveAgrupada(const std::string& id) {
  const std::string chave = parte(id, 3);
  std::string out;
  for (size_t i = 0; i < chave.size(); ++i) {
    out.push_back(chave[i]);
    if (i % 4 == 3) out.push_back(' ');
  }
  return out;
}

std::string plano(const std::string& value) {
  std::string out = value;
  for (char& c : out)
    if (c == '<') c = MENOR_LITERAL;
  return out;
}

}  // namespace FormatoCupom
