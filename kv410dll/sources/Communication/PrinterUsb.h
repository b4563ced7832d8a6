#pragma once
// USB printer-class transport: the device nodes "/dev/usb/lp0".."/dev/usb/lp10".
// The device is CFG::PORTA of that list; when it does not open, the list is
// searched for a printer that answers the identification. No line settings;
// writes are paced so the printer can take in data faster than it prints.
#include "Communication/DevicePipe.h"

class PrinterUsb : public DevicePipe {
 public:
  PrinterUsb();
  ~PrinterUsb() override;

  int startCommunication() override;
  int write_printer(const char* data, int len) override;

  int open_port(const char* path);
  bool check_comunication();
  int open_port_serial();
  bool time_out_status();

  static const int PORT_COUNT = 11;
  // Budgets, in milliseconds.
  static const int READ_BUDGET_MS = 200;    // for the whole of a read
  static const int WRITE_WAIT_MS = 20000;   // for all the waits of one write
  static const int WRITE_SLICE_MS = 200;    // one wait within it

  // The device list is the exported usblinux.
  const char* portName(int i) const;

  static bool first_check;
  static int lasthour;
  static int lastminute;
  static int lastsecond;
};
