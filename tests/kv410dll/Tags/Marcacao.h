#pragma once
// "Markup in, bytes out" without a printer: the interpreter's scan alone,
// with a chosen printer model and configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Communication/Abstract_Printer.h"
#include "Protocol/ImprimeTexto.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "support/Bytes.h"
#include "kv410dll/Comum/ModeloAtual.h"

namespace kvtest {

// Bytes written as hex pairs and 'literal text' ("1B 45 01 'x' 1B 45 00");
// "N*2D" repeats a byte N times.
inline Bytes esperado(const std::string& s) {
  Bytes out;
  size_t i = 0;
  auto hexval = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ') {
      ++i;
    } else if (c == '\'') {
      size_t j = s.find('\'', i + 1);
      out.insert(out.end(), s.begin() + static_cast<long>(i) + 1, s.begin() + static_cast<long>(j));
      i = j + 1;
    } else {
      size_t star = s.find('*', i);
      size_t sp = s.find(' ', i);
      int vezes = 1;
      if (star != std::string::npos && (sp == std::string::npos || star < sp)) {
        vezes = std::stoi(s.substr(i, star - i));
        i = star + 1;
      }
      uint8_t b = static_cast<uint8_t>(hexval(s[i]) * 16 + hexval(s[i + 1]));
      out.insert(out.end(), static_cast<size_t>(vezes), b);
      i += 2;
    }
  }
  return out;
}

struct Conversao {
  int rc;
  Bytes bytes;
};

inline Conversao converter(ImprimeTexto& it, const std::string& markup) {
  std::vector<char> texto(markup.begin(), markup.end());
  texto.push_back('\0');
  std::string out;
  int rc = it.converterTexto(texto.data(), static_cast<int>(markup.size()), &out);
  return {rc, Bytes(out.begin(), out.end())};
}

// Building an interpreter reloads "CONVERSOR.ini" (the QR tag does), so
// settings a case wants go into the record after it.
inline Conversao converter(const std::string& markup) {
  ImprimeTexto it;
  return converter(it, markup);
}

inline CFG& cfg() { return MasterController::getInstance()->cfg; }


// One row of a conversion table: the markup on a model with the line-feed
// switch as configured, and either the bytes or the refusal it gives.
struct Caso {
  int n;                 // row number, shown in failures
  int tipo;              // model type
  char alinhamento;      // ENTER_ALINHAMENTO; also the switch's state before the scan
  const char* markup;
  const char* bytes;     // for esperado(); ignored when rc is not 1
  int rc;
  const char* fonte;     // where the expected value comes from
};

// The markup with its bytes below 0x20 and above 0x7E escaped.
inline std::string legivel(const std::string& s) {
  std::string o;
  char b[8];
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E) {
      snprintf(b, sizeof b, "\\x%02X", c);
      o += b;
    } else {
      o += static_cast<char>(c);
    }
  }
  return o;
}

inline std::ostream& operator<<(std::ostream& os, const Caso& c) {
  return os << "#" << c.n << " [" << legivel(c.markup) << "] (" << c.fonte << ")";
}
inline void PrintTo(const Caso& c, std::ostream* os) { *os << "#" << c.n; }

inline void verificar(const Caso& c) {
  usarModelo(c.tipo);
  ImprimeTexto it;
  cfg().ENTER_ALINHAMENTO = c.alinhamento;
  cfg().ENTERAUTOMATICO = '0';
  cfg().CODEPAGE_AUTOMATICO = '0';
  ProtocolTagGeneric::skipline = chaveLigada(c.alinhamento);
  Conversao r = converter(it, c.markup);
  ASSERT_EQ(c.rc, r.rc) << c;
  if (c.rc == 1) {
    EXPECT_BYTES(esperado(c.bytes), r.bytes) << c;
  }
}

// The local time the date and time tags are tested at: 2026-03-05 09:07:03.
inline time_t instanteDeTeste() {
  struct tm t = {};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  t.tm_isdst = -1;
  return mktime(&t);
}

}  // namespace kvtest
