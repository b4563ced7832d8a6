// The entries that print a text file or a fiscal XML document. Each holds the
// call lock for its whole run and disconnects on every path that connected.
#include <string>

#include "Arquivo/ImprimirArquivo.h"
#include "Communication/Abstract_Printer.h"
#include "KV410DLL.h"
#include "RQ/InterfaceLock.h"
#include "RQ/InterfaceQueries.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Xml/Redirect_Xml.h"

namespace {

PrinterController* pc() { return PrinterController::getInstance(); }

// Disconnects when it goes out of scope, so a throw can't leave the line open.
class Conexao {
 public:
  Conexao() : aberta_(pc()->connect() == 1) {}
  ~Conexao() {
    if (aberta_) {
      try {
        pc()->disconnect();
      } catch (...) {
      }
    }
  }
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;
  bool aberta() const { return aberta_; }

 private:
  bool aberta_;
};

// Files and XML are printed in the model's code page, which is also stored.
void codePageDoModelo() {
  Type_Printer* m = Type_Printer::GetInstance();
  if (m) m->regCodePageAutomatico("1");
}

// The frame of the three entries: the lock, "0" in the status file, the
// optional step before connecting (its result other than 1 is the entry's),
// the connection, the job; 0 without a printer or when anything throws.
template <class Antes, class Trabalho>
int documento(Antes antes, Trabalho trabalho) {
  try {
    CallLock lock;
    Criar_ArqStatus("0");
    const int r = antes();
    if (r != 1) return r;
    Conexao conexao;
    if (!conexao.aberta()) return 0;
    return trabalho();
  } catch (...) {
    return 0;
  }
}

int nada() { return 1; }

int imprimirXml(char* a1, const char* a2, char* a3, int a4, int isBuffer, char* a5, char* a6, int a7, bool a8) {
  codePageDoModelo();
  RedirectXml redirect;
  return redirect.starPrinterXml(a1, a2, a3, a4, isBuffer, a5, a6, a7, a8, nullptr, nullptr);
}

}  // namespace

extern "C" {

int KV410_iImprimirArquivo(char* path) {
  return documento(nada, [&] {
    codePageDoModelo();
    int r;
    {
      ImprimirArquivo arquivo;
      r = arquivo.PrintFile(path);
    }
    pc()->sendImage("\x1B\x40", 2);
    return r;
  });
}

int KV410_iImprimirXML(char* a1, const char* a2, char* a3, int a4, char* a5, char* a6, int a7, bool a8) {
  return documento(nada, [&] { return imprimirXml(a1, a2, a3, a4, 0, a5, a6, a7, a8); });
}

int KV410_iImprimirXMLString(char* a1, const char* a2, char* a3, int a4, char* a5, char* a6, int a7, bool a8) {
  // The stored setting applied again, whatever it is: read from the file, and
  // copied, since the setting is reloaded while it is applied.
  auto codePageGuardado = [] {
    MasterController* mc = MasterController::getInstance();
    mc->lerArquivoINI();
    const char flag[2] = {mc->cfg.CODEPAGE_AUTOMATICO, '\0'};
    return Interface::regCodePageAutomatico(flag);
  };
  return documento(codePageGuardado, [&] {
    RedirectXml redirect;
    return redirect.starPrinterXml(a1, a2, a3, a4, 1, a5, a6, a7, a8, nullptr, nullptr);
  });
}

}  // extern "C"
