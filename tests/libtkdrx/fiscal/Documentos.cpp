/*
 * Supplies the tests with document text, read whole from files or assembled as XML by string
 * concatenation. The two sale generators share one item template in which every item is worth
 * 1.00, so the sale total follows from the item count alone. A test can then alter one spot of
 * such a text with trocar.
 */
#include "Documentos.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/Bytes.h"
#include "support/SharedData.h"

namespace docs {

// Without KV_TEST_DATADIR the name is taken relative to the working directory.
std::string fixture(const std::string& nome) {
  const char* d = std::getenv("KV_TEST_DATADIR");
  return std::string(d ? d : ".") + "/" + nome;
}

std::string projeto(const std::string& nome) { return kvtest::projectDataPath("fiscal/" + nome); }

std::string ler(const std::string& caminho) {
  const kvtest::Bytes b = kvtest::readFile(caminho);
  return std::string(b.begin(), b.end());
}

namespace {
// The extra text goes inside prod, after vProd: the CF-e sale adds its vItem there, the NFC-e sale
// nothing.
std::string det(int i, const char* extra = "") {
  const std::string n = std::to_string(i);
  return "<det nItem=\"" + n + "\"><prod><cProd>" + n + "</cProd><xProd>ITEM " + n +
         "</xProd><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>1.00</vUnCom><vProd>1.00</vProd>" +
         extra + "</prod><imposto><ICMS><ICMS40><Orig>0</Orig><CST>40</CST></ICMS40></ICMS></imposto></det>";
}
}  // namespace

std::string cfeVenda(int itens, int pagamentos, int observacoes) {
  std::string s = "<?xml version=\"1.0\"?><CFe><infCFe Id=\"CFe1\" versaoDadosEnt=\"0.07\"><ide><cUF>35</cUF></ide>"
                  "<emit><CNPJ>11222333000181</CNPJ></emit><dest/>";
  for (int i = 1; i <= itens; ++i) s += det(i, "<vItem>1.00</vItem>");
  // The total follows the items, not the payments: 3 items and 2 payments give 3.00 against 2.00
  // paid.
  s += "<total><vCFe>" + std::to_string(itens) + ".00</vCFe></total><pgto>";
  for (int i = 0; i < pagamentos; ++i) s += "<MP><cMP>01</cMP><vMP>1.00</vMP></MP>";
  s += "</pgto><infAdic>";
  for (int i = 0; i < observacoes; ++i) s += "<obsFisco xCampo=\"c\"><xTexto>t</xTexto></obsFisco>";
  s += "</infAdic></infCFe></CFe>\n";
  return s;
}

std::string nfceVenda(int itens, int pagamentos, bool detPag) {
  std::string s = "<?xml version=\"1.0\"?><NFe><infNFe Id=\"NFe1\"><ide><cUF>41</cUF>"
                  "<dhEmi>2026-12-01T08:09:10-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ></emit>";
  for (int i = 1; i <= itens; ++i) s += det(i);
  s += "<total><ICMSTot><vNF>" + std::to_string(itens) + ".00</vNF></ICMSTot></total>";
  // With detPag, zero payments still leave one empty pag; without it they leave no pag at all.
  if (detPag) s += "<pag>";
  for (int i = 0; i < pagamentos; ++i)
    s += detPag ? "<detPag><tPag>01</tPag><vPag>1.00</vPag></detPag>" : "<pag><tPag>01</tPag><vPag>1.00</vPag></pag>";
  if (detPag) s += "</pag>";
  s += "</infNFe></NFe>\n";
  return s;
}

std::string trocar(const std::string& texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << "no \"" << de << "\" to replace";
  // EXPECT_NE lets the test run on, so the absent case must end here: npos + de.size() would wrap
  // to de.size() - 1 and append a stray tail of the text.
  if (p == std::string::npos) return texto;
  return texto.substr(0, p) + para + texto.substr(p + de.size());
}

}  // namespace docs
