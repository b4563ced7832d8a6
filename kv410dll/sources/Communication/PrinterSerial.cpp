#include "Communication/PrinterSerial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"

namespace {
const char* const SRC = "sources/Communication/PrinterSerial";
const int SPEED_INDEX_115200 = 7;  // "115200" in Velocidades

// poll() on one descriptor, restarting after signals; the result of poll.
int waitFor(int fd, short events, int64_t ms) {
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

bool retryable(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

CFG& cfg() { return MasterController::getInstance()->cfg; }
}  // namespace

bool PrinterSerial::first_check = true;
int PrinterSerial::lasthour = 0;
int PrinterSerial::lastminute = 0;
int PrinterSerial::lastsecond = 0;

PrinterSerial::PrinterSerial() : fd(-1) {
  static const char* const names[PORT_COUNT] = {
      "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM1", "/dev/ttyS1", "/dev/ttyUSB1",
      "/dev/ttyACM2", "/dev/ttyS2", "/dev/ttyUSB2", "/dev/ttyACM3", "/dev/ttyS3", "/dev/ttyUSB3",
      "/dev/ttyACM4", "/dev/ttyS4", "/dev/ttyUSB4", "/dev/ttyACM5", "/dev/ttyS5", "/dev/ttyUSB5",
      "/dev/ttyACM6", "/dev/ttyS6", "/dev/ttyUSB6", "/dev/ttyACM7", "/dev/ttyS7", "/dev/ttyUSB7",
      "/dev/ttyACM8", "/dev/ttyS8", "/dev/ttyUSB8", "/dev/ttyACM9", "/dev/ttyS9", "/dev/ttyUSB9",
      "/dev/ttyACM10", "/dev/ttyS10", "/dev/ttyUSB10"};
  for (int i = 0; i < PORT_COUNT; ++i) portNames[i] = names[i];
  portNames[PORT_COUNT] = nullptr;
}

PrinterSerial::~PrinterSerial() {
  if (fd >= 0) ::close(fd);
}

int PrinterSerial::startCommunication() {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  const int porta = cfg().PORTA;
  const bool opened = porta >= 0 && porta < PORT_COUNT && open_port(portNames[porta], B115200) == 1;
  if (!opened) return open_port_serial();
  log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterSerial::startCommunication():Abrir a porta.");
  time_out_status();
  cfg().VELOCIDADE = SPEED_INDEX_115200;
  return 1;
}

int PrinterSerial::open_port(const char* path, int speed) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  // Without waiting for carrier: a port with nothing on it must not hold
  // the search. CLOCAL in the line settings keeps it that way afterwards,
  // and every read and write below waits with poll, never in the call.
  const std::string node = Seams::devicePath(path);
  const int d = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (d < 0) {
    log(LogLevel::INFO, SRC, "open_port", __LINE__,
        std::string("PrinterSerial::open_port-linux(): [") + path + ", " + std::to_string(speed) + "] NAO ABERTA.");
    return 0;
  }
  if (configure_port(d, speed) != 1) {
    ::close(d);
    return 0;
  }
  fd = d;
  return 1;
}

int PrinterSerial::configure_port(int d, int speed) {
  struct termios tio;
  if (tcgetattr(d, &tio) != 0) {
    log(LogLevel::ERROR, SRC, "configure_port", __LINE__, "PrinterSerial::open_port-linux: Erro em tcgetattr().");
    return 0;
  }
  cfsetispeed(&tio, static_cast<speed_t>(speed));
  cfsetospeed(&tio, static_cast<speed_t>(speed));
  tio.c_lflag &= ~static_cast<tcflag_t>(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | IEXTEN);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_oflag |= ONLCR;
  tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | PARODD);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF);
  tcsetattr(d, TCSANOW, &tio);
  return 1;
}

bool PrinterSerial::check_comunication() { return PrinterController::getInstance()->sendStatusKV410(); }

int PrinterSerial::open_port_serial() {
  for (int i = 0; i < PORT_COUNT; ++i) {
    if (open_port(portNames[i], B115200) != 1) continue;
    if (!check_comunication()) {
      closeConnection();
      continue;
    }
    cfg().PORTA = i;
    log(LogLevel::INFO, SRC, "open_port_serial", __LINE__, "PrinterSerial::open_portserial():open port success.");
    cfg().VELOCIDADE = SPEED_INDEX_115200;
    // Kept at once, so the next connect (of this process or the next)
    // opens this device instead of searching again.
    MasterController::getInstance()->salvarArquivoINI();
    return 1;
  }
  log(LogLevel::INFO, SRC, "open_port_serial", __LINE__, "PrinterSerial::open_portserial():open port fail.");
  return 0;
}

bool PrinterSerial::time_out_status() {
  return recheckClock(first_check, lasthour, lastminute, lastsecond, SRC,
                      "PrinterSerial::time_out_status(): PRIMEIRA VERIFICACAO!");
}

// Compares the local time with that of the previous start and says how long
// it has been. Changes nothing but the log and its own data.
bool PrinterSerial::recheckClock(bool& first, int& lastH, int& lastM, int& lastS, const char* src,
                                 const char* firstLine) {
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
  if (secondsRule && s - lastS > 30) {
    log(LogLevel::INFO, src, "time_out_status", __LINE__, passou + std::to_string(s - lastS) + " SEGUNDOS .");
    wrote = true;
  }
  lastH = h;
  lastM = m;
  lastS = s;
  return wrote;
}

int PrinterSerial::write_printer(const char* data, int len) {
  if (fd < 0 || data == nullptr || len < 0) return -1;
  if (len == 0) return 0;
  if (waitFor(fd, POLLOUT, WRITE_WAIT_MS) < 0) return -1;
  ssize_t n = ::write(fd, data, static_cast<size_t>(len));
  if (n < 0) {
    if (!retryable(errno)) return -1;  // the line is gone: a second write fails alike
    n = 0;
  }
  int done = static_cast<int>(n);
  if (done == len) return len;
  // The second write of the rest, as a write that waits until the line
  // takes it, bounded so a line held off by flow control can't hang the
  // call. The rest not taken is a failure, never the full length.
  const int64_t deadline = Seams::monotonicMs() + WRITE_REST_MS;
  int idleWaits = 0;  // bounds the wait even if the clock stands still
  while (done < len) {
    const int64_t left = deadline - Seams::monotonicMs();
    if (left <= 0 || idleWaits * WRITE_SLICE_MS >= WRITE_REST_MS) return -1;
    const int r = waitFor(fd, POLLOUT, left < WRITE_SLICE_MS ? left : WRITE_SLICE_MS);
    if (r < 0) return -1;
    if (r == 0) {
      ++idleWaits;
      continue;
    }
    const ssize_t k = ::write(fd, data + done, static_cast<size_t>(len - done));
    if (k < 0) {
      if (!retryable(errno)) return -1;
      ++idleWaits;
      continue;
    }
    if (k == 0) return -1;
    done += static_cast<int>(k);
    idleWaits = 0;
  }
  return len;
}

int PrinterSerial::write_Image(const char* data, int len) { return write_printer(data, len); }

int PrinterSerial::read_printer(char* buf, int size) { return readWithin(fd, buf, size, READ_BUDGET_MS); }

// Byte by byte, so an answer that trickles in is taken whole while the
// budget lasts; VMIN = 0 keeps each read from blocking.
int PrinterSerial::readWithin(int d, char* buf, int size, int budgetMs) {
  if (d < 0 || buf == nullptr || size < 1) return 0;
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
    if (n != 1) break;
    ++got;
  }
  return got;
}

int PrinterSerial::closeConnection() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  return 1;
}
