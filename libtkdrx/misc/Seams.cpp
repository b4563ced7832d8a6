#include "misc/Seams.h"

#include <time.h>

#include <new>

namespace {
// Never destroyed: the facade is destroyed at exit after these would be (they
// are made on first use, after it), and its engine still sleeps and reads the
// clock while it drains and closes the port. Kept in static storage, not on
// the heap, so unloading the library leaves nothing behind.
template <class F>
F& permanente() {
  alignas(F) static unsigned char espaco[sizeof(F)];
  static F* f = new (espaco) F();
  return *f;
}
std::function<void(unsigned long)>& sleeper() { return permanente<std::function<void(unsigned long)>>(); }
std::function<int64_t()>& clockFn() { return permanente<std::function<int64_t()>>(); }
std::function<std::string(const std::string&)>& deviceMap() {
  return permanente<std::function<std::string(const std::string&)>>();
}
}  // namespace

namespace Misc {
namespace seam {

void sleepMs(unsigned long ms) {
  if (sleeper()) {
    sleeper()(ms);
    return;
  }
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  while (nanosleep(&ts, &ts) != 0) {
  }
}

int64_t monotonicMs() {
  if (clockFn()) return clockFn()();
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string devicePath(const std::string& name) {
  if (deviceMap()) return deviceMap()(name);
  return name;
}

void setSleep(std::function<void(unsigned long)> fn) { sleeper() = std::move(fn); }
void setClock(std::function<int64_t()> fn) { clockFn() = std::move(fn); }
void setDeviceMap(std::function<std::string(const std::string&)> fn) { deviceMap() = std::move(fn); }
void reset() {
  sleeper() = nullptr;
  clockFn() = nullptr;
  deviceMap() = nullptr;
}

}  // namespace seam
}  // namespace Misc
