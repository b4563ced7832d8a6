#include "Xml/Redirect_Xml.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Protocol/ProtocolGeneric.h"
#include "RQ/PrinterController.h"
#include "Utils/ArquivoRegular.h"
#include "Utils/BibliotecaDinamica.h"
#include "Utils/Utils.h"
#include "Xml/Nfce_Xml_Generic.h"
#include "Xml/Sat_Cancelamento_Xml_Generic.h"
#include "Xml/Sat_Xml_Generic.h"

namespace {
const char* const SRC = "sources/Xml/Redirect_Xml";

void registrar(LogLevel nivel, const char* funcao, int linha, const char* texto) {
  logTag(nivel, SRC, funcao, linha, texto);
}

// Every text and attribute value in the printer's code, folded once. The
// walk is pugixml's own, which needs no stack however deep the document.
class Dobra : public pugi::xml_tree_walker {
 public:
  bool for_each(pugi::xml_node& n) override {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      n.set_value(Utils::utf8toascii(n.value()).c_str());
    } else {
      for (pugi::xml_attribute a : n.attributes()) a.set_value(Utils::utf8toascii(a.value()).c_str());
    }
    return true;
  }
};

}  // namespace

void dobrarValores(pugi::xml_document& doc) {
  Dobra dobra;
  doc.traverse(dobra);
}

namespace {
enum class Leitura { OK, NAO_ABRE, RECUSADO };

// A regular file only, sized before it is read.
Leitura lerArquivo(const char* path, std::string& out) {
  FILE* f = ArquivoRegular::abrirLeitura(path);
  if (!f) {
    struct stat st;
    // A name that exists but is no regular file is refused outright.
    return stat(path, &st) == 0 ? Leitura::RECUSADO : Leitura::NAO_ABRE;
  }
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || st.st_size > RedirectXml::MAX_ARQUIVO) {
    std::fclose(f);
    return Leitura::RECUSADO;
  }
  out.resize(static_cast<size_t>(st.st_size));
  size_t n = out.empty() ? 0 : std::fread(&out[0], 1, out.size(), f);
  out.resize(n);
  std::fclose(f);
  return Leitura::OK;
}
}  // namespace

RedirectXml::RedirectXml() : renderer(nullptr) {}

RedirectXml::~RedirectXml() { delete renderer; }

void RedirectXml::setXml(XmlAbstract* r) {
  if (r == renderer) return;
  delete renderer;
  renderer = r;
}

void RedirectXml::getStringUTF8(char* text, char* out, int) {
  if (!text || !out) return;
  const std::string u = Utils::asciiToUtf8(text);
  std::memcpy(out, u.c_str(), u.size() + 1);
}

int RedirectXml::starPrinterXml(char* xml, const char* protocolo, char* autorizacao, int tipoCupom, int isBuffer,
                                char* idToken, char* csc, int via, bool nome, char* valorPago, char* destino) {
  const char* F = "starPrinterXml";
  registrar(LogLevel::INFO, F, 106, "RedirectXml: Imprimir XML");
  if (!xml || !*xml) {
    registrar(LogLevel::ERROR, F, 109, "Imprimir XML: Insira o diretorio do XML");
    return -99;
  }
  if (isBuffer == 0) {
    const char* ponto = std::strchr(xml, '.');
    if (!ponto) {
      registrar(LogLevel::ERROR, F, 138, "Imprimir XML: O arquivo selecionado nao é um XML");
      return -99;
    }
    std::string ext = ponto;
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext.find(".XML") == std::string::npos) {
      registrar(LogLevel::ERROR, F, 130, "Imprimir XML: O arquivo selecionado n?o ? um XML");
      return -99;
    }
  }
  if ((tipoCupom & 0x0F) > 1) {
    logTexto(LogLevel::ERROR, SRC, F, 144, "Imprimir XML: Tipo de cupom inexistente. VALOR: " + std::to_string(tipoCupom));
    return -99;
  }
  if ((isBuffer & 0x0F) != 0) {
    registrar(LogLevel::INFO, F, 159, "RedirectXml->starPrinterXml(): XML_BUFFER");
    texto = xml;
  } else {
    registrar(LogLevel::INFO, F, 150, "RedirectXml->starPrinterXml(): XML_FILE");
    Leitura l = lerArquivo(xml, texto);
    if (l == Leitura::RECUSADO) {
      registrar(LogLevel::ERROR, F, 150,
                "RedirectXml->starPrinterXml(): O arquivo nao e um arquivo regular ou passa de 16 MiB.");
      return -99;
    }
    if (l == Leitura::NAO_ABRE) texto = Utils::ARQUIVO_NAO_EXISTE;
  }
  // Parsed as the caller wrote it, so character references decode like any
  // other character; then every value is folded to the printer's code.
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_string(texto.c_str());
  if (!r) {
    logTexto(LogLevel::ERROR, SRC, F, 166,
             std::string("RedirectXml->starPrinterXml(): FALHA NO PARSE XML. Resultado = ") + r.description());
    return -99;
  }
  dobrarValores(doc);
  const std::string raiz = doc.first_child().name();
  if (raiz == "CFe") return redirectSatXml(doc, protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, destino);
  if (raiz == "CFeCanc")
    return reditectSatCancelXml(doc, protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, destino);
  if (raiz == "NFe" || raiz == "nfeProc") {
    // The second library opens the printer itself.
    PrinterController::getInstance()->disconnect();
    return impXMLNFCe(xml, protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, valorPago, destino);
  }
  registrar(LogLevel::ERROR, F, 189, "Imprimir XML: O arquivo selecionado nao é um XML NFC-e ou SAT !");
  return 0;
}

int RedirectXml::redirectSatXml(pugi::xml_node document, const char* protocolo, char* autorizacao, int tipoCupom,
                                char* idToken, char* csc, int via, bool nome, char* destino) {
  registrar(LogLevel::INFO, "redirectSatXml", 203, "RedirectXml->starPrinterXml(): XML SAT");
  setXml(new Sat_Xml_Generic());
  renderer->readXml(document);
  return renderer->writeXml(protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, nullptr, destino);
}

int RedirectXml::reditectSatCancelXml(pugi::xml_node document, const char* protocolo, char* autorizacao,
                                      int tipoCupom, char* idToken, char* csc, int via, bool nome, char* destino) {
  registrar(LogLevel::INFO, "reditectSatCancelXml", 232, "RedirectXml->starPrinterXml(): XML SAT_CANCELAMENTO");
  setXml(new Sat_Cancelamento_Xml_Generic());
  renderer->readXml(document);
  return renderer->writeXml(protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, nullptr, destino);
}

int RedirectXml::redirectNFCeXml(pugi::xml_node document, const char* protocolo, char* autorizacao, int tipoCupom,
                                 char* idToken, char* csc, int via, bool nome, char* valorPago, char* reservado) {
  const char* F = "redirectNFCeXml";
  registrar(LogLevel::INFO, F, 214, "RedirectXml->starPrinterXml(): XML NFC-e");
  if (!idToken || std::strlen(idToken) < Nfce_Xml_Generic::MIN_ID_TOKEN) {
    registrar(LogLevel::ERROR, F, 216,
              "RedirectXml->starPrinterXml(): Nao é permitido imprimir um xml da NFC-e sem o CIDTOKEN.");
    return -99;
  }
  if (!csc || !*csc) {
    registrar(LogLevel::ERROR, F, 220,
              "RedirectXml->starPrinterXml(): Não é permitido imprimir um xml da NFC-e sem o CSC.");
    return -99;
  }
  setXml(new Nfce_Xml_Generic());
  renderer->readXml(document);
  return renderer->writeXml(protocolo, autorizacao, tipoCupom, idToken, csc, via, nome, valorPago, reservado);
}

int impXMLNFCe(char* xml, const char* protocolo, char* autorizacao, int tipoCupom, char* idToken, char* csc, int via,
               bool nome, char* valorPago, char*) {
  registrar(LogLevel::INFO, "impXMLNFCe", 38, "KV410_iImprimirXML_NFCe::Iniciando KV410_iImprimirXML_NFCe.");
  typedef int (*Funcao)(char*, const char*, char*, int, char*, char*, int, int, char*);
  static const BibliotecaDinamica::Mensagens M = {
      SRC, "impXMLNFCe", 74, "KV410_iImprimirXML_NFCe::Não foi possivel carregar a libTKDRX. ->",
      82,  "KV410_iImprimirXML_NFCe::Não foi possivel carregar a função. ->"};
  return BibliotecaDinamica::chamar("libTKDRX.so", "KV410_iImprimirXML_NFCe", M, [&](void* f) {
    return reinterpret_cast<Funcao>(f)(xml, protocolo, autorizacao, tipoCupom, idToken, csc, via, nome ? 1 : 0,
                                       valorPago);
  });
}
