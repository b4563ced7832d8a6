#pragma once
// Helpers of the benchmarks that time one piece of work inside another.
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

// The whole file, or "" when it can't be read.
inline std::string readAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Seconds per call of `work`, over batches of 50 for at least 200 ms.
inline double secondsPerCall(const std::function<void()>& work) {
  using clock = std::chrono::steady_clock;
  int n = 0;
  const auto start = clock::now();
  auto now = start;
  do {
    for (int i = 0; i < 50; ++i) work();
    n += 50;
    now = clock::now();
  } while (now - start < std::chrono::milliseconds(200));
  return std::chrono::duration<double>(now - start).count() / n;
}
