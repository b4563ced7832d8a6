#include "Utils/Seams.h"

#include <sys/time.h>
#include <time.h>

namespace {
std::function<void(unsigned long)>& sleeper() {
  static std::function<void(unsigned long)> fn;
  return fn;
}
std::function<int64_t()>& clockFn() {
  static std::function<int64_t()> fn;
  return fn;
}
std::function<std::string(const std::string&)>& deviceMap() {
  static std::function<std::string(const std::string&)> fn;
  return fn;
}
std::function<time_t()>& wallFn() {
  static std::function<time_t()> fn;
  return fn;
}
std::function<int64_t()>& wallMsFn() {
  static std::function<int64_t()> fn;
  return fn;
}
std::function<std::string(const std::string&)>& libraryMap() {
  static std::function<std::string(const std::string&)> fn;
  return fn;
}
}  // namespace

namespace Seams {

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

time_t wallTime() {
  if (wallFn()) return wallFn()();
  return time(nullptr);
}

int64_t wallMs() {
  if (wallMsFn()) return wallMsFn()();
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

std::string libraryPath(const std::string& name) {
  if (libraryMap()) return libraryMap()(name);
  return name;
}

void setSleep(std::function<void(unsigned long)> fn) { sleeper() = std::move(fn); }
void setClock(std::function<int64_t()> fn) { clockFn() = std::move(fn); }
void setDeviceMap(std::function<std::string(const std::string&)> fn) { deviceMap() = std::move(fn); }
void setWallTime(std::function<time_t()> fn) { wallFn() = std::move(fn); }
void setLibraryMap(std::function<std::string(const std::string&)> fn) { libraryMap() = std::move(fn); }
void setWallMs(std::function<int64_t()> fn) { wallMsFn() = std::move(fn); }
void reset() {
  wallFn() = nullptr;
  wallMsFn() = nullptr;
  sleeper() = nullptr;
  clockFn() = nullptr;
  deviceMap() = nullptr;
  libraryMap() = nullptr;
}

}  // namespace Seams
