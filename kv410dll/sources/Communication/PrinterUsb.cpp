#include "Communication/PrinterUsb.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "Communication/PrinterSerial.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Communication/PrinterUsb";
const int SPEED_INDEX_115200 = 7;  // "115200" in Velocidades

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

CFG& cfg() { return MasterController::getInstance()->cfg; }
}  // namespace

bool PrinterUsb::first_check = true;
int PrinterUsb::lasthour = 0;
int PrinterUsb::lastminute = 0;
int PrinterUsb::lastsecond = 0;

PrinterUsb::PrinterUsb() : fd(-1) {
  static const char* const names[PORT_COUNT] = {"/dev/usb/lp0", "/dev/usb/lp1", "/dev/usb/lp2", "/dev/usb/lp3",
                                                "/dev/usb/lp4", "/dev/usb/lp5", "/dev/usb/lp6", "/dev/usb/lp7",
                                                "/dev/usb/lp8", "/dev/usb/lp9", "/dev/usb/lp10"};
  for (int i = 0; i < PORT_COUNT; ++i) portNames[i] = names[i];
  portNames[PORT_COUNT] = nullptr;
}

PrinterUsb::~PrinterUsb() {
  if (fd >= 0) ::close(fd);
}

int PrinterUsb::startCommunication() {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  const int porta = cfg().PORTA;
  const bool opened = porta >= 0 && porta < PORT_COUNT && open_port(portNames[porta]) == 1;
  if (!opened) return open_port_serial();
  log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterUsb::startCommunication():Abrir a porta.");
  if (time_out_status())
    log(LogLevel::INFO, SRC, "startCommunication", __LINE__,
        "PrinterUsb::startCommunication():Passou pelo timeout e verificou ptr inst impressora.");
  else
    log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterUsb::startCommunication():Nao passou pelo timeout.");
  cfg().VELOCIDADE = SPEED_INDEX_115200;
  return 1;
}

int PrinterUsb::open_port(const char* path) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
  // Never waits in the call: reads and writes wait with poll, within their budgets.
  const std::string node = Seams::devicePath(path);
  const int d = ::open(node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (d < 0) return 0;
  fd = d;
  return 1;
}

bool PrinterUsb::check_comunication() {
  log(LogLevel::INFO, SRC, "check_comunication", __LINE__, "PrinterUsb::check_comunication(): sendStatusKV410!");
  return PrinterController::getInstance()->sendStatusKV410();
}

int PrinterUsb::open_port_serial() {
  for (int i = 0; i < PORT_COUNT; ++i) {
    if (open_port(portNames[i]) != 1) continue;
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
  log(LogLevel::INFO, SRC, "open_port_serial", __LINE__, "PrinterUSB::open_portserial():open port fail.");
  return 0;
}

bool PrinterUsb::time_out_status() {
  return PrinterSerial::recheckClock(first_check, lasthour, lastminute, lastsecond, SRC,
                                     "PrinterUsb::time_out_status(): PRIMEIRA VERIFICACAO!");
}

int PrinterUsb::write_printer(const char* data, int len) {
  if (len <= 0) return len;
  if (fd < 0 || data == nullptr) return 0;
  const int64_t deadline = Seams::monotonicMs() + WRITE_WAIT_MS;
  int idleWaits = 0;  // bounds the waits even if the clock stands still
  int done = 0;
  while (done < len) {
    const int64_t left = deadline - Seams::monotonicMs();
    const bool canWait = left > 0 && idleWaits * WRITE_SLICE_MS < WRITE_WAIT_MS;
    if (canWait) {
      const int r = waitFor(fd, POLLOUT, left < WRITE_SLICE_MS ? left : WRITE_SLICE_MS);
      if (r < 0) return 0;
      if (r == 0) {
        ++idleWaits;
        continue;
      }
    }
    const ssize_t k = ::write(fd, data + done, static_cast<size_t>(len - done));
    if (k < 0) {
      const bool busy = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      if (busy && canWait) {
        ++idleWaits;
        continue;
      }
      return 0;
    }
    // A write that takes nothing and reports no error would repeat forever.
    if (k == 0) return 0;
    done += static_cast<int>(k);
    if (len > 50) Utils::sleep(10);
  }
  if (len > 200) Utils::sleep(20);
  return len;
}

int PrinterUsb::write_Image(const char* data, int len) { return write_printer(data, len); }

int PrinterUsb::read_printer(char* buf, int size) { return PrinterSerial::readWithin(fd, buf, size, READ_BUDGET_MS); }

int PrinterUsb::closeConnection() {
  if (fd >= 0) ::close(fd);
  fd = -1;
  return 1;
}
