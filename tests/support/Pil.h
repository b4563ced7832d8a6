#pragma once
// Images read back by an independent reader: Python's PIL, run as a child
// process from an argument vector with a time limit (Debian's python3-pil,
// installed by scripts/setup.sh).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtest {

// Runs argv[0] (a full path) with argv, no shell; its standard output into
// `out`. False when it could not start, did not end within limitMs (it is
// then killed) or did not exit with status 0.
bool runChild(const std::vector<std::string>& argv, std::string& out, unsigned limitMs);

struct PilImage {
  int width = 0;
  int height = 0;
  std::string mode;          // PIL's mode of the file as opened
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top-down
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, when the file has alpha ("RGBA" mode), else empty
};

// The interpreter that has PIL ("" when none does).
std::string pilPython();
// The image at path as PIL reads it, or nothing when PIL refuses it (`error`
// then holds PIL's message).
std::optional<PilImage> readWithPil(const std::string& path, std::string* error = nullptr);

}  // namespace kvtest

// Skips the case when no interpreter with PIL is installed.
#define KV_PIL_OR_SKIP()                                                             \
  if (::kvtest::pilPython().empty())                                                 \
  GTEST_SKIP() << "python3-pil is not installed (scripts/setup.sh installs it); skipped"
