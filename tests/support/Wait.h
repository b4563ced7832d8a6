#pragma once
// Bounded waits on an event: the condition is checked every millisecond on
// the monotonic clock until it holds or the time is up. Tests wait on these,
// never on a bare pause.
#include <sys/ioctl.h>

#include <chrono>
#include <thread>

namespace kvtest {

// True when done() held within timeoutMs.
template <class F>
bool waitUntil(F done, int timeoutMs = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// True when at least n bytes are ready to read on fd within timeoutMs.
inline bool waitReadable(int fd, int n, int timeoutMs = 2000) {
  return waitUntil(
      [&] {
        int ready = 0;
        return ioctl(fd, FIONREAD, &ready) == 0 && ready >= n;
      },
      timeoutMs);
}

}  // namespace kvtest
