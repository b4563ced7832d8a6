#pragma once
// The second library loaded as an application loads it, in the case's own
// folder, with a fake printer on a pseudo-terminal named by PORTA (a path:
// the library opens that device only, never searches real ones).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/Bytes.h"
#include "support/FakePrinter.h"
#include "support/TestDir.h"

namespace compat {

struct Biblioteca {
  void* h = nullptr;
  explicit Biblioteca(const std::string& nome = "libTKDRX.so") {
    const char* dir = std::getenv("KV_TEST_LIBDIR");
    // Kept mapped once loaded, as an application keeps it: the leak checker
    // at exit would read the thread-local data of an unmapped library. So a
    // case loads it once (each case runs in a process of its own).
    h = dlopen((std::string(dir ? dir : ".") + "/" + nome).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h) ADD_FAILURE() << dlerror();
  }
  ~Biblioteca() {
    if (h) dlclose(h);
  }
  Biblioteca(const Biblioteca&) = delete;
  Biblioteca& operator=(const Biblioteca&) = delete;

  template <class F>
  F fn(const char* nome) {
    void* p = h ? dlsym(h, nome) : nullptr;
    if (!p) ADD_FAILURE() << "no symbol " << nome;
    return reinterpret_cast<F>(p);
  }
  // Calls an entry of no arguments answering an int.
  int operator()(const char* nome) { return fn<int (*)()>(nome)(); }
};

// The printer's situation when the entries run.
enum class Situacao { Impressora, Nenhuma, Silenciosa, Trabalho };

inline void identidade(kvtest::FakePrinter& f, const std::string& modelo = "KV-410") {
  f.setIdentity('1', std::string("\x20") + "KV");
  f.setIdentity('A', "_1.0");
  f.setIdentity('B', "_Tarvik");
  f.setIdentity('C', "_" + modelo);
  for (uint8_t n = 1; n <= 4; ++n) f.setStatus(n, 0x12);
}

// The printer's bytes without the queries (DLE EOT n, GS I n) the entries
// may make.
inline kvtest::Bytes semConsultas(const kvtest::Bytes& b) {
  kvtest::Bytes r;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i + 2 < b.size() && ((b[i] == 0x10 && b[i + 1] == 0x04) || (b[i] == 0x1D && b[i + 1] == 0x49))) {
      i += 2;
      continue;
    }
    r.push_back(b[i]);
  }
  return r;
}

struct Rig {
  kvtest::FakePrinter fake{kvtest::FakePrinter::Transport::Pty};
  std::unique_ptr<Biblioteca> lib;

  // `preparar` sets the fake's replies before the library opens it; `extra`
  // adds KV410 keys. The driver is made and the connection's bytes cleared.
  explicit Rig(Situacao s = Situacao::Impressora, const std::string& extra = "",
               const std::function<void(kvtest::FakePrinter&)>& preparar = nullptr, const std::string& nome = "libTKDRX.so") {
    identidade(fake);
    if (preparar) preparar(fake);
    if (s == Situacao::Silenciosa) fake.setSilent(true);
    const bool semPorta = s == Situacao::Nenhuma || s == Situacao::Trabalho;
    const std::string porta = semPorta ? kvtest::testDir() + "/sem-impressora" : fake.ptyPath();
    kvtest::writeFile("CONVERSOR.ini", "[KV410]\nPORTA=" + porta + "\nENTERAUTOMATICO=0\n" + extra);
    lib.reset(new Biblioteca(nome));
    if (lib->h) (*lib)("KV410_eBuscarPortaVelocidade");
    esperarImpressao();
    fake.clear();
    if (s == Situacao::Trabalho && lib->h) lib->fn<void (*)()>("DRX_IniciarTrabalhoImpressao")();
  }
  Biblioteca& l() { return *lib; }
  // Until the library's worker has sent what the entries gave it and every
  // byte of that is in the fake's record.
  void esperarImpressao() {
    if (lib->h) lib->fn<void (*)()>("DRX_EsperarPeloTerminoImpressao")();
    EXPECT_TRUE(fake.waitDelivered());
  }
  // What the printer got since the last call; with esperar, at least one
  // byte must have come.
  kvtest::Bytes colher(bool esperar) {
    esperarImpressao();
    kvtest::Bytes b = fake.received();
    if (esperar) {
      EXPECT_FALSE(b.empty());
    }
    fake.clear();
    return b;
  }
};

}  // namespace compat
