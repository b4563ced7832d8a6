#pragma once
// What a fiscal receipt must carry, worked out apart from the library: the
// NFC-e consultation URL from pugixml's reading of the document and
// sha1sum's hash, the CF-e QR from its fields; where the QR lies; and the
// search for a secret in everything a print leaves behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Bandas.h"
#include "misc/Misc.h"
#include "support/Bytes.h"

namespace {

using kvtest::Saida;

const char* const kCSC = "A1B2C3D4E5F6G7H8I9J0K1L2M3N4O5P6Q7R8";

inline std::string hex(const std::string& s) {
  static const char d[] = "0123456789abcdef";
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// Two decimals, as the URL writes amounts.
inline std::string duasCasas(std::string v) {
  const size_t p = v.find('.');
  if (p == std::string::npos) return v + ".00";
  v.resize(std::min(v.size(), p + 3));
  while (v.size() < p + 3) v += '0';
  return v;
}

// SHA-1 by sha1sum, run with a time limit.
inline std::string sha1sum(const std::string& texto) {
  {
    std::ofstream f("hash-entrada", std::ios::binary);
    f << texto;
  }
  FILE* p = ::popen("timeout 10 sha1sum hash-entrada", "r");
  if (!p) return "";
  char buf[128] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
  ::pclose(p);
  // It holds the CSC: gone before anything searches the folder for it.
  std::remove("hash-entrada");
  return std::string(buf, std::min<size_t>(n, 40));
}

// The parameter text of the consultation URL from the document as pugixml
// reads it; the caller appends the hash.
inline std::string parametrosURL(const std::string& caminho, const std::string& cIdToken) {
  pugi::xml_document x;
  EXPECT_TRUE(x.load_file(caminho.c_str())) << caminho;
  pugi::xml_node nfe = x.child("nfeProc").child("NFe");
  if (!nfe) nfe = x.child("NFe");
  const pugi::xml_node inf = nfe.child("infNFe");
  const std::string id = inf.attribute("Id").value();
  const std::string cnpj = inf.child("dest").child_value("CNPJ");
  const std::string cDest = cnpj.empty() ? inf.child("dest").child_value("CPF") : cnpj;
  std::string digVal = x.child("nfeProc").child("protNFe").child("infProt").child_value("digVal");
  if (digVal.empty()) digVal = nfe.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue");
  return "chNFe=" + id.substr(3) + "&nVersao=100&tpAmb=" + inf.child("ide").child_value("tpAmb") + "&cDest=" + cDest +
         "&dhEmi=" + hex(inf.child("ide").child_value("dhEmi")) + "&vNF=" +
         duasCasas(inf.child("total").child("ICMSTot").child_value("vNF")) + "&vICMS=" +
         duasCasas(inf.child("total").child("ICMSTot").child_value("vICMS")) + "&digVal=" + hex(digVal) +
         "&cIdToken=" + cIdToken;
}

const char* const kBase = "WS_CONSULTA_QRCODE=https://nfce.sefaz.example/qrcode\n";

// Where the QR's ink is: the widest square block (x0, x1).
inline std::pair<unsigned, unsigned> colunasDoQR(const Saida& s) {
  // Columns of the rows the QR decodes in: the row of the most ink.
  unsigned melhor = 0;
  std::pair<unsigned, unsigned> r{0, 0};
  for (unsigned y = 0; y < s.linhas(); ++y) {
    unsigned x0 = ~0u, x1 = 0, n = 0;
    for (unsigned x = 0; x < s.largura; ++x)
      if (s.ponto(x, y)) {
        x0 = std::min(x0, x);
        x1 = x + 1;
        ++n;
      }
    if (n > melhor) {
      melhor = n;
      r = {x0, x1};
    }
  }
  return r;
}

inline std::string ler(const std::string& caminho) {
  std::string t;
  EXPECT_TRUE(Misc::lerArquivoRegular(caminho, t)) << caminho;
  return t;
}

// The QR content of a CF-e from its fields, read by pugixml.
struct CamposCFe {
  std::string chave, dEmi, hEmi, vCFe, documento, assinatura;
  std::string qr() const { return chave.substr(3) + "|" + dEmi + hEmi + "|" + vCFe + "|" + documento + "|" + assinatura; }
};

inline CamposCFe camposCFe(const pugi::xml_node& inf) {
  CamposCFe c;
  c.chave = inf.attribute("Id").value();
  c.dEmi = inf.child("ide").child_value("dEmi");
  c.hEmi = inf.child("ide").child_value("hEmi");
  c.vCFe = inf.child("total").child_value("vCFe");
  const std::string cnpj = inf.child("dest").child_value("CNPJ");
  c.documento = cnpj.empty() ? inf.child("dest").child_value("CPF") : cnpj;
  c.assinatura = inf.child("ide").child_value("assinaturaQRCODE");
  return c;
}

// The cancelled sale's fields in a cancellation (its chCanc, the sale's
// date), the rest as the cancellation has them.
inline CamposCFe camposCancelado(const pugi::xml_node& inf) {
  CamposCFe c = camposCFe(inf);
  c.chave = inf.attribute("chCanc").value();
  c.dEmi = inf.child_value("dEmi");
  c.hEmi = inf.child_value("hEmi");
  return c;
}

// Every place `marca` shows up: the captured standard output and error, the
// printer's bytes, the decoded symbols and each regular file of the working
// folder (CONVERSOR.ini among them). Empty when it is nowhere.
inline std::vector<std::string> ondeAparece(const std::string& marca, const std::string& saidas,
                                            const kvtest::Bytes& impressora, const std::vector<std::string>& simbolos) {
  std::vector<std::string> r;
  if (saidas.find(marca) != std::string::npos) r.push_back("standard output or error");
  if (std::string(impressora.begin(), impressora.end()).find(marca) != std::string::npos) r.push_back("printer");
  for (const std::string& s : simbolos)
    if (s.find(marca) != std::string::npos) r.push_back("symbol " + s);
  if (DIR* d = ::opendir(".")) {
    while (dirent* e = ::readdir(d)) {
      struct stat st;
      std::string t;
      if (::stat(e->d_name, &st) == 0 && S_ISREG(st.st_mode) && Misc::lerArquivoRegular(e->d_name, t) &&
          t.find(marca) != std::string::npos)
        r.push_back(std::string("file ") + e->d_name);
    }
    ::closedir(d);
  }
  return r;
}

}  // namespace
