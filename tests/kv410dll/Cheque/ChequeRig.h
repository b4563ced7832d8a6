#pragma once
// The slip-station rig: the fake printer on TCP identifying as the HRD model,
// its document sensor (DLE EOT 5) scripted, the pauses recorded, and the slip
// decoded back from the ESC * lines that reached it into the 512 x 224
// bitmap, read cell by cell against the glyph table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Cheque/Fonte.h"
#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "kv410dll/Interface/ConnectedPrinter.h"
#include "support/Bytes.h"
#include "support/FakePrinter.h"

namespace kvtest {

// The sensor's answers: bit 5 set is "no document".
const int kSemDocumento = 0x20, kComDocumento = 0x00;
// One paper query is three DLE EOT 5 passes; the last answer counts.
const int kPassesPorConsulta = 3;

inline Bytes repeat(const Bytes& b, size_t n) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Bytes before the first ESC * line and after the last one.
inline Bytes prologoDoCheque() {
  return hex("1B 63 30 04 1B 63 31 04 1B 63 37 01 1B 66 01 00 1B 55 01 1D 15 18");
}
inline Bytes epilogoDoCheque() { return hex("0C 1B 53 1B 40"); }

class SlipRig : public ::testing::Test {
 protected:
  void SetUp() override {
    pausas.install();
    // The library reads a status answer until its 10-byte buffer is full or
    // 200 ms have passed. The fake fills the buffer after the sensor's byte,
    // so each of the many paper queries ends as soon as its answer is in.
    printer.setReply(hex("10 04 05"), Bytes(9, 0x00));
    writeEthernetIni(printer.address());
    const ModelCase hrd = modelCases()[3];
    answerAs(printer, hrd);
    ASSERT_EQ(1, PrinterController::getInstance()->connect());
    PrinterController::getInstance()->disconnect();
    // The set-up bytes may still be on their way: wait for all of them.
    ASSERT_TRUE(printer.waitForBytes(hrd.queries.size() + hrd.setup.size(), 5000));
    ASSERT_TRUE(printer.waitDelivered());
    printer.clear();
    pausas.ms.clear();
  }
  void TearDown() override { Seams::reset(); }

  // The document arrives after n paper queries (-1: never).
  void documentoApos(int n) {
    std::vector<int> seq;
    if (n < 0) {
      seq.push_back(kSemDocumento);
    } else {
      seq.assign(static_cast<size_t>(n * kPassesPorConsulta), kSemDocumento);
      seq.push_back(kComDocumento);
    }
    printer.setStatusSequence(5, seq);
  }

  // What arrived once the printer has seen at least n bytes and everything
  // written so far (the fake's reader may lag behind the library's writes).
  Bytes recebido(size_t n = 0) {
    printer.waitForBytes(n, 5000);
    EXPECT_TRUE(printer.waitDelivered());
    return printer.received();
  }
  // What arrived up to the bytes that end it (at most 5 s).
  Bytes recebidoAteOEpilogo() { return recebidoAte(epilogoDoCheque()); }
  Bytes recebidoAte(const Bytes& fim) {
    for (int i = 0; i < 50; ++i) {
      const Bytes b = printer.received();
      if (b.size() >= fim.size() && std::equal(fim.begin(), fim.end(), b.end() - static_cast<long>(fim.size())))
        return recebido();
      printer.waitForBytes(b.size() + 1, 100);
    }
    return recebido();
  }

  FakePrinter printer;
  PauseRecorder pausas;
};

// The paper queries at the start of b: how many DLE EOT 5 there are, and
// where the rest begins.
inline size_t consultasDePapel(const Bytes& b, size_t* fim) {
  const Bytes q = hex("10 04 05");
  size_t i = 0, n = 0;
  while (i + 3 <= b.size() && std::equal(q.begin(), q.end(), b.begin() + static_cast<long>(i))) {
    i += 3;
    ++n;
  }
  *fim = i;
  return n;
}

// The slip as it reached the printer.
struct Slip {
  bool valido = false;
  std::string erro;
  std::vector<std::vector<bool>> ponto = std::vector<std::vector<bool>>(512, std::vector<bool>(224, false));
  int linhas = 0;   // ESC * lines
  int avancos = 0;  // ESC J 17
  std::vector<Bytes> cabecalhos;  // each ESC * 0 nL nH
  bool at(int x, int y) const { return x >= 0 && x < 512 && y >= 0 && y < 224 && ponto[x][y]; }
};

// Decodes b from the slip prologue on: every ESC * line holds eight columns
// (bit k is column base + k, byte j row j), the first group columns 504..511,
// each feed of 17 moving one group of eight toward column 0.
inline Slip decodificarSlip(const Bytes& b, size_t inicio) {
  Slip s;
  const Bytes pro = prologoDoCheque(), epi = epilogoDoCheque();
  if (b.size() < inicio + pro.size() || !std::equal(pro.begin(), pro.end(), b.begin() + static_cast<long>(inicio))) {
    s.erro = "no slip prologue at offset " + std::to_string(inicio);
    return s;
  }
  size_t i = inicio + pro.size();
  while (i < b.size()) {
    if (b.size() - i == epi.size() && std::equal(epi.begin(), epi.end(), b.begin() + static_cast<long>(i))) {
      s.valido = true;
      return s;
    }
    if (i + 3 <= b.size() && b[i] == 0x1B && b[i + 1] == 0x4A && b[i + 2] == 0x11) {
      ++s.avancos;
      i += 3;
      continue;
    }
    if (i + 5 <= b.size() && b[i] == 0x1B && b[i + 1] == 0x2A && b[i + 2] == 0x00) {
      const size_t n = b[i + 3] | (b[i + 4] << 8);
      if (n > 224 || i + 5 + n > b.size()) {
        s.erro = "bad ESC * length at offset " + std::to_string(i);
        return s;
      }
      s.cabecalhos.emplace_back(b.begin() + static_cast<long>(i), b.begin() + static_cast<long>(i) + 5);
      const int base = 504 - 8 * s.avancos;
      for (size_t j = 0; j < n; ++j)
        for (int k = 0; k < 8; ++k)
          if (b[i + 5 + j] & (1 << k)) {
            if (base + k < 0) {
              s.erro = "ink left of column 0";
              return s;
            }
            s.ponto[static_cast<size_t>(base + k)][j] = true;
          }
      ++s.linhas;
      i += 5 + n;
      continue;
    }
    s.erro = "unexpected byte at offset " + std::to_string(i);
    return s;
  }
  s.erro = "no slip epilogue";
  return s;
}

// The five column bytes of the cell whose glyph rows are y + 1 .. y + 7.
inline std::vector<uint8_t> celula(const Slip& s, int x, int y) {
  std::vector<uint8_t> c(5, 0);
  for (int i = 0; i < 5; ++i)
    for (int r = 0; r < 7; ++r)
      if (s.at(x + i, y + 1 + r)) c[static_cast<size_t>(i)] |= static_cast<uint8_t>(0x40 >> r);
  return c;
}

// Reads n cells from (x, y) 6 dots apart: each the lowest code whose glyph
// matches exactly, '?' for none; a cell whose blank column has ink reads '|'.
inline std::string lerCelulas(const Slip& s, int x, int y, size_t n) {
  std::string texto;
  for (size_t k = 0; k < n; ++k) {
    const int cx = x + 6 * static_cast<int>(k);
    const std::vector<uint8_t> c = celula(s, cx, y);
    char lido = '?';
    for (int g = 0; g < GLIFOS_FONTE - 1; ++g)
      if (std::equal(c.begin(), c.end(), Fonte + 5 * g)) {
        lido = static_cast<char>(32 + g);
        break;
      }
    for (int r = 0; r < 7; ++r)
      if (s.at(cx + 5, y + 1 + r)) lido = '|';
    texto += lido;
  }
  return texto;
}

// Clears the dots of n cells read at (x, y), so what remains is ink that no
// field accounts for.
inline void apagarCelulas(Slip& s, int x, int y, size_t n) {
  for (int cx = x; cx < x + 6 * static_cast<int>(n); ++cx)
    for (int r = y; r < y + 8; ++r)
      if (cx >= 0 && cx < 512 && r >= 0 && r < 224) s.ponto[static_cast<size_t>(cx)][static_cast<size_t>(r)] = false;
}

inline size_t tinta(const Slip& s) {
  size_t n = 0;
  for (const auto& col : s.ponto)
    for (bool p : col) n += p;
  return n;
}

// The slip as a plain PBM image, to be looked at.
inline void gravarPbm(const Slip& s, const std::string& caminho) {
  std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
  f << "P1\n512 224\n";
  for (int y = 0; y < 224; ++y) {
    for (int x = 0; x < 512; ++x) f << (s.at(x, y) ? '1' : '0');
    f << '\n';
  }
}

}  // namespace kvtest
