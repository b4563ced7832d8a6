/*
 * Provides bounded waiting and reading on a device descriptor, plus the clock and port bookkeeping
 * around a connection. Descriptors from abrir are non-blocking, so readWithin relies on waitFor to
 * wait for each byte. Times inside a read come from the monotonic clock, while recheckClock uses
 * local wall time.
 */
#include "Communication/DeviceIo.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "RQ/MasterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"

namespace DeviceIo {

int waitFor(int fd, short events, int64_t ms) {
  // A negative timeout would make poll wait without limit.
  if (ms < 0) ms = 0;
  for (;;) {
    struct pollfd p;
    p.fd = fd;
    p.events = events;
    p.revents = 0;
    const int r = poll(&p, 1, static_cast<int>(ms));
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

int abrir(const char* name) {
  if (name == nullptr) return -1;
  const std::string node = Seams::devicePath(name);
  return ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

int readWithin(int d, char* buf, int size, int budgetMs) {
  if (d < 0 || buf == nullptr || size < 1) return 0;
  // The deadline is fixed once and each wait gets only what is left: with a budget of 200 ms, a
  // first byte after 50 ms leaves 150 ms for all the others.
  const int64_t deadline = Seams::monotonicMs() + budgetMs;
  int got = 0;
  while (got < size) {
    const int64_t left = deadline - Seams::monotonicMs();
    if (left <= 0) break;
    if (waitFor(d, POLLIN, left) <= 0) break;
    ssize_t n;
    do {
      n = ::read(d, buf + got, 1);
    } while (n < 0 && errno == EINTR);
    // poll also wakes on a hang-up or error; stopping when no byte comes keeps the loop from
    // spinning, and the bytes already read are still returned.
    if (n != 1) break;
    ++got;
  }
  return got;
}

bool recheckClock(bool& first, int& lastH, int& lastM, int& lastS, const char* src, const char* firstLine) {
  const time_t now = Seams::wallTime();
  struct tm t;
  if (localtime_r(&now, &t) == nullptr) return false;
  const int h = t.tm_hour, m = t.tm_min, s = t.tm_sec;
  const std::string passou = "PrinterController::controlTimeStatus(): PASSOU ";
  bool wrote = false;
  bool secondsRule = false;
  if (first) {
    log(LogLevel::INFO, src, "time_out_status", __LINE__, firstLine);
    first = false;
    wrote = true;
  } else if (lastH < h) {
    if (lastM < m) {
      log(LogLevel::INFO, src, "time_out_status", __LINE__, passou + std::to_string(h - lastH) + " HORAS .");
      wrote = true;
    } else {
      secondsRule = true;
    }
  } else if (lastM >= m) {
    secondsRule = true;
  } else if (lastS < s) {
    log(LogLevel::INFO, src, "time_out_status", __LINE__, passou + std::to_string(m - lastM) + " MINUTO(S) .");
    wrote = true;
  }
  // From 10:05:10 to 10:05:45 the difference is 35, so the seconds are logged; 30 or less logs
  // nothing.
  if (secondsRule && s - lastS > 30) {
    log(LogLevel::INFO, src, "time_out_status", __LINE__, passou + std::to_string(s - lastS) + " SEGUNDOS .");
    wrote = true;
  }
  // Stored even when nothing was logged, so the next call compares with this one.
  lastH = h;
  lastM = m;
  lastS = s;
  return wrote;
}

void portaEncontrada(int index, const char* src) {
  CFG& cfg = MasterController::getInstance()->cfg;
  cfg.PORTA = index;
  log(LogLevel::INFO, src, "open_port_serial", __LINE__, "PrinterSerial::open_portserial():open port success.");
  cfg.VELOCIDADE = VELOCIDADE_115200;
  // Saved after both fields are set, so the file receives the port and the speed together.
  MasterController::getInstance()->salvarArquivoINI();
}

}  // namespace DeviceIo
