// The main job: loads both libraries as a cash-register application would,
// in the current (scratch) working directory, and shows what they do. The
// printer is the project's own fake printer on 127.0.0.1; what it receives is
// decoded into readable lines. The second library then prints the same
// receipt through its KV410_iImprimirTexto to a fake printer on a
// pseudo-terminal; the bands it streams are saved as an image, and the same
// text collected as a job is saved by the library as a BMP.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

// The first library's receipt text as Latin-1: the second library sends
// text unconverted, as its callers pass it.
std::string latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The sample receipt printed by the loaded second library through its
// KV410_iImprimirTexto, the bands its printer got read back and saved as
// "receipt.png"; the same text collected as a job and saved through the job
// entries as "receipt.bmp". False when either image could not be made.
bool renderReceipt(void* lib, kvtest::FakePrinter& printer) {
  std::cout << "\n--- the sample receipt through the second library's KV410_iImprimirTexto ---\n"
               "(its printer is a fake one on a pseudo-terminal, named by PORTA)\n";
  auto find = entry<int (*)()>(lib, "KV410_eBuscarPortaVelocidade");
  auto print = entry<int (*)(char*)>(lib, "KV410_iImprimirTexto");
  auto wait = entry<void (*)()>(lib, "DRX_EsperarPeloTerminoImpressao");
  auto start = entry<void (*)()>(lib, "DRX_IniciarTrabalhoImpressao");
  auto save = entry<int (*)(const char*)>(lib, "DRX_SalvarTrabalhoImpressaoComoImagem");
  auto cancel = entry<void (*)()>(lib, "DRX_CancelarTrabalhoImpressao");
  if (!find || !print || !wait || !start || !save || !cancel) return false;
  std::cout << "KV410_eBuscarPortaVelocidade() = " << find() << "\n";
  printer.waitQuiet(40, 3000);
  printer.clear();
  std::string text = latin1(kReceipt);
  std::cout << "KV410_iImprimirTexto(sample receipt, Latin-1) = " << print(&text[0]) << "\n";
  wait();
  // The last band may still be on the line: wait until the bands read whole
  // (5 s at most).
  std::vector<uint8_t> received;
  BandImage image;
  std::string error;
  bool whole = false;
  for (int i = 0; i < 50 && !whole; ++i) {
    printer.waitQuiet(50, 1000);
    received = printer.received();
    image = BandImage();
    error.clear();
    whole = decodeBands(received, image, error) && image.height > 0;
  }
  std::cout << "the printer received " << received.size() << " bytes: " << image.bands.size()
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
    std::cout << "no image: the library streamed no raster\n";
    return false;
  }
  const std::string path = inWorkingDirectory("receipt.png");
  if (!writePng(path, image.rows.data(), image.width, image.height, error)) {
    std::cout << "receipt.png not saved: " << error << "\n";
    return false;
  }
  std::cout << "receipt image (" << image.width << " x " << image.height << " dots): " << path << "\n";
  const std::string bmpPath = inWorkingDirectory("receipt.bmp");
  start();
  print(&text[0]);
  const int saved = save(bmpPath.c_str());
  cancel();
  std::cout << "DRX_SalvarTrabalhoImpressaoComoImagem = " << saved << "\n";
  if (saved == 0)
    std::cout << "the same job saved by the library as a monochrome BMP: " << bmpPath << "\n";
  else
    std::cout << "receipt.bmp not saved\n";
  return whole && saved == 0;
}

// The second library's printer: identification and status answers of a
// KV-410 on a pseudo-terminal, and PORTA naming its path (a path: the library
// opens that device only, it searches no other).
void prepareSecondPrinter(kvtest::FakePrinter& printer) {
  printer.setIdentity('1', " KV410");
  printer.setIdentity('A', "_1.00");
  printer.setIdentity('B', "_KV");
  printer.setIdentity('C', "_KV-410");
  for (uint8_t n = 1; n <= 4; ++n) printer.setStatus(n, 0x12);
  std::string t = readText("CONVERSOR.ini");
  size_t k = t.find("\nPORTA");
  if (k == std::string::npos) {
    t += "\n[KV410]\nPORTA=" + printer.ptyPath() + "\n";
  } else {
    const size_t eq = t.find('=', k);
    const size_t end = t.find_first_of("\r\n", eq);
    t.replace(eq + 1, end - eq - 1, " " + printer.ptyPath());
  }
  std::ofstream("CONVERSOR.ini", std::ios::binary | std::ios::trunc) << t;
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

  kvtest::FakePrinter secondPrinter(kvtest::FakePrinter::Transport::Pty);
  prepareSecondPrinter(secondPrinter);
  void* second = dlopen((libdir + "/libTKDRX.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!second) {
    std::cerr << "cannot load the second library: " << dlerror() << "\n";
    return 1;
  }
  std::cout << "\nloaded libTKDRX.so\n";
  showIni("after the second library loaded");
  const bool rendered = renderReceipt(second, secondPrinter);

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
