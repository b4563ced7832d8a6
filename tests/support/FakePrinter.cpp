#include "support/FakePrinter.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <stdexcept>

namespace kvtest {
namespace {
int64_t nowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
}  // namespace

FakePrinter::FakePrinter(Transport t) : transport_(t) {
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
  if (t == Transport::Tcp) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 8) != 0)
      throw std::runtime_error("fake printer: bind/listen");
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  } else {
    char name[256];
    struct termios tio;
    memset(&tio, 0, sizeof tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    if (openpty(&master_, &slave_, name, &tio, nullptr) != 0) throw std::runtime_error("openpty");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    ptyPath_ = name;
    sessions_.emplace_back();
  }
  thread_ = std::thread([this] { run(); });
}

FakePrinter::~FakePrinter() {
  stop_ = true;
  if (write(wake_[1], "x", 1) < 0) {
  }
  thread_.join();
  for (int fd : {listen_, client_, master_, slave_, wake_[0], wake_[1]})
    if (fd >= 0) close(fd);
}

std::string FakePrinter::address() const { return "127.0.0.1:" + std::to_string(port_); }

void FakePrinter::setIdentity(uint8_t n, const std::string& reply) {
  std::lock_guard<std::mutex> g(mu_);
  identity_[n] = reply;
}
void FakePrinter::setStatus(uint8_t n, uint8_t reply) {
  std::lock_guard<std::mutex> g(mu_);
  status_[n] = reply;
}
void FakePrinter::clearStatus(uint8_t n) {
  std::lock_guard<std::mutex> g(mu_);
  status_.erase(n);
}
void FakePrinter::setStatusSequence(uint8_t n, const std::vector<int>& replies) {
  std::lock_guard<std::mutex> g(mu_);
  statusSequence_[n] = replies;
}
void FakePrinter::setEnquiry(uint8_t n, const std::string& reply) {
  std::lock_guard<std::mutex> g(mu_);
  enquiry_[n] = reply;
}
void FakePrinter::setReply(const Bytes& request, const Bytes& reply) {
  std::lock_guard<std::mutex> g(mu_);
  replies_.emplace_back(request, reply);
}
void FakePrinter::setSilent(bool s) {
  std::lock_guard<std::mutex> g(mu_);
  silent_ = s;
}
void FakePrinter::setReplyDelayMs(int ms) {
  std::lock_guard<std::mutex> g(mu_);
  delayMs_ = ms;
}
void FakePrinter::setTrickleMs(int ms) {
  std::lock_guard<std::mutex> g(mu_);
  trickleMs_ = ms;
}
void FakePrinter::setStalled(bool s) {
  {
    std::lock_guard<std::mutex> g(mu_);
    stalled_ = s;
  }
  if (write(wake_[1], "x", 1) < 0) {
  }
}
void FakePrinter::dropAfter(size_t bytes) {
  std::lock_guard<std::mutex> g(mu_);
  dropAfter_ = bytes;
}
void FakePrinter::hangUp() {
  std::unique_lock<std::mutex> l(mu_);
  hangUp_ = true;
  const uint64_t want = hangUps_ + 1;
  if (write(wake_[1], "x", 1) < 0) {
  }
  // Returns once the line is closed, so the caller sees a hung-up printer.
  cv_.wait_for(l, std::chrono::seconds(5), [&] { return hangUps_ >= want; });
}
void FakePrinter::setAccepting(bool a) {
  std::lock_guard<std::mutex> g(mu_);
  accepting_ = a;
}

Bytes FakePrinter::received() const {
  std::lock_guard<std::mutex> g(mu_);
  return all_;
}
std::vector<Bytes> FakePrinter::sessions() const {
  std::lock_guard<std::mutex> g(mu_);
  return sessions_;
}
int FakePrinter::connections() const {
  std::lock_guard<std::mutex> g(mu_);
  return transport_ == Transport::Tcp ? static_cast<int>(sessions_.size()) : 1;
}
void FakePrinter::clear() {
  std::lock_guard<std::mutex> g(mu_);
  all_.clear();
  for (auto& s : sessions_) s.clear();
  window_.clear();
}

bool FakePrinter::waitForBytes(size_t n, int timeoutMs) const {
  std::unique_lock<std::mutex> l(mu_);
  return cv_.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return all_.size() >= n; });
}

bool FakePrinter::waitQuiet(int quietMs, int timeoutMs) const {
  const int64_t end = nowMs() + timeoutMs;
  for (;;) {
    int64_t last;
    {
      std::lock_guard<std::mutex> g(mu_);
      last = lastArrival_;
    }
    int64_t now = nowMs();
    if (now - last >= quietMs) return true;
    if (now >= end) return false;
    usleep(5000);
  }
}

void FakePrinter::send(const Bytes& b) {
  std::lock_guard<std::mutex> g(mu_);
  int64_t t = nowMs();
  for (uint8_t c : b) out_.push_back({c, t});
  if (write(wake_[1], "x", 1) < 0) {
  }
}

namespace {
enum class Sentido { ToFake, FromFake };
enum class Fila { Send, Receive };

// Loopback TCP connections of the fake's `port`, from the kernel's socket
// table: whether any socket on one side (the clients', whose remote port it
// is, or the fake's own) holds bytes in the given queue.
bool tcpQueued(int port, bool fakeSide, Fila fila) {
  FILE* f = fopen("/proc/net/tcp", "re");
  if (!f) return false;
  char line[512];
  bool busy = false;
  while (!busy && fgets(line, sizeof line, f)) {
    unsigned la, lp, ra, rp, st, tx, rx;
    if (sscanf(line, " %*u: %x:%x %x:%x %x %x:%x", &la, &lp, &ra, &rp, &st, &tx, &rx) != 7) continue;
    const bool side = fakeSide ? static_cast<int>(lp) == port && st != 0x0A /* listening */
                               : static_cast<int>(rp) == port;
    busy = side && (fila == Fila::Send ? tx : rx) > 0;
  }
  fclose(f);
  return busy;
}

// Whether bytes are still on their way in one direction: unacknowledged at
// the sender. Acknowledged bytes are in the receiver's queue.
bool tcpEnRoute(int port, Sentido sentido) {
  return tcpQueued(port, sentido == Sentido::FromFake, Fila::Send);
}
}  // namespace

bool FakePrinter::waitDelivered(int timeoutMs) const {
  const int64_t end = nowMs() + timeoutMs;
  for (;;) {
    {
      // The fake's thread reads and records under this lock: what it has
      // read is in the record.
      std::lock_guard<std::mutex> g(mu_);
      int ready = 0;
      if (transport_ == Transport::Pty) {
        if (master_ < 0) return true;
        // Polling the master runs the kernel's pending delivery to it, but
        // only while its input is empty: so wait for the fake's thread to
        // take what is there, poll, and stop once a poll found nothing left.
        if (ioctl(master_, FIONREAD, &ready) == 0 && ready == 0) {
          struct pollfd p = {master_, POLLIN, 0};
          poll(&p, 1, 0);
          if (ioctl(master_, FIONREAD, &ready) == 0 && ready == 0) return true;
        }
      } else if (!tcpEnRoute(port_, Sentido::ToFake) && !tcpQueued(port_, true, Fila::Receive) &&
                 !(client_ >= 0 && ioctl(client_, FIONREAD, &ready) == 0 && ready > 0)) {
        // The look at what the clients still hold comes first: what they
        // no longer hold is by then in the fake's queue, which comes second.
        return true;
      }
    }
    if (nowMs() >= end) return false;
    usleep(1000);
  }
}

bool FakePrinter::waitSent(int timeoutMs) const {
  const int64_t end = nowMs() + timeoutMs;
  for (;;) {
    {
      std::lock_guard<std::mutex> g(mu_);
      const bool due = !out_.empty() && out_.front().due <= nowMs();
      if (!due) {
        if (transport_ == Transport::Pty) {
          // Polling the slave runs the pending delivery to its input.
          struct pollfd p = {slave_, POLLIN, 0};
          poll(&p, 1, 0);
          return true;
        }
        if (!tcpEnRoute(port_, Sentido::FromFake)) return true;
      }
    }
    if (nowMs() >= end) return false;
    usleep(1000);
  }
}

void FakePrinter::deliverInTransit() {
  if (transport_ == Transport::Pty) waitDelivered(5000);
}

// Called with mu_ held.
void FakePrinter::queueReply(const Bytes& b) {
  if (silent_ || b.empty()) return;
  int64_t t = nowMs() + delayMs_;
  if (!out_.empty()) t = std::max(t, out_.back().due);
  for (uint8_t c : b) {
    out_.push_back({c, t});
    t += trickleMs_;
  }
}

// Called with mu_ held.
void FakePrinter::onBytes(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    all_.push_back(c);
    sessions_.back().push_back(c);
    window_.push_back(c);
    if (window_.size() > 64) window_.erase(window_.begin(), window_.begin() + 32);
    const size_t w = window_.size();
    if (w >= 3) {
      const uint8_t a = window_[w - 3], b = window_[w - 2];
      if (a == 0x1D && b == 0x49) {
        auto it = identity_.find(c);
        if (it != identity_.end()) queueReply(bytes(it->second));
      } else if (a == 0x10 && b == 0x04) {
        auto seq = statusSequence_.find(c);
        auto it = status_.find(c);
        if (seq != statusSequence_.end() && !seq->second.empty()) {
          const int r = seq->second.front();
          if (seq->second.size() > 1) seq->second.erase(seq->second.begin());
          if (r >= 0) queueReply(Bytes{static_cast<uint8_t>(r)});
        } else if (it != status_.end()) {
          queueReply(Bytes{it->second});
        }
      } else if (a == 0x10 && b == 0x05) {
        auto it = enquiry_.find(c);
        if (it != enquiry_.end()) queueReply(bytes(it->second));
      }
    }
    for (const auto& r : replies_)
      if (w >= r.first.size() && std::equal(r.first.begin(), r.first.end(), window_.end() - r.first.size()))
        queueReply(r.second);
  }
  lastArrival_ = nowMs();
  cv_.notify_all();
}

void FakePrinter::closeClient() {
  if (transport_ == Transport::Tcp) {
    if (client_ >= 0) close(client_);
    client_ = -1;
  } else if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
  out_.clear();
}

void FakePrinter::run() {
  uint8_t buf[65536];
  while (!stop_) {
    struct pollfd fds[3];
    int nfds = 0;
    fds[nfds++] = {wake_[0], POLLIN, 0};
    bool stalled, hang;
    int64_t nextDue = -1;
    {
      std::lock_guard<std::mutex> g(mu_);
      stalled = stalled_;
      hang = hangUp_;
      hangUp_ = false;
      if (hang) {
        closeClient();
        ++hangUps_;
        cv_.notify_all();
      }
      if (!out_.empty()) nextDue = out_.front().due;
    }
    const int io = transport_ == Transport::Tcp ? client_ : master_;
    int listenIdx = -1, ioIdx = -1;
    if (transport_ == Transport::Tcp && listen_ >= 0) {
      listenIdx = nfds;
      fds[nfds++] = {listen_, POLLIN, 0};
    }
    if (io >= 0) {
      ioIdx = nfds;
      fds[nfds++] = {io, static_cast<short>(stalled ? 0 : POLLIN), 0};
    }
    int timeout = 50;
    if (nextDue >= 0) timeout = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(50, nextDue - nowMs())));
    if (poll(fds, nfds, timeout) < 0) continue;
    if (fds[0].revents & POLLIN) {
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    if (listenIdx >= 0 && (fds[listenIdx].revents & POLLIN)) {
      int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c >= 0) {
        std::lock_guard<std::mutex> g(mu_);
        if (!accepting_) {
          close(c);
        } else {
          if (client_ >= 0) {
            // A printer serves one connection. What the old one sent before
            // its peer closed it is still waiting here: take it first, or a
            // client that reconnects at once loses the tail of its last write.
            if (!stalled) {
              ssize_t n;
              while ((!dropAfter_ || sessions_.back().size() < dropAfter_) &&
                     (n = read(client_, buf, sizeof buf)) > 0)
                onBytes(buf, static_cast<size_t>(n));
            }
            close(client_);
          }
          // The polled descriptor is gone; its number may already be reused.
          if (io == client_) ioIdx = -1;
          client_ = c;
          sessions_.emplace_back();
          window_.clear();
          out_.clear();
        }
      }
    }
    if (ioIdx >= 0 && (fds[ioIdx].revents & (POLLIN | POLLHUP | POLLERR)) && !stalled) {
      // Read under the lock (the descriptor doesn't block), so no byte is
      // ever taken from the line and not yet in the record.
      std::lock_guard<std::mutex> g(mu_);
      ssize_t n = read(io, buf, sizeof buf);
      if (n > 0) {
        onBytes(buf, static_cast<size_t>(n));
        if (dropAfter_ && sessions_.back().size() >= dropAfter_) {
          dropAfter_ = 0;
          closeClient();
        }
      } else if (n == 0 && transport_ == Transport::Tcp) {
        closeClient();
      }
      // A pty master reads EIO while no one holds the slave; the fake holds it.
    }
    // Send the replies that are due.
    std::lock_guard<std::mutex> g(mu_);
    const int out = transport_ == Transport::Tcp ? client_ : master_;
    int64_t now = nowMs();
    size_t k = 0;
    while (k < out_.size() && out_[k].due <= now && out >= 0) {
      uint8_t c = out_[k].byte;
      // A client that has gone away must not kill the test with SIGPIPE.
      const ssize_t w = transport_ == Transport::Tcp ? ::send(out, &c, 1, MSG_NOSIGNAL) : write(out, &c, 1);
      if (w != 1) break;
      ++k;
    }
    out_.erase(out_.begin(), out_.begin() + k);
  }
}

}  // namespace kvtest
