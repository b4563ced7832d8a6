#include "misc/Misc.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "misc/ArquivoRegular.h"
#include "misc/Seams.h"

namespace Misc {

int64_t agoraMilissegundos() { return seam::monotonicMs(); }

void esperarMilissegundos(unsigned n) { seam::sleepMs(n); }

std::string paraHexadecimal(const std::string& bytes) {
  static const char digitos[] = "0123456789abcdef";
  std::string saida;
  saida.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    saida += digitos[b >> 4];
    saida += digitos[b & 0x0F];
  }
  return saida;
}

std::string utf8ParaLatin1(const std::string& texto) {
  std::string saida;
  saida.reserve(texto.size());
  const size_t n = texto.size();
  size_t i = 0;
  while (i < n) {
    // A run of plain bytes goes over whole.
    size_t j = i;
    while (j < n && static_cast<unsigned char>(texto[j]) < 0xC1) ++j;
    saida.append(texto, i, j - i);
    if (j >= n) break;
    unsigned char b = static_cast<unsigned char>(texto[j]);
    if (b <= 0xC3 && j + 1 < n) {
      unsigned char prox = static_cast<unsigned char>(texto[j + 1]);
      if (prox >= 0x80 && prox <= 0xBF) {
        saida += static_cast<char>(((b & 0x03) << 6) | (prox & 0x3F));
        i = j + 2;
        continue;
      }
    }
    saida += static_cast<char>(b);
    i = j + 1;
  }
  return saida;
}

std::string latin1ParaUtf8(const std::string& texto) {
  std::string saida;
  saida.reserve(texto.size() * 2);
  for (unsigned char b : texto) {
    if (b >= 0x80) {
      saida += static_cast<char>(0xC0 | (b >> 6));
      saida += static_cast<char>(0x80 | (b & 0x3F));
    } else {
      saida += static_cast<char>(b);
    }
  }
  return saida;
}

std::string formatarNumeroDecimal(const std::string& texto, int casas, unsigned opcoes) {
  const bool agrupar = (opcoes & AGRUPAR_MILHARES) != 0;
  // A text without a separator is a whole number: treat it as ending in one,
  // so its digits are integer digits and group like any other.
  std::string entrada = texto;
  if (entrada.find_first_of(".,") == std::string::npos) entrada += '.';

  std::string saida;  // built back to front, reversed at the end
  int decimais = 0;
  int inteiros = 0;
  bool separador = false;
  for (size_t i = entrada.size(); i-- > 0;) {
    char c = entrada[i];
    if (c >= '0' && c <= '9') {
      if (separador) {
        if (agrupar && inteiros > 0 && inteiros % 3 == 0) saida += '.';
        ++inteiros;
      } else {
        ++decimais;
      }
      saida += c;
    } else if (c == '.' || c == ',') {
      saida += ',';
      separador = true;
      inteiros = 0;
    } else if (c == '-') {
      saida += '-';
    }
  }
  std::string r(saida.rbegin(), saida.rend());
  if (inteiros == 0) {
    // Keep a leading sign in front of the zero.
    size_t p = r.find_first_not_of('-');
    r.insert(p == std::string::npos ? r.size() : p, 1, '0');
  }
  while (decimais < casas) {
    r += '0';
    ++decimais;
  }
  while (decimais > casas && inteiros >= 1 && !r.empty() && r.back() == '0') {
    r.pop_back();
    --decimais;
  }
  if (!r.empty() && r.back() == ',') r.pop_back();
  return r;
}

int64_t potenciaDeDez(int n) {
  // Unsigned, so a power beyond the range wraps instead of being undefined.
  uint64_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10u;
  return static_cast<int64_t>(v);
}

int64_t dividirPotenciaDeDez(int64_t valor, int n, int modo) {
  if (n <= 0) return valor;
  const int64_t d = potenciaDeDez(n);
  if (d <= 0) return 0;  // 10^n beyond 64 bits: every value is below one unit
  const int64_t q = valor / d;
  const int64_t r = valor % d;
  const int64_t metade = d / 2;
  if (modo == 'A') {
    if (r > metade) return q + 1;
    if (r == metade) return (q % 2 != 0) ? q + 1 : q;
  }
  return q;
}

std::string paraMaiusculas(const std::string& texto) {
  std::string saida = texto;
  for (char& c : saida) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return saida;
}

std::string aparar(const std::string& texto) {
  size_t ini = 0;
  size_t fim = texto.size();
  while (ini < fim && static_cast<unsigned char>(texto[ini]) <= 0x20) ++ini;
  while (fim > ini && static_cast<unsigned char>(texto[fim - 1]) <= 0x20) --fim;
  return texto.substr(ini, fim - ini);
}

const char* procurarCaractere(const char* texto, int c, int n) {
  if (!texto) return nullptr;
  for (int i = 0; i < n && texto[i] != '\0'; ++i) {
    if (static_cast<signed char>(texto[i]) == c) return texto + i;
  }
  return nullptr;
}

unsigned substituirTodos(std::string& texto, const std::string& de, const std::string& para,
                         unsigned limite, unsigned inicio, unsigned fim) {
  // An empty pattern matches everywhere and would never end.
  if (de.empty()) return 0;
  unsigned substituidos = 0;
  unsigned tratados = 0;
  size_t p = 0;
  for (;;) {
    if (limite != 0 && tratados >= limite) break;
    size_t pos = texto.find(de, p);
    if (pos == std::string::npos || pos > fim) break;
    ++tratados;
    if (pos >= inicio) {
      texto.replace(pos, de.size(), para);
      p = pos + para.size();
      ++substituidos;
    } else {
      p = pos + de.size();
    }
  }
  return substituidos;
}

const char* siglaUF(int codigo) {
  static const struct {
    int codigo;
    const char* sigla;
  } tabela[] = {
      {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"},
      {21, "MA"}, {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"},
      {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"},
      {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"},
  };
  for (const auto& uf : tabela) {
    if (uf.codigo == codigo) return uf.sigla;
  }
  return "";
}

DataHora::DataHora(unsigned ano_, unsigned mes_, unsigned dia_, unsigned hora_, unsigned minuto_,
                   unsigned segundo_)
    : ano(static_cast<uint16_t>(ano_)),
      mes(static_cast<uint8_t>(mes_)),
      dia(static_cast<uint8_t>(dia_)),
      hora(static_cast<uint8_t>(hora_)),
      minuto(static_cast<uint8_t>(minuto_)),
      segundo(static_cast<uint8_t>(segundo_)) {}

DataHora DataHora::agora() {
  time_t t = time(nullptr);
  struct tm tmv {};
  if (!localtime_r(&t, &tmv)) return DataHora();
  return DataHora(static_cast<unsigned>(tmv.tm_year + 1900), static_cast<unsigned>(tmv.tm_mon + 1),
                  static_cast<unsigned>(tmv.tm_mday), static_cast<unsigned>(tmv.tm_hour),
                  static_cast<unsigned>(tmv.tm_min), static_cast<unsigned>(tmv.tm_sec));
}

std::string DataHora::textoData() const {
  char buf[32];
  snprintf(buf, sizeof buf, "%02d/%02d/%04d", dia, mes, ano);
  return buf;
}

std::string DataHora::textoHorario() const {
  char buf[32];
  snprintf(buf, sizeof buf, "%02d:%02d:%02d", hora, minuto, segundo);
  return buf;
}

namespace {
// The child in its own process group with its standard output on a pipe,
// read until it closes, the time limit passes or the output passes its cap;
// in the last two cases the whole group is killed.
bool executarProcesso(const char* programa, bool procurarNoPath, char* const argv[], std::string& saida,
                      unsigned limiteMs, size_t limiteSaida, int* status) {
  // Not popen: its pclose waits for the child without end, and a converter
  // stuck on a bad file would hold the caller (and the API lock) forever.
  int tubo[2];
  if (pipe2(tubo, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t acoes;
  posix_spawnattr_t atributos;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
  posix_spawnattr_init(&atributos);
  // Its own process group, so what the shell starts can be ended with it.
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&atributos, 0);
  pid_t pid = -1;
  const int erro = procurarNoPath ? posix_spawnp(&pid, programa, &acoes, &atributos, argv, environ)
                                  : posix_spawn(&pid, programa, &acoes, &atributos, argv, environ);
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  close(tubo[1]);
  if (erro != 0) {
    close(tubo[0]);
    return false;
  }

  const int64_t prazo = seam::monotonicMs() + limiteMs;
  bool expirou = false;
  char bloco[4096];
  for (;;) {
    const int64_t resta = prazo - seam::monotonicMs();
    if (resta <= 0) {
      expirou = true;
      break;
    }
    struct pollfd p = {tubo[0], POLLIN, 0};
    const int r = poll(&p, 1, static_cast<int>(resta < 100 ? resta : 100));
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) continue;
    const ssize_t n = read(tubo[0], bloco, sizeof bloco);
    if (n > 0) {
      saida.append(bloco, static_cast<size_t>(n));
      if (limiteSaida != 0 && saida.size() > limiteSaida) {
        expirou = true;  // ended like a run past its time
        break;
      }
    } else if (n == 0 || errno != EINTR) {
      break;  // end of output or a read error
    }
  }
  close(tubo[0]);

  // Killed while the shell is still unreaped, so its group id is still its own.
  if (expirou) kill(-pid, SIGKILL);
  bool sucesso = false;
  for (;;) {
    int estado = 0;
    const pid_t w = waitpid(pid, &estado, expirou ? 0 : WNOHANG);
    if (w == pid) {
      // Only a command that ran to its end and said so succeeded: a non-zero
      // exit or a signal means its output can't be trusted.
      sucesso = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
      if (status) *status = estado;
      break;
    }
    if (w < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Output closed but the shell still runs.
    if (seam::monotonicMs() >= prazo) {
      expirou = true;
      kill(-pid, SIGKILL);
      continue;
    }
    seam::sleepMs(5);
  }
  return !expirou && sucesso;
}
}  // namespace

bool executarComando(const std::string& comando, std::string& saida, unsigned limiteMs) {
  char sh[] = "sh", opcao[] = "-c";
  char* argv[] = {sh, opcao, const_cast<char*>(comando.c_str()), nullptr};
  return executarProcesso("/bin/sh", false, argv, saida, limiteMs, 0, nullptr);
}

bool executarComando(const std::vector<std::string>& argumentos, std::string& saida, unsigned limiteMs,
                     size_t limiteSaida, int* status) {
  if (argumentos.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return executarProcesso(argumentos[0].c_str(), true, argv.data(), saida, limiteMs, limiteSaida, status);
}

bool lerArquivoRegular(const std::string& caminho, std::string& conteudo, size_t limite) {
  conteudo.clear();
  const int fd = abrirArquivoRegular(caminho);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && st.st_size >= 0 && static_cast<uintmax_t>(st.st_size) <= limite;
  if (ok) {
    // A file that grows while it is read is taken as it was when opened.
    const size_t tamanho = static_cast<size_t>(st.st_size);
    conteudo.resize(tamanho);
    size_t lidos = 0;
    while (lidos < tamanho) {
      const ssize_t n = read(fd, &conteudo[lidos], tamanho - lidos);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;  // a file that shrank ends early
      lidos += static_cast<size_t>(n);
    }
    conteudo.resize(lidos);
  }
  close(fd);
  if (!ok) conteudo.clear();
  return ok;
}

}  // namespace Misc
