#pragma once
// The byte transport between the library and the printer. Results: start 1
// open / 0 not; read the bytes stored (0 no answer, no terminator added);
// writes 1 or more sent / below 1 not; close always 1. Transports never retry.

class AbstractCommunicationPipe {
 public:
  virtual ~AbstractCommunicationPipe() {}
  virtual int startCommunication() = 0;
  virtual int read_printer(char* buf, int size) = 0;
  virtual int write_printer(const char* data, int len) = 0;
  virtual int write_Image(const char* data, int len) = 0;
  virtual int closeConnection() = 0;

  // Drops a stale answer before a query. The serial and USB reads are
  // bounded already; a transport whose read waits longer overrides this with
  // one that takes only what has already arrived.
  virtual int discardInput(char* buf, int size) { return read_printer(buf, size); }
};
