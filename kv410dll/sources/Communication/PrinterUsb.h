#pragma once
// The USB printer-class transport. Until it is built it never opens, so a connect
// over it fails and nothing is sent.
#include "Communication/AbstractCommunicationPipe.h"

class PrinterUsb : public AbstractCommunicationPipe {
 public:
  PrinterUsb() {}
  ~PrinterUsb() override {}

  int startCommunication() override;
  int read_printer(char* buf, int size) override;
  int write_printer(const char* data, int len) override;
  int write_Image(const char* data, int len) override;
  int closeConnection() override;
};
