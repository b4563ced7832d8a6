// The main job: loads both libraries as a cash-register application would,
// in the current (scratch) working directory, and shows what they do. The
// printer is the project's own fake printer on 127.0.0.1; what it receives is
// decoded into readable lines. The same bytes then go through the second
// library's raster engine, and the bands it streams are saved as an image.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineReceipt.h"
#include "EscPosText.h"
#include "PngWriter.h"
#include "RasterBands.h"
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
    "\n"
    "<ean13>789100000001</ean13>\n"
    "<gui></gui>";

std::string inWorkingDirectory(const std::string& name) {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return name;
  return std::string(buf) + "/" + name;
}

// The receipt's bytes through the engine, its bands read back and saved as
// "receipt.png"; the engine saves the same job itself as "receipt.bmp".
// False when either image could not be made.
bool renderReceipt(const std::vector<uint8_t>& escpos) {
  std::cout << "\n--- the same bytes through the second library's raster engine ---\n"
               "(a developer's demo: the library's printing entries are not built yet, so this\n"
               " program links the engine in itself; it prints to a fake printer on a pseudo-terminal)\n";
  if (escpos.empty()) {
    std::cout << "nothing to render: the first library sent no bytes\n";
    return false;
  }
  // The engine draws the job; the first library's questions to its printer
  // (identification, status) are not part of it.
  const std::vector<uint8_t> job = withoutQueries(escpos);
  std::cout << "the receipt's " << job.size() << " bytes, without the first library's queries to its printer\n";
  const std::string bmpPath = inWorkingDirectory("receipt.bmp");
  const EngineRun run = renderThroughEngine(job, bmpPath);
  if (!run.drained) std::cout << "(the engine's ring did not drain in time)\n";
  BandImage image;
  std::string error;
  const bool whole = decodeBands(run.received, image, error);
  std::cout << "the printer received " << run.received.size() << " bytes: " << image.bands.size()
            << " GS v 0 band(s) of " << image.width << " dots, " << image.height << " rows in all";
  if (!image.bands.empty()) {
    std::cout << " (";
    for (size_t i = 0; i < image.bands.size(); ++i) std::cout << (i ? " + " : "") << image.bands[i];
    std::cout << ")";
  }
  std::cout << "\n";
  if (!image.otherBytes.empty()) {
    std::cout << "and beside the bands:\n";
    for (const auto& line : escPosToLines(image.otherBytes)) std::cout << "  " << line << "\n";
  }
  if (!whole) std::cout << "the bands could not be read whole: " << error << "\n";
  if (image.height == 0) {
    std::cout << "no image: the engine streamed no raster\n";
    return false;
  }
  const std::string path = inWorkingDirectory("receipt.png");
  if (!writePng(path, image.rows.data(), image.width, image.height, error)) {
    std::cout << "receipt.png not saved: " << error << "\n";
    return false;
  }
  std::cout << "receipt image (" << image.width << " x " << image.height << " dots): " << path << "\n";
  if (run.saved)
    std::cout << "the same job saved by the engine as a monochrome BMP: " << bmpPath << "\n";
  else
    std::cout << "receipt.bmp not saved: the engine could not open it\n";
  return whole && run.saved;
}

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

  // The file is made from the template by the first call that reads the
  // configuration; the QR size setter is the one entry that does so without
  // opening a printer, and it saves its own key as it goes.
  if (auto setSize = entry<void (*)(int)>(first, "KV410_setSize_Qrcode")) setSize(4);
  showIni("as the first library created it (TAMANHO_QRCODE saved as 4 by KV410_setSize_Qrcode)");

  pointAt(printer.address());
  std::vector<uint8_t> sent;
  if (auto print = entry<int (*)(char*)>(first, "KV410_iImprimirTexto")) {
    std::string text = kReceipt;
    std::cout << "\nKV410_iImprimirTexto(sample receipt) = " << print(text.data()) << "\n";
    printer.waitQuiet(200, 3000);
    std::cout << "--- what the printer received (" << printer.received().size() << " bytes) ---\n";
    sent = printer.received();
    for (const auto& line : escPosToLines(sent)) std::cout << line << "\n";
  }

  void* second = dlopen((libdir + "/libTKDRX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!second) {
    std::cerr << "cannot load the second library: " << dlerror() << "\n";
    return 1;
  }
  std::cout << "\nloaded libTKDRX.so\n";
  showIni("after the second library loaded");
  const bool rendered = renderReceipt(sent);

  // A SAT CF-e sale from the project's own fixtures, printed from its file.
  bool satPrinted = true;
  using PrintXml = int (*)(char*, const char*, char*, int, char*, char*, int, bool);
  if (auto printXml = entry<PrintXml>(first, "KV410_iImprimirXML")) {
    printer.clear();
    std::string path = KV_DEMO_SAT_SALE;
    const int r = printXml(path.data(), nullptr, nullptr, 0, nullptr, nullptr, 0, false);
    std::cout << "\nKV410_iImprimirXML(" << path << ") = " << r << "\n";
    printer.waitQuiet(200, 5000);
    const std::vector<uint8_t> job = withoutQueries(printer.received());
    std::cout << "--- the SAT sale receipt as the printer received it (" << job.size() << " bytes) ---\n";
    for (const auto& line : escPosToLines(job)) std::cout << line << "\n";
    std::cout << "--- end of the SAT sale receipt ---\n";
    satPrinted = r == 1;
  }
  // Both libraries stay loaded until the process ends, as in an application:
  // their process-wide objects live as long as the process.
  return rendered && satPrinted ? 0 : 1;
}
