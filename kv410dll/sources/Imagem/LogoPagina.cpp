/*
 * Turns a BMP logo into page-mode bytes. The caller first runs carregar, which stops at the first
 * failed check and sets *pontos only once the image is read, then hands those dots to bandas,
 * which opens an area for each strip through area.
 */
#include "Imagem/LogoPagina.h"

#include "Imagem/ComandosImagem.h"
#include "Protocol/ProtocolGeneric.h"

namespace LogoPagina {

int carregar(Image& image, char* path, const Mensagens& m, BMP& bmp, double*** pontos) {
  if (!image.checkExtensionFile(path)) {
    logTag(LogLevel::ERROR, m.fonte, m.funcao, __LINE__, "Cabecalho: Formato de arquivo inválido.");
    return -99;
  }
  if (!image.checkPathFile(path)) {
    logTag(LogLevel::ERROR, m.fonte, m.funcao, __LINE__, m.caminhoInvalido);
    return -99;
  }
  if (!bmp.ReadFromFile(path)) {
    logTag(LogLevel::ERROR, m.fonte, m.funcao, __LINE__, m.falhaCarga);
    return -27;
  }
  *pontos = image.escalaDeCinzaPontilhada(bmp);
  if (!*pontos) {
    logTag(LogLevel::ERROR, m.fonte, m.funcao, __LINE__, "Cabecalho: Erro na conversao para tons de cinza.");
    return -27;
  }
  logTag(LogLevel::DEBUG, m.fonte, m.funcao, __LINE__,
         "Cabecalho: Copia da matriz para o vector dots efetuada com sucesso.");
  return 0;
}

void area(std::string& out, long x, long y, long dx, long dy) {
  out += "\x1B\x57";
  for (long v : {x, y, dx, dy}) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
}

void bandas(std::string& out, double** pontos, int w, int h, int passo, bool lf) {
  long y = 0;
  // r counts image rows and y page dots: with h = 50 and passo = 48, the bands start at rows 0, 24
  // and 48, placed at y 0, 48 and 96, the last with 2 rows.
  for (int r = 0; r < h; r += 24, y += passo) {
    out += "\x1B\x4C";
    area(out, 0, y, w, h);
    // The band's own 24 rows as one ESC * 33 band, which ends with LF.
    const int linhas = h - r < 24 ? h - r : 24;
    ComandoImagem::bandas(out, linhas, w, [pontos, r](int x, int row) { return pontos[x][r + row] <= 127; });
    if (!lf) out.pop_back();
  }
}

}  // namespace LogoPagina
