#include "uart/UART.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <iostream>
#include <sstream>

#include "misc/Seams.h"

namespace UART {
namespace {

struct Prefixo {
  const char* nome;
  const char* caminho;
};

// Indexed by code / 256.
const Prefixo kPrefixos[16] = {
    {"COM", nullptr},         {"", nullptr},           {"", nullptr},
    {"", nullptr},            {"", nullptr},           {"", nullptr},
    {"", nullptr},            {"", nullptr},           {"ttyS", "/dev/ttyS"},
    {"tty", "/dev/tty"},      {"ttyACM", "/dev/ttyACM"}, {"usb", "/dev/usb"},
    {"lp", "/dev/usb/lp"},    {"", nullptr},           {"", nullptr},
    {"", nullptr},
};

// Decimal digits at p, as a number 0-255; -1 when there are none or it is larger.
int numero(const char* p) {
  if (!isdigit(static_cast<unsigned char>(*p))) return -1;
  int v = 0;
  for (; isdigit(static_cast<unsigned char>(*p)); ++p) {
    v = v * 10 + (*p - '0');
    if (v > 255) return -1;
  }
  return v;
}

speed_t constanteVelocidade(int baud) {
  switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B115200;
  }
}

}  // namespace

struct termios terminalSettings(const Parameters& p) {
  struct termios t;
  memset(&t, 0, sizeof t);
  t.c_iflag = IGNPAR;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = CREAD | CLOCAL;
  switch (p.bitsDados) {
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    case 8: t.c_cflag |= CS8; break;
    default: t.c_cflag |= CS5; break;
  }
  if (p.paridade != 0) {
    t.c_cflag |= PARENB;
    if (p.paridade == 1) t.c_cflag |= PARODD;
  }
  if (p.bitsParada == 2) t.c_cflag |= CSTOPB;
  if (p.controleFluxo == 0) {
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
  } else if (p.controleFluxo == 1) {
    t.c_cflag &= ~CRTSCTS;
    t.c_iflag |= IXON | IXOFF;
  } else {
    t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
  }
  const speed_t v = constanteVelocidade(p.velocidade);
  cfsetispeed(&t, v);
  cfsetospeed(&t, v);
  return t;
}

PortCode parsePortName(const char* name) {
  if (!name || !*name) return 0;
  if (isdigit(static_cast<unsigned char>(*name))) {
    const int n = numero(name);
    return n < 0 ? 0 : PREFIXO_TTYACM * 256 + n;
  }
  for (int p = 0; p < 16; ++p) {
    const size_t len = strlen(kPrefixos[p].nome);
    if (len == 0 || strncmp(name, kPrefixos[p].nome, len) != 0) continue;
    if (!isdigit(static_cast<unsigned char>(name[len]))) continue;
    const int n = numero(name + len);
    if (n < 0) return 0;
    return p * 256 + n;
  }
  return 0;
}

void formatPortName(std::ostream& out, PortCode code) {
  if (code < 0 || code >= 16 * 256) {
    out << code;
    return;
  }
  if (code == 0) {
    out << "0";
    return;
  }
  out << kPrefixos[code / 256].nome << code % 256;
}

std::string portName(PortCode code) {
  std::ostringstream s;
  formatPortName(s, code);
  return s.str();
}

std::string devicePathOf(PortCode code) {
  if (code < 0 || code >= 16 * 256) return std::string();
  const char* prefixo = kPrefixos[code / 256].caminho;
  if (!prefixo) return std::string();
  return prefixo + std::to_string(code % 256);
}

PortCode codeOfDevicePath(const std::string& path) {
  for (int p = 0; p < 16; ++p) {
    const char* prefixo = kPrefixos[p].caminho;
    if (!prefixo) continue;
    const size_t len = strlen(prefixo);
    if (path.compare(0, len, prefixo) != 0) continue;
    const std::string resto = path.substr(len);
    const int n = numero(resto.c_str());
    // Only the exact form the code formats to ("/dev/ttyS01" is not ttyS1).
    if (n >= 0 && std::to_string(n) == resto) return p * 256 + n;
  }
  return 0;
}

std::string Base::nomePorta() const {
  if (porCaminho) return caminho;
  return portName(porta);
}

int Base::writeTimeout(const void* data, unsigned length, int timeoutMs) {
  std::lock_guard<std::recursive_mutex> g(trava());
  const int limite = timeoutMs < 0 ? 0 : timeoutMs;
  return escrever(data, length, limite, Misc::seam::monotonicMs() + limite);
}

int Base::readTimeout(void* buffer, unsigned size, int timeoutMs) {
  std::lock_guard<std::recursive_mutex> g(trava());
  if (!buffer || size == 0) return 0;
  char* p = static_cast<char*>(buffer);
  const int64_t inicio = Misc::seam::monotonicMs();
  unsigned total = 0;
  for (;;) {
    const int n = read(p + total, static_cast<int>(size - total));
    if (n < 0) return total > 0 ? static_cast<int>(total) : -1;
    total += static_cast<unsigned>(n);
    if (total >= size) break;
    if (Misc::seam::monotonicMs() - inicio > timeoutMs) break;
    // Nothing yet: pause instead of spinning a core on the descriptor.
    if (n == 0) Misc::seam::sleepMs(1);
  }
  return static_cast<int>(total);
}

UART::~UART() { close(); }

bool UART::open() {
  std::lock_guard<std::recursive_mutex> g(trava());
  close();
  porCaminho = false;
  if (porta < 8 * 256) return false;
  const int prefixo = porta / 256;
  if (prefixo < PREFIXO_TTYS || prefixo > PREFIXO_LP) return false;
  const std::string path = devicePathOf(porta);
  if (path.empty() || path.size() > 255) return false;
  return openDevice(path.c_str());
}

bool UART::openDevice(const char* path) {
  std::lock_guard<std::recursive_mutex> g(trava());
  close();
  if (!path || !*path) return false;
  const std::string alvo = Misc::seam::devicePath(path);
  const int f = ::open(alvo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return false;
  fd = f;
  caminho = path;
  // A USB printer-class node is no terminal: it opens, but has no settings.
  terminal_ = tcgetattr(fd, &termiosSalvo) == 0;
  if (terminal_) {
    const struct termios t = terminalSettings(*this);
    tcsetattr(fd, TCSANOW, &t);
    tcflush(fd, TCIOFLUSH);
  }
  return isOpen();
}

void UART::close() {
  std::lock_guard<std::recursive_mutex> g(trava());
  if (fd == -1) return;
  if (terminal_) {
    // tcdrain would wait without end on a line held by flow control: give the
    // output a bounded time to leave instead.
    const int64_t fim = Misc::seam::monotonicMs() + tempoLimiteEscritaMs;
    int pendente = 0;
    while (ioctl(fd, TIOCOUTQ, &pendente) == 0 && pendente > 0 && Misc::seam::monotonicMs() < fim)
      Misc::seam::sleepMs(1);
    // Emptied: let the last characters leave the line. Stuck: drop them, or
    // close itself would wait for them.
    if (pendente <= 0)
      tcdrain(fd);
    else
      tcflush(fd, TCOFLUSH);
    tcsetattr(fd, TCSANOW, &termiosSalvo);
  }
  ::close(fd);
  fd = -1;
  terminal_ = false;
}

int UART::write(const void* data, unsigned length) {
  std::lock_guard<std::recursive_mutex> g(trava());
  return escrever(data, length, tempoLimiteEscritaMs, -1);
}

int UART::escrever(const void* data, unsigned length, int semProgressoMs, int64_t prazo) {
  std::lock_guard<std::recursive_mutex> g(trava());
  if (fd == -1 || !data || length == 0) return 0;
  const char* p = static_cast<const char*>(data);
  unsigned total = 0;
  int64_t ultimoProgresso = Misc::seam::monotonicMs();
  while (total < length) {
    const ssize_t n = ::write(fd, p + total, length - total);
    if (n > 0) {
      total += static_cast<unsigned>(n);
      ultimoProgresso = Misc::seam::monotonicMs();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      reportar("write", errno);
      return total > 0 ? static_cast<int>(total) : -1;
    }
    // The device takes nothing now: wait a little, but not without end.
    const int64_t agora = Misc::seam::monotonicMs();
    if (agora - ultimoProgresso >= semProgressoMs || (prazo >= 0 && agora >= prazo)) {
      reportar("write", ETIMEDOUT);
      return total > 0 ? static_cast<int>(total) : -1;
    }
    Misc::seam::sleepMs(1);
  }
  return static_cast<int>(total);
}

int UART::read(void* buffer, int size) {
  std::lock_guard<std::recursive_mutex> g(trava());
  if (fd == -1 || !buffer || size <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, static_cast<size_t>(size));
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    reportar("read", errno);
    return -1;
  }
}

std::array<unsigned char, 4> UART::modemStatus() {
  std::lock_guard<std::recursive_mutex> g(trava());
  std::array<unsigned char, 4> r{{0, 0, 0, 0}};
  if (fd == -1) return r;
  int linhas = 0;
  if (ioctl(fd, TIOCMGET, &linhas) != 0) return r;
  r[0] = (linhas & TIOCM_DSR) ? 1 : 0;
  r[1] = (linhas & TIOCM_CTS) ? 1 : 0;
  return r;
}

PortCode UART::lerPortCode(std::istream& in) {
  std::string palavra;
  in >> palavra;
  return parsePortName(palavra.c_str());
}

void UART::reportar(const char* operacao, int err) const {
  std::cerr << "UART::" << operacao << " (fd: " << fd << ", '" << caminho << "', '" << strerror(err) << " (" << err
            << ")'" << std::endl;
}

}  // namespace UART
