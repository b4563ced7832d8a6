/*
 * Drives a USB printer through a device node, with the descriptor kept by DevicePipe.
 * startCommunication tries the node numbered by cfg().PORTA and, if that fails, hands the whole
 * list to DeviceIo::buscar with callbacks that open, identify and close. Writing is a loop of poll
 * and non-blocking write calls under one time budget. The static clock fields are shared by all
 * instances.
 */
#include "Communication/PrinterUsb.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "Communication/DeviceIo.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Utils/Log.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Communication/PrinterUsb";

CFG& cfg() { return MasterController::getInstance()->cfg; }
}  // namespace

using DeviceIo::waitFor;

bool PrinterUsb::first_check = true;
int PrinterUsb::lasthour = 0;
int PrinterUsb::lastminute = 0;
int PrinterUsb::lastsecond = 0;

PrinterUsb::PrinterUsb() : DevicePipe(READ_BUDGET_MS) {}

const char* PrinterUsb::portName(int i) const { return i >= 0 && i < PORT_COUNT ? usblinux[i] : nullptr; }

PrinterUsb::~PrinterUsb() {}

int PrinterUsb::startCommunication() {
  fechar();
  const int porta = cfg().PORTA;
  // The range check has to come first, since PORTA indexes usblinux directly; a value such as 11
  // or -1 goes straight to the search instead.
  const bool opened = porta >= 0 && porta < PORT_COUNT && open_port(usblinux[porta]) == 1;
  if (!opened) return open_port_serial();
  log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterUsb::startCommunication():Abrir a porta.");
  // The result only picks the log line; the connection counts as started either way.
  if (time_out_status())
    log(LogLevel::INFO, SRC, "startCommunication", __LINE__,
        "PrinterUsb::startCommunication():Passou pelo timeout e verificou ptr inst impressora.");
  else
    log(LogLevel::INFO, SRC, "startCommunication", __LINE__, "PrinterUsb::startCommunication():Nao passou pelo timeout.");
  cfg().VELOCIDADE = DeviceIo::VELOCIDADE_115200;
  return 1;
}

int PrinterUsb::open_port(const char* path) {
  // Closes any earlier node first, so the search can call this once per candidate without leaking
  // descriptors.
  fechar();
  // Never waits in the call: reads and writes wait with poll, within their budgets.
  const int d = DeviceIo::abrir(path);
  if (d < 0) return 0;
  fd = d;
  return 1;
}

bool PrinterUsb::check_comunication() {
  log(LogLevel::INFO, SRC, "check_comunication", __LINE__, "PrinterUsb::check_comunication(): sendStatusKV410!");
  return PrinterController::getInstance()->sendStatusKV410();
}

int PrinterUsb::open_port_serial() {
  const int found = DeviceIo::buscar(
      PORT_COUNT, [this](int i) { return open_port(usblinux[i]) == 1; }, [this] { return check_comunication(); },
      [this] { closeConnection(); });
  if (found >= 0) {
    DeviceIo::portaEncontrada(found, SRC);
    return 1;
  }
  log(LogLevel::INFO, SRC, "open_port_serial", __LINE__, "PrinterUSB::open_portserial():open port fail.");
  return 0;
}

bool PrinterUsb::time_out_status() {
  return DeviceIo::recheckClock(first_check, lasthour, lastminute, lastsecond, SRC,
                                "PrinterUsb::time_out_status(): PRIMEIRA VERIFICACAO!");
}

// Returns len when everything was written and 0 on failure, even if part of the data had already
// gone out. An empty or negative len is handed back before the descriptor is looked at.
int PrinterUsb::write_printer(const char* data, int len) {
  if (len <= 0) return len;
  if (fd < 0 || data == nullptr) return 0;
  const int64_t deadline = Seams::monotonicMs() + WRITE_WAIT_MS;
  int idleWaits = 0;  // bounds the waits even if the clock stands still
  int done = 0;
  while (done < len) {
    const int64_t left = deadline - Seams::monotonicMs();
    // Once the budget is spent, or after 100 idle waits of 200 ms, one write is still tried
    // without polling; if the device is still busy, the call gives up. Progress doesn't reset
    // idleWaits, so the limit covers the whole call.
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
