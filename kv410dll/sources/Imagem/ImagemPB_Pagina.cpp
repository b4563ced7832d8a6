// Page-mode header printing: the logo bands and the text area beside them.
#include <cstring>

#include "Imagem/ImagemPB.h"
#include "Imagem/LogoPagina.h"
#include "Protocol/ProtocolGeneric.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Tags/Cabecalho/TextoCabecalho.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemPB";

TextoCabecalho::Estilo estilo(const char* funcao) { return {SRC, funcao, false, false}; }

LogoPagina::Mensagens mensagens(const char* funcao) {
  return {SRC, funcao, "Cabecalho: Caminho da imagem invalido.", "Cabecalho: Falha ao carregar a imagem."};
}
}  // namespace

// Null text adds nothing and still counts as success. Nothing is sent here: the translated bytes
// wait in pagina_ until enviarPagina runs.
int ImagemPB::getCommand(char* text) {
  if (!text) return 1;
  return TextoCabecalho::traduzir(text, strlen(text), pagina_, estilo("getCommand"));
}

// Keeps the ESC W values within two bytes. x may reach 65522 because PrintTextMode adds 13 to it,
// and 1365 lines give 48 * 1365 = 65520 dots, while 1366 would give 65568.
bool ImagemPB::areaValida(int x, int lines) {
  if (x >= 0 && x <= MAX_X_TEXTO && lines >= 0 && lines <= MAX_LINHAS_TEXTO) return true;
  logTag(LogLevel::ERROR, SRC, "areaValida", __LINE__, "Cabecalho: Posição ou linhas fora da área da página.");
  return false;
}

bool ImagemPB::textoDaPagina(const char* text, const char* funcao) {
  const TextoCabecalho::Estilo e = estilo("getCommand");
  const size_t n = text ? strlen(text) : 0;
  // The lambda translates into the same pagina_ that percorrer receives, so both build one byte
  // stream.
  const bool ok = TextoCabecalho::percorrer(text, n, pagina_, nullptr, [this, &e](const char* p, size_t resta) {
    return TextoCabecalho::traduzir(p, resta, pagina_, e);
  });
  if (!ok) logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "Cabecalho: Erro nas tags do texto do cabecalho !");
  return ok;
}

int ImagemPB::enviarPagina() {
  const int r = PrinterController::getInstance()->sendImage(pagina_.data(), static_cast<int>(pagina_.size()));
  // Cleared whether or not the send worked, so a failed page is not sent again ahead of the next
  // one.
  pagina_.clear();
  return r > 0 ? 1 : 0;
}

int ImagemPB::PrintTextMode(char* text, int x, int lines) {
  if (!areaValida(x, lines)) return -1;
  logTag(LogLevel::DEBUG, SRC, "PrintTextMode", __LINE__, "Cabecalho: Definindo a área para o texto.");
  // The area has to precede the text it holds. With x = 100 and lines = 3 it starts at 113, 9 and
  // measures 512 by 144 dots.
  LogoPagina::area(pagina_, x + 13, 9, 512, 48L * lines);
  if (!textoDaPagina(text, "PrintTextMode")) return -27;
  return enviarPagina();
}

int ImagemPB::PrintLogoMode(char* path) {
  // This local image owns the dots behind pontos, so it must live until bandas has read them.
  Image image;
  BMP bmp;
  double** pontos = nullptr;
  const int r = LogoPagina::carregar(image, path, mensagens("PrintLogoMode"), bmp, &pontos);
  if (r != 0) return r;
  LogoPagina::bandas(pagina_, pontos, image.getWidth(bmp), image.getHeight(bmp), 48, false);
  return enviarPagina();
}

int ImagemPB::PrintLogo_text(char* path, char* text, int lines) {
  if (!areaValida(0, lines)) return -1;
  Image image;
  BMP bmp;
  double** pontos = nullptr;
  const int r = LogoPagina::carregar(image, path, mensagens("PrintLogo_text"), bmp, &pontos);
  if (r != 0) return r;
  const int w = image.getWidth(bmp);
  // ESC @ resets the printer, ESC L enters page mode and ESC t 16 selects the code page for the
  // text.
  pagina_ += "\x1B\x40\x1B\x4C\x1B\x74\x10";
  LogoPagina::bandas(pagina_, pontos, w, image.getHeight(bmp), 48, false);
  logTag(LogLevel::DEBUG, SRC, "PrintLogo_text", __LINE__, "Cabecalho: copiando o texto.");
  const std::string convertido = Utils::utf8toascii(text ? text : "");
  logTag(LogLevel::DEBUG, SRC, "PrintLogo_text", __LINE__, "Cabecalho: Definindo a área para o texto.");
  LogoPagina::area(pagina_, w + 13, 9, 512, 48L * lines);
  if (!textoDaPagina(convertido.c_str(), "PrintLogo_text")) return -27;
  // FF prints the page and returns to standard mode. The ESC @ after it also resets the code page,
  // which is why the next line selects it again when configured.
  pagina_ += "\x0C\x1B\x40";
  if (MasterController::getInstance()->cfg.CODEPAGE_AUTOMATICO == '1') pagina_ += "\x1B\x74\x10";
  return enviarPagina();
}
