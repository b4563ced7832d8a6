#pragma once
// What the fiscal receipts share around their printing: the two line-feed
// switches they override for their lifetime, and the header they hand to the
// header tag.
#include <pugixml.hpp>
#include <string>

namespace CabecalhoCupom {

// True when the header tag can print `path` as a logo: a ".bmp" path of at
// most 300 characters that loads as a bitmap.
bool logoImprimivel(const std::string& path);
// Hands the header text (cut to what the tag's buffer holds) to the next
// header tag.
void preparar(const std::string& texto);

// The emitter's identification and address, as both SAT receipts print them.
struct Emitente {
  std::string cnpj, nome, fantasia, ie, im, logradouro, numero, bairro, municipio, cep;
  // From the document's emit element.
  void ler(pugi::xml_node emit);
};

// The text of the element at `path` under `node` ("" when missing).
std::string texto(pugi::xml_node node, const char* path);
// The configured logo path.
std::string caminhoLogo();

// Held by a renderer for its whole life: sets ENTER_ALINHAMENTO '0' and
// ENTERAUTOMATICO '1', and on destruction puts the saved values back and
// withdraws a header that no tag has printed (a receipt that stopped early
// must not lend it to the next print).
class Estado {
 public:
  Estado();
  ~Estado();
  Estado(const Estado&) = delete;
  Estado& operator=(const Estado&) = delete;

 private:
  char alinhamento_;
  char automatico_;
};

}  // namespace CabecalhoCupom
