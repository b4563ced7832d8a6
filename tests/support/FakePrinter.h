#pragma once
// A stand-in printer on 127.0.0.1 (an ephemeral TCP port) or on a
// pseudo-terminal. It records every byte it receives and answers the
// identification (GS I n) and real-time status (DLE EOT n, DLE ENQ n) queries
// with the replies a test sets. It can also stay silent, answer late, trickle
// its answers, stop reading (a stalled printer) or drop the line, so time-outs
// and faults can be tested.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ByteText.h"

namespace kvtest {

class FakePrinter {
 public:
  enum class Transport { Tcp, Pty };
  explicit FakePrinter(Transport t = Transport::Tcp);
  ~FakePrinter();
  FakePrinter(const FakePrinter&) = delete;
  FakePrinter& operator=(const FakePrinter&) = delete;

  // TCP: the port and "127.0.0.1:port".
  int port() const { return port_; }
  std::string address() const;
  // Pty: the slave device's path (what the library opens) and a descriptor of
  // the slave kept by the fake, for tcgetattr.
  const std::string& ptyPath() const { return ptyPath_; }
  int ptySlaveFd() const { return slave_; }

  // Replies. An empty reply means no answer to that query.
  void setIdentity(uint8_t n, const std::string& reply);  // GS I n
  void setStatus(uint8_t n, uint8_t reply);               // DLE EOT n
  void clearStatus(uint8_t n);
  // Answers the next DLE EOT n queries in turn, -1 meaning no answer; the
  // last entry keeps answering once the others are used.
  void setStatusSequence(uint8_t n, const std::vector<int>& replies);
  void setEnquiry(uint8_t n, const std::string& reply);   // DLE ENQ n
  // Any other fixed query: when `request` arrives, send `reply`.
  void setReply(const Bytes& request, const Bytes& reply);

  // Behaviour.
  void setSilent(bool silent);                // record, never answer
  void setReplyDelayMs(int ms);               // answer late
  void setTrickleMs(int ms);                  // one reply byte per interval
  void setStalled(bool stalled);              // stop reading: the sender's buffers fill
  void dropAfter(size_t bytes);               // hang up once this many bytes arrived in a session
  void hangUp();                              // close the current connection (TCP) or the line (pty)
  void setAccepting(bool accept);             // TCP: refuse new connections while false

  // What arrived.
  Bytes received() const;                     // every byte, all sessions
  std::vector<Bytes> sessions() const;        // bytes per TCP connection
  int connections() const;
  void clear();
  // Waits until at least n bytes arrived in all; false on time-out.
  bool waitForBytes(size_t n, int timeoutMs) const;
  // Waits until nothing has arrived for quietMs (at most timeoutMs in all).
  bool waitQuiet(int quietMs, int timeoutMs) const;
  // Sends bytes to the connected peer unasked.
  void send(const Bytes& b);
  // Waits until every byte written to the line so far is in the record:
  // nothing left in the kernel's queues between the writer and the fake (a
  // pseudo-terminal's delivery queue and the fake's input; on TCP the
  // client's unacknowledged bytes and the fake's unread ones). After an entry
  // that writes before it returns, this is the wait for what it sent. False
  // on time-out (a stalled fake never takes its bytes).
  bool waitDelivered(int timeoutMs = 5000) const;
  // The other way: waits until every reply and unasked byte due so far has
  // left the fake and reached the other end's input (TCP: acknowledged).
  bool waitSent(int timeoutMs = 5000) const;
  // Pty: returns once what was written to the slave has left the kernel's
  // delivery queue for the fake's side of the line (at most 5 s). Opening the
  // slave flushes the line, which drops bytes still in that queue; a real
  // line has sent them by the close, so a test calls this before the device
  // is opened again.
  void deliverInTransit();

 private:
  void run();
  void onBytes(const uint8_t* p, size_t n);
  void queueReply(const Bytes& b);
  void closeClient();

  Transport transport_;
  int listen_ = -1, client_ = -1, master_ = -1, slave_ = -1, wake_[2] = {-1, -1};
  int port_ = 0;
  std::string ptyPath_;
  std::thread thread_;
  std::atomic<bool> stop_{false};

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::map<uint8_t, std::string> identity_, enquiry_;
  std::map<uint8_t, uint8_t> status_;
  std::map<uint8_t, std::vector<int>> statusSequence_;
  std::vector<std::pair<Bytes, Bytes>> replies_;
  bool silent_ = false, stalled_ = false, accepting_ = true, hangUp_ = false;
  uint64_t hangUps_ = 0;  // hang-ups carried out by the fake's thread
  int delayMs_ = 0, trickleMs_ = 0;
  size_t dropAfter_ = 0;
  Bytes all_;
  std::vector<Bytes> sessions_;
  Bytes window_;  // the last bytes received, to match queries split across reads
  struct Out {
    uint8_t byte;
    int64_t due;
  };
  std::vector<Out> out_;
  int64_t lastArrival_ = 0;
};

}  // namespace kvtest
