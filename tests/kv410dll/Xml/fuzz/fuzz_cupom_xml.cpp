// The fiscal XML dispatcher and the markup builders of both SAT receipts and
// the NFC-e under libFuzzer, without a printer: any document is parsed,
// folded, dispatched and laid out without fault, the markup stays bounded,
// and no '<' taken from the document reaches the markup outside a barcode or
// QR content.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "Utils/Seams.h"
#include "Xml/Nfce_Xml_Generic.h"
#include "Xml/Redirect_Xml.h"
#include "Xml/Sat_Cancelamento_Xml_Generic.h"
#include "Xml/Sat_Xml_Generic.h"

namespace {

const char* const MODELOS[] = {"KV-410", "KV210", "RX-7720", "(", "_OMBRA75"};

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The markup with the barcode and QR contents cut out: every '<' left must
// open one of the keywords the receipts write.
void soMarcacaoDosRecibos(const std::string& m) {
  static const char* const TAGS[] = {"<b>", "</b>", "<c>", "</c>", "<ce>", "</ce>", "<cespl>", "</cespl>", "<l></l>",
                                     "<ln></ln>", "<tc>", "</tc>", "<gui></gui>", "<cabecalho></cabecalho>",
                                     "<altbarras>", "</altbarras>", "<largbarras>", "</largbarras>"};
  for (size_t p = m.find('<'); p != std::string::npos; p = m.find('<', p + 1)) {
    bool conteudo = false;
    for (const char* abre : {"<code128>", "<qrcode>", "<logo>"}) {
      const std::string a = abre;
      if (m.compare(p, a.size(), a) == 0) {
        const std::string fecha = "</" + a.substr(1);
        const size_t f = m.find(fecha, p + a.size());
        if (f == std::string::npos) fail("barcode or QR without its closing keyword");
        p = f + fecha.size() - 1;
        conteudo = true;
        break;
      }
    }
    if (conteudo) continue;
    bool conhecida = false;
    for (const char* t : TAGS) {
      const size_t n = std::string(t).size();
      if (m.compare(p, n, t) == 0) {
        conhecida = true;
        p += n - 1;
        break;
      }
    }
    if (!conhecida) {
      std::fprintf(stderr, "at: %.40s\n", m.c_str() + p);
      fail("a '<' from the document reached the markup");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char shm[] = "/dev/shm/kvfuzz-cupom.XXXXXX";
  char tmp[] = "/tmp/kvfuzz-cupom.XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  Seams::setSleep([](unsigned long) {});
  // An NFC-e never loads a library here.
  Seams::setLibraryMap([](const std::string&) { return std::string("/nonexistent/libTKDRX.so"); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The dispatcher with no model: every path up to the renderers' refusal.
  Type_Printer::GetInstance("nenhum");
  {
    std::string copia = texto;
    RedirectXml r;
    const int rc = r.starPrinterXml(&copia[0], nullptr, nullptr, data[0] & 0x1F, 1, nullptr, nullptr, 0, false,
                                    nullptr, nullptr);
    if (rc != 0 && rc != -99 && rc != -27) fail("dispatcher result");
  }

  // The markup builders on the model the first byte names.
  Type_Printer::GetInstance(MODELOS[data[0] % 5]);
  pugi::xml_document doc;
  if (!doc.load_string(texto.c_str())) return 0;
  dobrarValores(doc);
  const size_t limite = 64 * size + 100000;
  {
    Sat_Xml_Generic venda;
    venda.readXml(doc);
    const std::string m = venda.montarTexto((data[0] >> 3) & 1);
    if (m.size() > limite) fail("sale markup unbounded");
    soMarcacaoDosRecibos(m);
  }
  {
    Sat_Cancelamento_Xml_Generic cancelamento;
    cancelamento.readXml(doc);
    const std::string m = cancelamento.montarTexto();
    if (m.size() > limite) fail("cancellation markup unbounded");
    soMarcacaoDosRecibos(m);
  }
  {
    // Full (type 0) or summary (type 1), as the renderer joins its blocks.
    Nfce_Xml_Generic nfce;
    nfce.readXml(doc);
    const bool resumo = (data[0] >> 4) & 1;
    std::string m = nfce.getHeaderXml() + nfce.getBodyXml1();
    if (!resumo) m += nfce.getBodyXml2();
    m += nfce.getBodyXml3() + nfce.getBodyXml4() + nfce.getBodyXml5();
    if (m.size() > limite) fail("NFC-e markup unbounded");
    if (nfce.conteudosValidos()) soMarcacaoDosRecibos(m);
  }
  Type_Printer::GetInstance("nenhum");
  return 0;
}
