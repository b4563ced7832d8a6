#include "Communication/PrinterUsb.h"

int PrinterUsb::startCommunication() { return 0; }
int PrinterUsb::read_printer(char*, int) { return 0; }
int PrinterUsb::write_printer(const char*, int) { return 0; }
int PrinterUsb::write_Image(const char* data, int len) { return write_printer(data, len); }
int PrinterUsb::closeConnection() { return 1; }
