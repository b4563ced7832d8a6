/*
 * Opens a cash drawer in one of two ways: a five-byte pulse command sent through the
 * PrinterController, or a timed swap of the modem control lines on two serial ports in turn.
 */
#include "Devices/Gaveta.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "RQ/PrinterController.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

namespace {
// Opened without waiting for carrier and without becoming our terminal.
int openLine(const char* name) {
  return open(Seams::devicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Reads the current bits first, so lines named in neither mask keep their state.
void setLines(int fd, int clear, int set) {
  int bits = 0;
  ioctl(fd, TIOCMGET, &bits);
  bits &= ~clear;
  bits |= set;
  ioctl(fd, TIOCMSET, &bits);
}
}  // namespace

int Gaveta::AcionarGavetaGenerica() {
  static const char pulse[5] = {0x1B, 0x70, 0x00, static_cast<char>(0x96), static_cast<char>(0xFF)};
  return PrinterController::getInstance()->sendImage(pulse, 5);
}

void Gaveta::Status_GavetaKVB700(char*) {}

int Gaveta::AcionarGavetaKVB700() {
  int fd = openLine("/dev/ttyS0");
  printf("/dev/ttyS0 handle>>>>>>>>>>>>>>>>>>> %d\n", fd);
  if (fd < 0) return 0;
  setLines(fd, TIOCM_DTR, TIOCM_RTS);
  Utils::sleep(50);
  setLines(fd, TIOCM_RTS, TIOCM_DTR);
  printf("%d", fd);
  close(fd);

  fd = openLine("/dev/ttyS1");
  printf("/dev/ttyS1 handle>>>>>>>>>>>>>>>>>>> %d\n", fd);
  // By now the first port has had its pulse, so 0 here doesn't mean that nothing was done.
  if (fd < 0) return 0;
  // Only DTR moves on this port; RTS stays as found.
  setLines(fd, TIOCM_DTR, 0);
  Utils::sleep(50);
  setLines(fd, 0, TIOCM_DTR);
  printf("%d", fd);
  close(fd);
  return 5;
}
