// The main job: loads both libraries as a cash-register application would,
// in the current (scratch) working directory, and shows what they do. The
// printer is the project's own fake printer on 127.0.0.1; what it receives is
// decoded into readable lines.
#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "EscPosText.h"
#include "support/FakePrinter.h"

namespace {

std::string readText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void showIni(const char* when) {
  std::string t = readText("CONVERSOR.ini");
  std::string shown;
  for (char c : t)
    if (c != '\r') shown += c;
  std::cout << "\n--- CONVERSOR.ini " << when << " (" << t.size() << " bytes) ---\n" << shown << "\n";
}

// The operator's edit: point the first library at the printer over TCP.
void pointAt(const std::string& address) {
  std::string t = readText("CONVERSOR.ini");
  auto replaceValue = [&t](const std::string& key, const std::string& value) {
    size_t k = t.find(key);
    if (k == std::string::npos) return;
    size_t eq = t.find('=', k);
    size_t end = t.find_first_of("\r\n", eq);
    t.replace(eq + 1, end - eq - 1, " " + value);
  };
  replaceValue("METODO_DE_COMUNICACAO", "ETHERNET");
  replaceValue("IP_E_PORTA", address);
  std::ofstream(("CONVERSOR.ini"), std::ios::binary | std::ios::trunc) << t;
}

template <typename F>
F entry(void* lib, const char* name) {
  void* p = dlsym(lib, name);
  if (!p) std::cout << "(" << name << " is not built yet)\n";
  return reinterpret_cast<F>(p);
}

const char* kReceipt =
    "<ce><b>PADARIA MODELO LTDA</b></ce>\n"
    "<ce>Rua das Flores, 100 - Centro</ce>\n"
    "<l></l>\n"
    "Pão francês 10 x 0,80      8,00\n"
    "Café com leite 2 x 4,50    9,00\n"
    "<l></l>\n"
    "<b>TOTAL R$                17,00</b>\n"
    "<ad>Obrigado pela preferência!</ad>\n"
    "<gui></gui>";

}  // namespace

int main(int argc, char** argv) {
  const std::string libdir = argc > 1 ? argv[1] : ".";
  kvtest::FakePrinter printer;
  printer.setIdentity(0x43, "KV-410");
  printer.setIdentity(1, "KV-410");
  for (uint8_t n = 1; n <= 4; ++n) printer.setStatus(n, 0x12);
  std::cout << "fake printer listening on " << printer.address() << "\n";

  void* first = dlopen((libdir + "/libKV410DLL.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!first) {
    std::cerr << "cannot load the first library: " << dlerror() << "\n";
    return 1;
  }
  std::cout << "loaded libKV410DLL.so\n";

  // Any call that builds the configuration creates the file from its template.
  if (auto setSize = entry<void (*)(int)>(first, "KV410_setSize_Qrcode")) setSize(4);
  showIni("as the first library created it");

  pointAt(printer.address());
  if (auto print = entry<int (*)(char*)>(first, "KV410_iImprimirTexto")) {
    std::string text = kReceipt;
    std::cout << "\nKV410_iImprimirTexto(sample receipt) = " << print(text.data()) << "\n";
    printer.waitQuiet(200, 3000);
    std::cout << "--- what the printer received (" << printer.received().size() << " bytes) ---\n";
    for (const auto& line : escPosToLines(printer.received())) std::cout << line << "\n";
  }

  void* second = dlopen((libdir + "/libTKDRX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!second) {
    std::cerr << "cannot load the second library: " << dlerror() << "\n";
    return 1;
  }
  std::cout << "\nloaded libTKDRX.so\n";
  showIni("after the second library loaded");
  dlclose(second);
  dlclose(first);
  return 0;
}
