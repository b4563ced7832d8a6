#pragma once
// Serial, USB-serial and USB printer-class ports, always opened as Linux device
// nodes. A port is named by a code (prefix * 256 + number) that the PORTA
// setting parses into and formats back from.
#include <termios.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>

namespace UART {

using PortCode = int;

// Name texts and device path prefixes by code prefix (code / 256).
enum : int {
  PREFIXO_COM = 0,
  PREFIXO_TTYS = 8,
  PREFIXO_TTY = 9,
  PREFIXO_TTYACM = 10,
  PREFIXO_USB = 11,
  PREFIXO_LP = 12,
};

// "ttyS3" -> 2051, "12" -> 2572 (a bare number is ttyACM n), "COM3" -> 3;
// 0 when nothing matches or the number does not fit in 0-255.
PortCode parsePortName(const char* name);
// 2560 -> "ttyACM0", 3073 -> "lp1", 0 -> "0".
void formatPortName(std::ostream& out, PortCode code);
std::string portName(PortCode code);
// "/dev/ttyACM1" for 2561; empty when the code has no device path.
std::string devicePathOf(PortCode code);
// The code whose device path is exactly `path` ("/dev/usb/lp1" -> 3073); 0 when
// none is ("/dev/ttyUSB0").
PortCode codeOfDevicePath(const std::string& path);

struct Parameters;
// The terminal settings a port opens with, built from zero (raw, no echo,
// VMIN = VTIME = 0, the speed, size, parity, stop bits and flow control).
struct termios terminalSettings(const Parameters& p);

struct Parameters {
  int porta = 2560;
  int velocidade = 115200;
  int bitsDados = 8;
  int bitsParada = 1;
  int paridade = 0;       // 0 none, 1 odd, other even
  int controleFluxo = 0;  // 0 none, 1 XON/XOFF, other RTS/CTS
};

class Base : public Parameters {
 public:
  explicit Base(const Parameters& p) : Parameters(p) {}
  virtual ~Base() = default;
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  virtual bool open() = 0;
  virtual bool openDevice(const char* path) = 0;
  virtual void close() = 0;
  virtual int write(const void* data, unsigned length) = 0;
  virtual int read(void* buffer, int size) = 0;
  virtual bool isClosed() const = 0;
  virtual bool isOpen() const { return !isClosed(); }
  virtual std::array<unsigned char, 4> modemStatus() = 0;
  virtual int writeTimeout(const void* data, unsigned length, int timeoutMs);
  virtual int readTimeout(void* buffer, unsigned size, int timeoutMs);

  // The name to report: the path when the port was opened by path, else the
  // code's name.
  std::string nomePorta() const;

  // Held across a whole exchange (a query's write and reads, a raster band) so
  // another thread's bytes can't land inside it. Every operation takes it too.
  std::recursive_mutex& trava() const { return trava_; }

  // The device path opened last (the name asked for, before any mapping).
  std::string caminho;
  // Set by whoever opens the port by path, cleared by open().
  bool porCaminho = false;
  // How long a write may go without progress before it fails.
  int tempoLimiteEscritaMs = 1000;

 protected:
  // Writes until all is out, the device made no progress for `semProgressoMs`
  // or the absolute deadline (monotonic ms, < 0: none) passed.
  virtual int escrever(const void* data, unsigned length, int semProgressoMs, int64_t prazo) = 0;

 private:
  mutable std::recursive_mutex trava_;
};

class UART : public Base {
 public:
  explicit UART(const Parameters& p) : Base(p) {}
  ~UART() override;

  bool open() override;
  bool openDevice(const char* path) override;
  void close() override;
  int write(const void* data, unsigned length) override;
  int read(void* buffer, int size) override;
  bool isClosed() const override { return fd == -1; }
  std::array<unsigned char, 4> modemStatus() override;

  // Reads one whitespace-separated word and parses it as a port name.
  static PortCode lerPortCode(std::istream& in);

  int fd = -1;
  struct termios termiosSalvo {};

 protected:
  int escrever(const void* data, unsigned length, int semProgressoMs, int64_t prazo) override;

 private:
  void reportar(const char* operacao, int err) const;
  bool terminal_ = false;
};

}  // namespace UART
