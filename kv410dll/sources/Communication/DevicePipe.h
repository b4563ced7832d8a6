#pragma once
// The part the serial and USB transports share: one device node, opened by
// them, closed here; reads within the transport's budget; images written
// like any other bytes.
#include <unistd.h>

#include "Communication/AbstractCommunicationPipe.h"
#include "Communication/DeviceIo.h"

class DevicePipe : public AbstractCommunicationPipe {
 public:
  ~DevicePipe() override { fechar(); }

  int read_printer(char* buf, int size) override { return DeviceIo::readWithin(fd, buf, size, readBudgetMs); }
  int write_Image(const char* data, int len) override { return write_printer(data, len); }
  int closeConnection() override {
    fechar();
    return 1;
  }

  int descriptor() const { return fd; }

 protected:
  explicit DevicePipe(int readBudget) : fd(-1), readBudgetMs(readBudget) {}
  void fechar() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  int fd;

 private:
  DevicePipe(const DevicePipe&) = delete;
  DevicePipe& operator=(const DevicePipe&) = delete;

  const int readBudgetMs;
};
