#include "Communication/PrinterSerial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "Communication/DeviceIo.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"

namespace {
const char* const SRC = "sources/Communication/PrinterSerial";

bool retryable(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

CFG& cfg() { return MasterController::getInstance()->cfg; }
}  // namespace

using DeviceIo::waitFor;

bool PrinterSerial::first_check = true;
int PrinterSerial::lasthour = 0;
int PrinterSerial::lastminute = 0;
int PrinterSerial::lastsecond = 0;

PrinterSerial::PrinterSerial() : DevicePipe(READ_BUDGET_MS) {}

const char* PrinterSerial::portName(int i) const { return i >= 0 && i < PORT_COUNT ? Portslinux[i] : nullptr; }

PrinterSerial::~PrinterSerial() {}

int PrinterSerial::startCommunication() {
  fechar();
  const int porta = cfg().PORTA;
  const bool opened = porta >= 0 && porta < PORT_COUNT && open_port(Portslinux[porta], B115200) == 1;
  if (!opened) return open_port_serial();
  log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterSerial::startCommunication():Abrir a porta.");
  time_out_status();
  cfg().VELOCIDADE = DeviceIo::VELOCIDADE_115200;
  return 1;
}

int PrinterSerial::open_port(const char* path, int speed) {
  fechar();
  // Without waiting for carrier: a port with nothing on it must not hold
  // the search. CLOCAL in the line settings keeps it that way afterwards,
  // and every read and write below waits with poll, never in the call.
  const int d = DeviceIo::abrir(path);
  if (d < 0) {
    log(LogLevel::INFO, SRC, "open_port", __LINE__,
        std::string("PrinterSerial::open_port-linux(): [") + (path ? path : "") + ", " + std::to_string(speed) +
            "] NAO ABERTA.");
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
  const int found = DeviceIo::buscar(
      PORT_COUNT, [this](int i) { return open_port(Portslinux[i], B115200) == 1; },
      [this] { return check_comunication(); }, [this] { closeConnection(); });
  if (found >= 0) {
    DeviceIo::portaEncontrada(found, SRC);
    return 1;
  }
  log(LogLevel::INFO, SRC, "open_port_serial", __LINE__, "PrinterSerial::open_portserial():open port fail.");
  return 0;
}

bool PrinterSerial::time_out_status() {
  return DeviceIo::recheckClock(first_check, lasthour, lastminute, lastsecond, SRC,
                                "PrinterSerial::time_out_status(): PRIMEIRA VERIFICACAO!");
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
