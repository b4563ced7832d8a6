// Every test case runs in its own process (CTest runs one case per process)
// and in a fresh working directory: both libraries keep process-wide state and
// use fixed relative file names ("CONVERSOR.ini", "status", the log files).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestDir.h"

namespace {
std::string g_dir;
}

namespace kvtest {
const std::string& testDir() { return g_dir; }
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kvtest.XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    perror("mkdtemp");
    return 2;
  }
  g_dir = tmpl;
  // Open to all, so cases that drop privileges can still work in it.
  chmod(g_dir.c_str(), 0777);
  if (chdir(g_dir.c_str()) != 0) {
    perror("chdir");
    return 2;
  }
  int rc = RUN_ALL_TESTS();
  if (chdir("/") == 0 && !getenv("KV_KEEP_TESTDIR")) {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  }
  return rc;
}
