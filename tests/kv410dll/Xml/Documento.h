#pragma once
// The project's fiscal fixtures as the renderers see them: parsed, every
// value folded to the printer's code, and the receipt's markup built with the
// test's CONVERSOR.ini and a chosen model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RQ/MasterController.h"
#include "Xml/Redirect_Xml.h"
#include "Xml/Sat_Cancelamento_Xml_Generic.h"
#include "Xml/Sat_Xml_Generic.h"
#include "kv410dll/Comum/IniDeTeste.h"
#include "kv410dll/Comum/ModeloAtual.h"

namespace kvtest {

inline std::string fixturePath(const std::string& name) { return std::string(std::getenv("KV_TEST_DATADIR")) + "/" + name; }

inline std::string fixture(const std::string& name) {
  std::ifstream f(fixturePath(name), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The template's keys (ESPACAMENTO_XML 4, GUILHOTINA_CUPOM 1, PATH_LOGO_XML
// NULL, VALOR_TRIBUTOS 0, the SAT's INFO_DETALHE_VENDA 1), loaded.
inline void carregarIni(const IniDeTeste& ini = IniDeTeste()) {
  ini.write();
  MasterController::getInstance()->lerArquivoINI();
}

struct Documento {
  pugi::xml_document doc;
  explicit Documento(const std::string& texto) {
    EXPECT_TRUE(doc.load_string(texto.c_str()));
    dobrarValores(doc);
  }
};

// The sale receipt's markup; the switches are set after the renderer (whose
// interpreter rereads the file) exists.
inline std::string markupVenda(const std::string& xml, int tipoCupom = 0, bool tributos = false, bool observacoes = true) {
  Documento d(xml);
  Sat_Xml_Generic r;
  CFG& cfg = MasterController::getInstance()->cfg;
  cfg.VALOR_TRIBUTOS[0] = tributos ? '1' : '0';
  cfg.INFO_DETALHE_VENDA_SAT[0] = observacoes ? '1' : '0';
  r.readXml(d.doc);
  return r.montarTexto(tipoCupom);
}

inline std::string markupCancelamento(const std::string& xml) {
  Documento d(xml);
  Sat_Cancelamento_Xml_Generic r;
  r.readXml(d.doc);
  return r.montarTexto();
}

// A text as the entries take it: modifiable and terminated.
inline std::vector<char> cstr(const std::string& s) {
  std::vector<char> v(s.begin(), s.end());
  v.push_back('\0');
  return v;
}

inline std::string blanks(size_t n) { return std::string(n, ' '); }

}  // namespace kvtest
