#include "Communication/PrinterEthernet.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Communication/DeviceIo.h"
#include "RQ/MasterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Communication/PrinterEthernet";
}  // namespace

using DeviceIo::waitFor;

PrinterEthernet::PrinterEthernet() : colonFound(false), lastCount(0), sock(-1) {
  memset(host, 0, sizeof host);
  memset(port, 0, sizeof port);
  memset(ipPort, 0, sizeof ipPort);
  memset(&serverAddress, 0, sizeof serverAddress);
  const CFG& cfg = MasterController::getInstance()->cfg;
  // A setting that fills the whole field may have been cut on its way in;
  // its first 25 characters could name another port or machine, so it is
  // left out and refused like an empty one.
  const size_t n = strnlen(cfg.IP_E_PORTA, sizeof cfg.IP_E_PORTA);
  if (n < sizeof ipPort) memcpy(ipPort, cfg.IP_E_PORTA, n);
}

PrinterEthernet::~PrinterEthernet() {
  if (sock >= 0) close(sock);
}

int PrinterEthernet::getHostIni() {
  if (strncmp(ipPort, "NULL", 4) == 0 || ipPort[0] == 0) {
    log(LogLevel::ERROR, SRC, "getHostIni", __LINE__, "PrinterEthernet: IP da impressora incorreto !");
    return 0;
  }
  const char* colon = strchr(ipPort, ':');
  const size_t hostLen = colon ? static_cast<size_t>(colon - ipPort) : strlen(ipPort);
  const char* portText = colon ? colon + 1 : "3000";
  // Refused rather than cut: a cut address would reach some other machine.
  if (hostLen >= sizeof host || strlen(portText) >= sizeof port) {
    log(LogLevel::ERROR, SRC, "getHostIni", __LINE__, "PrinterEthernet: IP da impressora incorreto !");
    return 0;
  }
  memset(host, 0, sizeof host);
  memset(port, 0, sizeof port);
  if (colon) {
    colonFound = true;
    log(LogLevel::INFO, SRC, "getHostIni", __LINE__, "PrintherEthernet: Achou dois pontos.");
  }
  memcpy(host, ipPort, hostLen);
  log(LogLevel::INFO, SRC, "getHostIni", __LINE__, std::string("PrintherEthernet: Host = ") + host);
  memcpy(port, portText, strlen(portText));
  log(LogLevel::INFO, SRC, "getHostIni", __LINE__, std::string("PrintherEthernet: Porta = ") + port);
  return 1;
}

int PrinterEthernet::open_port() {
  if (getHostIni() == 0) return 0;
  sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) {
    log(LogLevel::ERROR, SRC, "open_port", __LINE__, "PrinterEthernet.open_port-linux: Erro no Socket.");
    return 0;
  }
  // The port's leading digits; none, or a number no port can have, gives 0.
  unsigned long number = 0;
  for (const char* p = port; *p >= '0' && *p <= '9' && number <= 65535; ++p) number = number * 10 + (*p - '0');
  if (number > 65535) number = 0;
  memset(&serverAddress, 0, sizeof serverAddress);
  serverAddress.sin_family = AF_INET;
  serverAddress.sin_port = htons(static_cast<uint16_t>(number));
  serverAddress.sin_addr.s_addr = inet_addr(host);
  // Connected without blocking, so a printer that never answers the
  // handshake can't hold the till for the system's minutes-long time-out.
  const int flags = fcntl(sock, F_GETFL, 0);
  fcntl(sock, F_SETFL, flags | O_NONBLOCK);
  int r = ::connect(sock, reinterpret_cast<struct sockaddr*>(&serverAddress), sizeof serverAddress);
  if (r != 0 && (errno == EINPROGRESS || errno == EINTR)) {
    r = -1;
    if (waitFor(sock, POLLOUT, CONNECT_WAIT_MS) > 0) {
      int err = 0;
      socklen_t len = sizeof err;
      if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) r = 0;
    }
  }
  if (r == 0) fcntl(sock, F_SETFL, flags);
  if (r != 0) {
    log(LogLevel::ERROR, SRC, "open_port", __LINE__, "PrinterEthernet.open_port-linux: Erro na conex\xE3o do Socket.");
    close(sock);
    sock = -1;
    return 0;
  }
  return 1;
}

int PrinterEthernet::startCommunication() {
  if (sock >= 0) {
    close(sock);
    sock = -1;
  }
  return open_port();
}

int PrinterEthernet::write_printer(const char* data, int len) {
  if (sock < 0 || data == nullptr || len <= 0) return 0;
  const int64_t deadline = Seams::monotonicMs() + WRITE_WAIT_MS;
  int sent = 0;
  int idleWaits = 0;  // bounds the wait even if the clock stands still
  while (sent < len) {
    int64_t left = deadline - Seams::monotonicMs();
    if (left <= 0 || idleWaits * WRITE_SLICE_MS >= WRITE_WAIT_MS) {
      lastCount = sent;
      log(LogLevel::ERROR, SRC, "write_printer", __LINE__, "PrinterEthernet.write-linux: Erro no envio dos dados.");
      return 0;
    }
    const int r = waitFor(sock, POLLOUT, static_cast<int>(left < WRITE_SLICE_MS ? left : WRITE_SLICE_MS));
    if (r < 0) return 0;
    if (r == 0) {
      ++idleWaits;
      continue;
    }
    const ssize_t n = ::send(sock, data + sent, static_cast<size_t>(len - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      lastCount = -1;
      log(LogLevel::ERROR, SRC, "write_printer", __LINE__, "PrinterEthernet.write-linux: Erro no envio dos dados.");
      return 0;
    }
    sent += static_cast<int>(n);
    idleWaits = 0;
  }
  lastCount = sent;
  // Gives the printer time to take in a block before the next one.
  if ((len > 50 && len < 200) || len > 200) Utils::sleep(5);
  return sent;
}

int PrinterEthernet::write_Image(const char* data, int len) { return write_printer(data, len); }

int PrinterEthernet::read_printer(char* buf, int size) {
  lastCount = 0;
  if (sock < 0 || buf == nullptr || size <= 0) return 0;
  // As the USB read: what arrives within 200 ms for the whole call, or until
  // the buffer is full. An answer may come in more than one segment.
  const int64_t deadline = Seams::monotonicMs() + READ_WAIT_MS;
  int got = 0;
  for (int waits = 0; got < size && waits <= size; ++waits) {
    const int64_t left = deadline - Seams::monotonicMs();
    if (left <= 0) break;
    if (waitFor(sock, POLLIN, static_cast<int>(left)) <= 0) break;
    const ssize_t n = ::recv(sock, buf + got, static_cast<size_t>(size - got), MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      log(LogLevel::ERROR, SRC, "read_printer", __LINE__, "PrinterEthernet.write-linux: Erro ao receber os dados.");
      break;
    }
    if (n == 0) break;  // the printer closed the connection
    got += static_cast<int>(n);
  }
  lastCount = got;
  return got;
}

int PrinterEthernet::discardInput(char* buf, int size) {
  if (sock < 0 || buf == nullptr || size <= 0) return 0;
  const ssize_t n = ::recv(sock, buf, static_cast<size_t>(size), MSG_DONTWAIT);
  return n > 0 ? static_cast<int>(n) : 0;
}

int PrinterEthernet::closeConnection() {
  if (sock >= 0) close(sock);
  sock = -1;
  return 1;
}

void PrinterEthernet::cleanValues() {}
