#pragma once
// TCP transport: host and port from CFG::IP_E_PORTA, copied once at
// construction.
#include <netinet/in.h>

#include "Communication/AbstractCommunicationPipe.h"

class PrinterEthernet : public AbstractCommunicationPipe {
 public:
  PrinterEthernet();
  ~PrinterEthernet() override;

  int startCommunication() override;
  int read_printer(char* buf, int size) override;
  int write_printer(const char* data, int len) override;
  int write_Image(const char* data, int len) override;
  int closeConnection() override;
  int discardInput(char* buf, int size) override;

  int getHostIni();
  int open_port();
  void cleanValues();

  // Bounds of the waits, in milliseconds.
  static const int READ_WAIT_MS = 200;  // for the whole of an answer
  static const int WRITE_WAIT_MS = 20000;  // for the whole of a send
  static const int WRITE_SLICE_MS = 200;   // one wait within it
  static const int CONNECT_WAIT_MS = 5000;  // for the connection to be accepted

  const char* getHost() const { return host; }
  const char* getPort() const { return port; }
  bool hasColon() const { return colonFound; }

 private:
  char host[16];
  char port[10];
  char ipPort[26];
  bool colonFound;
  int lastCount;
  int sock;
  struct sockaddr_in serverAddress;
};
