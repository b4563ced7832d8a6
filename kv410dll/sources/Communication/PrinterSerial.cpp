#include "Communication/PrinterSerial.h"

int PrinterSerial::startCommunication() { return 0; }
int PrinterSerial::read_printer(char*, int) { return 0; }
int PrinterSerial::write_printer(const char*, int) { return 0; }
int PrinterSerial::write_Image(const char* data, int len) { return write_printer(data, len); }
int PrinterSerial::closeConnection() { return 1; }
