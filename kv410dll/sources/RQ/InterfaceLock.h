#pragma once
// Holds lockKV410 for a scope, so every path out of an entry releases it.
#include "KV410DLL.h"

class CallLock {
 public:
  CallLock() { openMutex(); }
  ~CallLock() { release(); }
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;
  void release() {
    if (held_) {
      held_ = false;
      closeMutex();
    }
  }

 private:
  bool held_ = true;
};
