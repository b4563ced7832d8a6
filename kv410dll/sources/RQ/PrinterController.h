#pragma once
// The one gateway between the library and the printer: chooses and owns the
// transport, runs the first-connect set-up (identification of the model and
// its set-up bytes) and passes every send and receive to the transport.
#include "Communication/AbstractCommunicationPipe.h"

class PrinterController {
 public:
  static PrinterController* getInstance();
  ~PrinterController();

  // 1 connected and set up; 0 otherwise.
  int connect();
  // The transport's close result (1); 0 without a transport.
  int disconnect();
  int send(const char* data, int len);
  int sendImage(const char* data, int len);
  int receive(char* buf, int size);
  // Drops a stale answer without waiting longer than the transport must.
  int drain(char* buf, int size);
  bool clearBuffer();

  int connectSerial();
  int connectEthernet();
  int connectUsb();
  void setDevice(AbstractCommunicationPipe* p);
  AbstractCommunicationPipe* getDevice() const { return device; }

  // Identification and set-up.
  bool sendStatusKV410();
  bool Get_Modelo_();
  bool checkReplyStatus();
  bool checkManufacturer();
  bool configurePrinter();
  bool Get_Printer(const char* cmd);
  int StatusPrinter();

  static PrinterController* instance;
  static char commStatus;

 private:
  PrinterController();
  PrinterController(const PrinterController&) = delete;
  PrinterController& operator=(const PrinterController&) = delete;

  // Writes clear buffer and a query, waits, reads into buf (20 bytes; buf
  // has room for a terminator). false, logged, when a step fails.
  bool query(const char* cmd, char* buf, const char* function);

  AbstractCommunicationPipe* device;
};
