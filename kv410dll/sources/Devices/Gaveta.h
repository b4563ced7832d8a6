#pragma once
// The cash drawer: the ESC p pulse through the printer, and a pulse on the
// modem lines of two serial ports.

class Gaveta {
 public:
  Gaveta() {}
  ~Gaveta() {}

  // ESC p 0 150 255 through the controller; the send result (5 sent).
  int AcionarGavetaGenerica();
  // Writes nothing: the drawer state of that model is not read.
  void Status_GavetaKVB700(char* out);
  // DTR/RTS pulses on /dev/ttyS0 then /dev/ttyS1; 5 after both, 0 when a
  // device does not open.
  int AcionarGavetaKVB700();
};
