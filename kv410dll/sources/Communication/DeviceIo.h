#pragma once
// What the serial and USB transports do alike on a device node: open it
// without waiting, wait on it with a bound, read within a budget, search
// their device list, and keep the port the search found.
#include <cstdint>

namespace DeviceIo {

// "115200" in Velocidades: the only speed these lines run at.
const int VELOCIDADE_115200 = 7;

// poll() on one descriptor, restarting after signals; the result of poll.
int waitFor(int fd, short events, int64_t ms);

// Opens the node the fixed device name stands for (through the device seam),
// read-write, without a controlling terminal and without waiting for
// carrier; -1 when it does not open (a missing name never opens).
int abrir(const char* name);

// A read of at most `size` bytes within one budget for the whole call, byte
// by byte, so an answer that trickles in is taken whole while it lasts.
int readWithin(int fd, char* buf, int size, int budgetMs);

// Compares the local time with that of the previous start and says how long
// it has been. Changes nothing but the log and the clock data it is given.
bool recheckClock(bool& first, int& hour, int& minute, int& second, const char* src, const char* firstLine);

// The search: for each of `count` devices in order, `abre(i)` opens it
// (true when open) and `identifica()` probes it; a device that opens but
// does not answer is closed with `fecha()`. The index found, or -1.
template <typename Abre, typename Identifica, typename Fecha>
int buscar(int count, Abre abre, Identifica identifica, Fecha fecha) {
  for (int i = 0; i < count; ++i) {
    if (!abre(i)) continue;
    if (identifica()) return i;
    fecha();
  }
  return -1;
}

// After the search found device `index`: records it and the line speed,
// and saves the configuration at once, so the next connect (of this process
// or the next) opens this device instead of searching again.
void portaEncontrada(int index, const char* src);

}  // namespace DeviceIo
