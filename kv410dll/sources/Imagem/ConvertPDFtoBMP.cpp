/*
 * Runs Ghostscript as a child process to render a PDF into monochrome BMP images on its standard
 * output, and cuts that stream into pages. ConvertPDF polls the child's output and error pipes,
 * appends the output to one growing buffer and passes the whole buffer to CortadorBMP after every
 * read. The cutter remembers how far it got, so successive calls must pass the same bytes with
 * more behind them. Reading ends early once the cutter is complete; otherwise the child's exit
 * status is checked before a last cut. Failures are logged and give an empty list.
 */
#include "Imagem/ConvertPDFtoBMP.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Communication/Abstract_Printer.h"
#include "Imagem/BMP.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"

extern char** environ;

namespace {
const char* const SRC = "sources/Imagem/ConvertPDFtoBMP";

// A page the BMP reader would refuse for its size is not taken as one.
const int64_t kMaxLado = BMP::MAX_LADO;
const int64_t kMaxPontos = BMP::MAX_PONTOS;
// 54 bytes, the file header and the info header, must be present before any field is read.
const size_t kCabecalhos = 14 + 40;
// Error output kept for the log.
const size_t kMaxErros = 2048;
const int kLinhasDeErro = 4;

// Little-endian read, free of alignment and host order: 36 00 01 00 gives 54 + 65536 = 65590. The
// casts come before the shifts so that a high top byte doesn't overflow a signed int.
uint32_t u32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Espera means that more bytes could still settle the matter; it is given only while `fim` is
// false.
enum class Juizo { Pagina, Texto, Espera };

// Whether a "BM" at p, with `resta` bytes from it on, begins a whole image.
Juizo julgar(const unsigned char* p, size_t resta, bool fim, size_t* tamanho) {
  if (resta < kCabecalhos) return fim ? Juizo::Texto : Juizo::Espera;
  const uint32_t bfSize = u32(p + 2);
  const uint32_t offBits = u32(p + 10);
  const uint32_t biSize = u32(p + 14);
  const int64_t w = static_cast<int32_t>(u32(p + 18));
  // Held in 64 bits so that negating the lowest 32-bit height, and the product w * h, can't
  // overflow. A negative height marks a top-down image.
  int64_t h = static_cast<int32_t>(u32(p + 22));
  const uint16_t bits = u16(p + 28);
  const uint32_t compressao = u32(p + 30);
  if (h < 0) h = -h;
  if (biSize < 40 || w < 1 || h < 1 || w > kMaxLado || h > kMaxLado || w * h > kMaxPontos) return Juizo::Texto;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return Juizo::Texto;
  if (compressao != 0) return Juizo::Texto;
  // Rows are padded to 4 bytes: 100 dots at 1 bit give 131 / 32 * 4 = 16 bytes, not 13.
  const uint64_t linha = (uint64_t(w) * bits + 31) / 32 * 4;
  if (offBits < 14 + biSize || uint64_t(offBits) + linha * uint64_t(h) > bfSize) return Juizo::Texto;
  // An image larger than the converter may write is never waited for.
  if (bfSize > ConvertPDFtoBMP::MAX_SAIDA) return Juizo::Texto;
  if (bfSize > resta) return fim ? Juizo::Texto : Juizo::Espera;
  *tamanho = bfSize;
  return Juizo::Pagina;
}

void erro(int line, const std::string& text) { log(LogLevel::ERROR, SRC, "ConvertPDF", line, text); }

// The first lines of the converter's error output, for the log.
std::string primeirasLinhas(const std::string& erros) {
  // Line ends become spaces and the fourth newline stops the copy, so "a\nb\nc\nd\ne" gives "a b c
  // d".
  std::string out;
  int linhas = 0;
  for (char c : erros) {
    if (c == '\n' && ++linhas >= kLinhasDeErro) break;
    out += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return out;
}

// A child process in a group of its own, killed and reaped however the
// reading ends.
class Filho {
 public:
  explicit Filho(pid_t pid) : pid_(pid) {}
  ~Filho() {
    if (pid_ > 0) encerrar();
  }
  void encerrar() {
    // The negative pid signals the whole group, taking in processes the child started. pid_ must
    // be above 0 here: kill(0) would signal the caller's own group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    esperar();
  }
  // Blocking wait; the exit status, or -1 when it didn't exit normally.
  int esperar() {
    int st = 0;
    pid_t r;
    do {
      r = waitpid(pid_, &st, 0);
    } while (r < 0 && errno == EINTR);
    // Once reaped, the pid may be reused by the system; 0 keeps the destructor from signalling a
    // stranger.
    pid_ = 0;
    if (r < 0) return 0;  // reaped elsewhere (SIGCHLD ignored): nothing known
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // True once the child has ended; its status in *status.
  bool terminou(int* status) {
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == 0) return false;
    pid_ = 0;
    *status = r < 0 ? 0 : WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return true;
  }

 private:
  pid_t pid_;
};

// Owns one descriptor; -1 means closed, which makes fechar repeatable and tells the reading loop
// that a stream has ended.
struct Descritor {
  int fd = -1;
  ~Descritor() { fechar(); }
  void fechar() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

}  // namespace

void CortadorBMP::cortar(const unsigned char* output, size_t length, bool fim) {
  while (!completo() && pos_ + 1 < length) {
    // The last byte is left out of the search: it may be a 'B' whose 'M' comes with the next read.
    const void* m = memchr(output + pos_, 'B', length - pos_ - 1);
    if (!m) {
      pos_ = length - 1;
      break;
    }
    pos_ = static_cast<size_t>(static_cast<const unsigned char*>(m) - output);
    if (output[pos_ + 1] != 'M') {
      ++pos_;
      continue;
    }
    size_t tamanho = 0;
    const Juizo j = julgar(output + pos_, length - pos_, fim, &tamanho);
    // pos_ stays on the 'B', so the next call judges the same image again with more bytes.
    if (j == Juizo::Espera) return;
    if (j == Juizo::Texto) {
      ++pos_;
      continue;
    }
    paginas_.emplace_back(output + pos_, output + pos_ + tamanho);
    // The whole image is skipped, so a "BM" among its pixels isn't taken for another page.
    pos_ += tamanho;
  }
  if (fim) pos_ = length;
}

ListaPaginas ParseBMP(const unsigned char* output, size_t length, int limit) {
  CortadorBMP c(limit > 0 ? limit : 0);
  c.cortar(output, length, true);
  return std::move(c.paginas());
}

ConvertPDFtoBMP::ConvertPDFtoBMP() {}
ConvertPDFtoBMP::~ConvertPDFtoBMP() {}

std::vector<std::string> ConvertPDFtoBMP::argumentos(const std::string& arquivo, int tipo) {
  // A type not listed, such as the 0 passed when there is no printer model, gets 170 dots per
  // inch.
  const char* resolucao = (tipo == 1 || tipo == 3) ? "-r180x180" : tipo == 2 ? "-r180x108" : "-r170";
  return {"gs",       "-dNOPAUSE",        "-dBATCH",          "-dSAFER",
          "-sDEVICE=bmpmono", "-dBitsPerSample=1", "-dTextFormat=1", resolucao,
          "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=%stdout", arquivo};
}

ListaPaginas ConvertPDFtoBMP::ConvertPDF(const char* path) {
  // The converter takes the path as a file name only: a name it could read
  // as an option, an options file or a pipe gets a directory in front.
  struct stat st;
  if (!path || !*path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
    erro(__LINE__, "ConvertPDF: Arquivo PDF inexistente ou inválido.");
    return {};
  }
  const std::string arquivo = path[0] == '/' ? std::string(path) : "./" + std::string(path);
  Type_Printer* modelo = Type_Printer::GetInstance();
  const std::vector<std::string> args = argumentos(arquivo, modelo ? modelo->getType() : 0);
  std::vector<char*> argv;
  // argv points into the strings of `args`, which must stay unchanged until the spawn.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int saidaPipe[2], errosPipe[2];
  // Close-on-exec keeps the pipe ends out of other children started meanwhile; a write end held
  // there would delay end of file.
  if (pipe2(saidaPipe, O_CLOEXEC) != 0) {
    erro(__LINE__, "ConvertPDF: Não foi possível iniciar o GhostScript.");
    return {};
  }
  Descritor saida, saidaFilho, erros, errosFilho;
  saida.fd = saidaPipe[0];
  saidaFilho.fd = saidaPipe[1];
  if (pipe2(errosPipe, O_CLOEXEC) != 0) {
    erro(__LINE__, "ConvertPDF: Não foi possível iniciar o GhostScript.");
    return {};
  }
  erros.fd = errosPipe[0];
  errosFilho.fd = errosPipe[1];

  posix_spawn_file_actions_t acoes;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  // The duplicate doesn't inherit close-on-exec, so descriptors 1 and 2 survive into the
  // converter.
  posix_spawn_file_actions_adddup2(&acoes, saidaFilho.fd, 1);
  posix_spawn_file_actions_adddup2(&acoes, errosFilho.fd, 2);
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);
  posix_spawnattr_init(&attr);
  sigset_t padrao;
  sigemptyset(&padrao);
  // An ignored SIGPIPE would pass to the child; with the default action it dies when it writes to
  // a closed pipe.
  sigaddset(&padrao, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &padrao);
  sigset_t vazio;
  sigemptyset(&vazio);
  posix_spawnattr_setsigmask(&attr, &vazio);
  // Group 0 makes the child leader of a new group numbered as its pid, which Filho::encerrar
  // relies on.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "gs", &acoes, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&attr);
  // The parent must drop its copies of the write ends, or the reads below would never see end of
  // file.
  saidaFilho.fechar();
  errosFilho.fechar();
  // posix_spawnp returns the error number itself, so errno isn't consulted.
  if (r != 0) {
    erro(__LINE__, std::string("ConvertPDF: Não foi possível iniciar o GhostScript: ") + strerror(r));
    return {};
  }
  Filho filho(pid);

  std::vector<unsigned char> buffer;
  std::string mensagens;
  CortadorBMP cortador(MAX_PAGINAS);
  const int64_t inicio = Seams::monotonicMs();
  unsigned char bloco[65536];
  bool encerradoAqui = false;
  while (saida.fd >= 0 || erros.fd >= 0) {
    const int64_t passou = Seams::monotonicMs() - inicio;
    if (passou >= TEMPO_MAXIMO_MS) {
      filho.encerrar();
      erro(__LINE__, "ConvertPDF: GhostScript excedeu o tempo limite.");
      return {};
    }
    pollfd fds[2];
    nfds_t n = 0;
    if (saida.fd >= 0) fds[n++] = {saida.fd, POLLIN, 0};
    if (erros.fd >= 0) fds[n++] = {erros.fd, POLLIN, 0};
    const int64_t resta = TEMPO_MAXIMO_MS - passou;
    // Waits at most 100 ms, or less near the limit: with 30 ms left it waits 30.
    const int pr = poll(fds, n, static_cast<int>(resta < 100 ? resta : 100));
    if (pr < 0 && errno != EINTR) break;
    for (nfds_t i = 0; pr > 0 && i < n; ++i) {
      // A hang-up is read too, since the pipe may still hold data; the read that returns 0 then
      // closes it.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t lidos = read(fds[i].fd, bloco, sizeof bloco);
      if (lidos < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      const bool ehSaida = fds[i].fd == saida.fd;
      if (lidos <= 0) {
        (ehSaida ? saida : erros).fechar();
        continue;
      }
      if (!ehSaida) {
        // Past the limit the text is still read but dropped, so the child can't block on a full
        // error pipe.
        if (mensagens.size() < kMaxErros)
          mensagens.append(reinterpret_cast<char*>(bloco), std::min(static_cast<size_t>(lidos), kMaxErros - mensagens.size()));
        continue;
      }
      // Tested before the insertion, so the buffer never grows beyond MAX_SAIDA.
      if (buffer.size() + static_cast<size_t>(lidos) > MAX_SAIDA) {
        filho.encerrar();
        erro(__LINE__, "ConvertPDF: Saída do GhostScript excede o limite.");
        return {};
      }
      buffer.insert(buffer.end(), bloco, bloco + lidos);
      cortador.cortar(buffer.data(), buffer.size(), false);
      if (cortador.completo()) {
        encerradoAqui = true;
        break;
      }
    }
    if (encerradoAqui) break;
  }

  int status = 0;
  if (encerradoAqui) {
    // Enough pages are in hand, so the child is killed and its exit status plays no part.
    filho.encerrar();
  } else {
    // Both streams closed: the child is ending; wait for it within the bound.
    while (!filho.terminou(&status)) {
      if (Seams::monotonicMs() - inicio >= TEMPO_MAXIMO_MS) {
        filho.encerrar();
        erro(__LINE__, "ConvertPDF: GhostScript excedeu o tempo limite.");
        return {};
      }
      // With no descriptors, poll is just a 5 ms sleep between checks.
      poll(nullptr, 0, 5);
    }
    // A failed run discards even the pages already cut.
    if (status != 0) {
      erro(__LINE__, "ConvertPDF: GhostScript terminou com erro (" + std::to_string(status) +
                         "): " + primeirasLinhas(mensagens));
      return {};
    }
    // No more bytes can come, so an image cut short at the end now counts as text.
    cortador.cortar(buffer.data(), buffer.size(), true);
  }
  if (cortador.paginas().empty()) {
    erro(__LINE__, "ConvertPDF: Nenhuma página convertida. " + primeirasLinhas(mensagens));
    return {};
  }
  return std::move(cortador.paginas());
}
