#pragma once
// Serial transport: on-board ports, USB serial adapters and USB devices of
// the communication class. The line always runs raw at 115200 baud, 8N1.
// The device is CFG::PORTA of the list below; when that does not open, the
// list is searched for a printer that answers the identification.
#include "Communication/DevicePipe.h"

class PrinterSerial : public DevicePipe {
 public:
  PrinterSerial();
  ~PrinterSerial() override;

  int startCommunication() override;
  int write_printer(const char* data, int len) override;

  int open_port(const char* path, int speed);
  int configure_port(int fd, int speed);
  bool check_comunication();
  int open_port_serial();
  bool time_out_status();

  static const int PORT_COUNT = 33;
  // Budgets, in milliseconds.
  static const int READ_BUDGET_MS = 100;     // for the whole of a read
  static const int WRITE_WAIT_MS = 1000;     // before the first write
  static const int WRITE_REST_MS = 20000;    // for the bytes the first write left
  static const int WRITE_SLICE_MS = 200;     // one wait within that

  // The device list is the exported Portslinux.
  const char* portName(int i) const;

  static bool first_check;
  static int lasthour;
  static int lastminute;
  static int lastsecond;
};
