/*
 * Loads a library, looks one symbol up, hands its address to the caller's function and unloads the
 * library. Carregada owns the open handle, so its destructor closes it on a return or a throw.
 */
#include "Utils/BibliotecaDinamica.h"

#include <dlfcn.h>

#include <cstdio>

#include "Protocol/ProtocolGeneric.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

namespace BibliotecaDinamica {

namespace {
std::string mensagemDoCarregador() {
  const char* e = dlerror();
  return e ? e : "";
}

class Carregada {
 public:
  explicit Carregada(void* h) : h_(h) {}
  ~Carregada() { dlclose(h_); }
  // A copy would close the same handle twice.
  Carregada(const Carregada&) = delete;
  Carregada& operator=(const Carregada&) = delete;
  void* handle() const { return h_; }

 private:
  void* h_;
};
}  // namespace

int chamar(const char* arquivo, const char* simbolo, const Mensagens& m, const std::function<int(void*)>& chamada) {
  dlerror();
  void* h = dlopen(Seams::libraryPath(arquivo).c_str(), RTLD_LAZY);
  if (!h) {
    logTexto(LogLevel::ERROR, m.fonte, m.funcao, m.linhaBiblioteca,
             Utils::utf8toascii(m.semBiblioteca) + mensagemDoCarregador());
    return -27;
  }
  Carregada lib(h);
  // Clears any earlier error: failure is judged by dlerror after dlsym, so a stale message would
  // count as one.
  dlerror();
  void* f = dlsym(lib.handle(), simbolo);
  const char* erro = dlerror();
  if (erro) {
    const std::string texto = erro;
    std::fprintf(stderr, "%s\n", texto.c_str());
    logTexto(LogLevel::ERROR, m.fonte, m.funcao, m.linhaFuncao, Utils::utf8toascii(m.semFuncao) + texto);
    return -27;
  }
  // The address holds only until lib is destroyed, so chamada must not keep it.
  return chamada(f);
}

}  // namespace BibliotecaDinamica
