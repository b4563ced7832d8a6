/*
 * Holds the header work that receipt renderers share, working on the global configuration and on
 * the header tag's static buffer. preparar fills that buffer and raises ImpXml, and Estado lowers
 * the flag when the renderer that holds it goes away. Estado objects whose lifetimes overlap must
 * end in reverse order, or an older saved switch value overwrites a newer one.
 */
#include "Xml/CabecalhoCupom.h"

#include <algorithm>
#include <cstring>

#include "Imagem/Image.h"
#include "RQ/MasterController.h"
#include "Tags/Cabecalho/Tag_cabecalho.h"

namespace CabecalhoCupom {

namespace {
CFG& cfg() { return MasterController::getInstance()->cfg; }
// The header tag refuses a longer logo path, and the whole receipt with it.
const size_t MAX_CAMINHO_LOGO = 300;
}  // namespace

bool logoImprimivel(const std::string& path) {
  if (path.empty() || path.size() > MAX_CAMINHO_LOGO || path.find(".bmp") == std::string::npos) return false;
  // checkPathFile takes a writable char pointer, so it gets a copy of the const path.
  std::string copia = path;
  Image imagem;
  return imagem.checkPathFile(&copia[0]);
}

void preparar(const std::string& texto) {
  const size_t n = std::min(texto.size(), static_cast<size_t>(Cabecalho::TAM_CABECALHO_XML - 1));
  std::memcpy(Cabecalho::cabecalho_xml, texto.data(), n);
  Cabecalho::cabecalho_xml[n] = '\0';
  Cabecalho::ImpXml = true;
}

std::string texto(pugi::xml_node node, const char* path) { return node.first_element_by_path(path).child_value(); }

void Emitente::ler(pugi::xml_node emit) {
  cnpj = texto(emit, "CNPJ");
  nome = texto(emit, "xNome");
  fantasia = texto(emit, "xFant");
  ie = texto(emit, "IE");
  im = texto(emit, "IM");
  logradouro = texto(emit, "enderEmit/xLgr");
  numero = texto(emit, "enderEmit/nro");
  bairro = texto(emit, "enderEmit/xBairro");
  municipio = texto(emit, "enderEmit/xMun");
  cep = texto(emit, "enderEmit/CEP");
}

std::string caminhoLogo() {
  const CFG& c = cfg();
  // The length is bounded by the field's size because a path that fills the field has no
  // terminator.
  return std::string(c.PATH_LOGO_XML, strnlen(c.PATH_LOGO_XML, sizeof c.PATH_LOGO_XML));
}

Estado::Estado() : alinhamento_(cfg().ENTER_ALINHAMENTO), automatico_(cfg().ENTERAUTOMATICO) {
  cfg().ENTER_ALINHAMENTO = '0';
  cfg().ENTERAUTOMATICO = '1';
}

Estado::~Estado() {
  cfg().ENTER_ALINHAMENTO = alinhamento_;
  cfg().ENTERAUTOMATICO = automatico_;
  Cabecalho::ImpXml = false;
}

}  // namespace CabecalhoCupom
