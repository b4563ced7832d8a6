#pragma once
// Test stand-ins for the machine behind the port layer: a device map that
// sends every fixed device name either to a stand-in (a pseudo-terminal, a
// regular file) or to a path that does not exist, so no test opens a real
// device node; and a clock that only moves when the code under test pauses.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "misc/Seams.h"
#include "support/TestDir.h"

namespace kvtest {

class DeviceMap {
 public:
  DeviceMap() {
    Misc::seam::setDeviceMap([this](const std::string& name) {
      std::lock_guard<std::mutex> g(mu_);
      asked_.push_back(name);
      auto before = beforeOpen_.find(name);
      if (before != beforeOpen_.end()) before->second();
      auto it = map_.find(name);
      if (it != map_.end()) return it->second;
      std::string flat = name;
      for (char& c : flat)
        if (c == '/') c = '_';
      return testDir() + "/absent/" + flat;
    });
  }
  ~DeviceMap() { Misc::seam::setDeviceMap(nullptr); }
  DeviceMap(const DeviceMap&) = delete;
  DeviceMap& operator=(const DeviceMap&) = delete;

  void map(const std::string& name, const std::string& target) {
    std::lock_guard<std::mutex> g(mu_);
    map_[name] = target;
  }
  // Also runs beforeOpen each time the code asks for the name, just before
  // it opens the device (for a fake printer: FakePrinter::deliverInTransit).
  void map(const std::string& name, const std::string& target, std::function<void()> beforeOpen) {
    std::lock_guard<std::mutex> g(mu_);
    map_[name] = target;
    beforeOpen_[name] = std::move(beforeOpen);
  }
  std::vector<std::string> asked() const {
    std::lock_guard<std::mutex> g(mu_);
    return asked_;
  }
  void clearAsked() {
    std::lock_guard<std::mutex> g(mu_);
    asked_.clear();
  }

 private:
  mutable std::mutex mu_;
  std::map<std::string, std::string> map_;
  std::map<std::string, std::function<void()>> beforeOpen_;
  std::vector<std::string> asked_;
};

// Monotonic time that advances only by the pauses the code takes.
class VirtualClock {
 public:
  VirtualClock() {
    Misc::seam::setClock([this] { return now_.load(); });
    Misc::seam::setSleep([this](unsigned long ms) {
      now_ += static_cast<int64_t>(ms);
      ++sleeps_;
      if (static_cast<long>(ms) > longest_) longest_ = static_cast<long>(ms);
    });
  }
  ~VirtualClock() {
    Misc::seam::setClock(nullptr);
    Misc::seam::setSleep(nullptr);
  }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  int64_t now() const { return now_.load(); }
  long sleeps() const { return sleeps_.load(); }
  long longest() const { return longest_.load(); }

 private:
  std::atomic<int64_t> now_{1000000};
  std::atomic<long> sleeps_{0};
  std::atomic<long> longest_{0};
};

}  // namespace kvtest
