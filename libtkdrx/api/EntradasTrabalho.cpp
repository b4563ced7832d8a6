// Print jobs and the spooler: output collected instead of printed, saved as
// its raw bytes or drawn into a BMP, or kept in the facade's spooler.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "TKDRX.h"
#include "api/Fachada.h"
#include "misc/Misc.h"

using TARVIK_DRX::TKDRX;
using TARVIK_DRX::chamarEntrada;

namespace {

const int FALHA_INTERNA = 1;

// An output file: a regular one or a new one, opened without blocking (a
// FIFO without a reader would hold the API lock), truncated once it is known
// to be regular. -1 when it can't be used.
int abrirSaida(const char* caminho) {
  const int fd = open(caminho, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Writes everything and closes; false when a write or the close failed (a
// full disk).
bool escreverEFechar(int fd, const std::string& bytes) {
  bool ok = true;
  size_t feito = 0;
  while (ok && feito < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n > 0)
      feito += static_cast<size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      ok = false;
  }
  if (close(fd) != 0) ok = false;
  return ok;
}

int spoolar(TKDRX& f, const std::string& bytes, int* id) {
  const int r = f.spooler.enviar(TARVIK_DRX::TrabalhoSpooler{bytes});
  if (id) *id = r;
  return r != 0 ? 0 : 9;
}

}  // namespace

void DRX_IniciarTrabalhoImpressao(void) {
  chamarEntrada(0, 0, [](TKDRX& f) {
    f.obterDriver().iniciarTrabalhoImpressao();
    return 0;
  });
}

void DRX_CancelarTrabalhoImpressao(void) {
  chamarEntrada(0, 0, [](TKDRX& f) {
    f.obterDriver().limparTrabalhoImpressao();
    f.obterDriver().restaurarSaidaDispositivo();
    return 0;
  });
}

int DRX_SalvarTrabalhoImpressaoEmArquivo(const char* arquivo) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) {
    if (!arquivo) return 3;
    const int fd = abrirSaida(arquivo);
    if (fd < 0) return 7;
    return escreverEFechar(fd, f.obterDriver().obterTrabalhoImpressao()) ? 0 : 7;
  });
}

int DRX_SalvarTrabalhoImpressaoComoImagem(const char* arquivo) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) {
    if (!arquivo) return 3;
    const int fd = abrirSaida(arquivo);
    if (fd < 0) return 7;
    Tarvik::Printer::Driver& d = f.obterDriver();
    const std::string trabalho = d.obterTrabalhoImpressao();
    // The engine draws into memory (it seeks back for the headers); the file
    // gets the whole image at once, so a failed write is seen.
    std::stringstream imagem(std::ios::in | std::ios::out | std::ios::binary);
    if (!d.iniciarGravacaoImagem(&imagem)) {
      close(fd);
      return 12;
    }
    // Straight to the engine, not into the job being collected.
    d.enviarComando(trabalho);
    d.finalizarGravacaoImagem();
    if (!imagem.good()) {
      close(fd);
      return 12;
    }
    return escreverEFechar(fd, imagem.str()) ? 0 : 7;
  });
}

int DRX_EnviarTrabalhoImpressaoParaSpooler(int, int* id) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA,
                       [&](TKDRX& f) { return spoolar(f, f.obterDriver().obterTrabalhoImpressao(), id); });
}

int DRX_EnviarArquivoParaSpooler(const char* arquivo, int, int* id) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) {
    if (!arquivo) return 3;
    // Regular files only, without blocking and up to their size.
    std::string conteudo;
    if (!Misc::lerArquivoRegular(arquivo, conteudo)) return 8;
    return spoolar(f, conteudo, id);
  });
}

int DRX_ObterEstadoDocumentoEmSpooler(int id) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [&](TKDRX& f) { return f.spooler.obterEstadoDocumento(id); });
}

int DRX_ReimprimirDocumentoEmSpooler(int id) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA,
                       [&](TKDRX& f) { return f.spooler.reimprimirDocumento(id) ? 0 : 1; });
}

int DRX_CancelarImpressaoDocumentoEmSpooler(int id) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA,
                       [&](TKDRX& f) { return f.spooler.cancelarImpressaoDocumento(id) ? 0 : 1; });
}

// Not available, as for a spooled document.
int DRX_ReimprimirUltimoDocumento(void) {
  return chamarEntrada(FALHA_INTERNA, FALHA_INTERNA, [](TKDRX&) { return 1; });
}

void DRX_EsvaziarSpooler(void) {
  chamarEntrada(0, 0, [](TKDRX& f) {
    f.spooler.esvaziar();
    return 0;
  });
}
