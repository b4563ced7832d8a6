// The first library's reader of "CONVERSOR.ini" under libFuzzer: any file
// loads or is refused without fault, and once saved, loading and saving again
// gives the same text (the first save may cut a value too long for its field).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "RQ/MasterController.h"
#include "Utils/ConfigIni.h"
#include "Utils/Seams.h"

namespace {

std::string slurp(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void put(const char* path, const uint8_t* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // On a memory file system when there is one: every save is flushed to disk.
  char shm[] = "/dev/shm/kvfuzz-ini1.XXXXXX";
  char tmp[] = "/tmp/kvfuzz-ini1.XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  Seams::setSleep([](unsigned long) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a configuration file is a few hundred bytes
  const char* path = "CONVERSOR.ini";
  put(path, data, size);
  CFG a;
  std::memset(&a, 0, sizeof a);
  const int rc = CarregarINI(path, &a);
  if (rc != 0 && rc != 1) fail("load answer");
  if (rc != 1) return 0;
  if (SalvarINI(path, &a) != 1) return 0;  // a text the parser refuses is left alone
  std::string previous;
  for (int round = 0; round < 2; ++round) {
    CFG b;
    std::memset(&b, 0, sizeof b);
    if (CarregarINI(path, &b) != 1) fail("a saved file does not load");
    if (SalvarINI(path, &b) != 1) fail("a saved file does not save");
    const std::string now = slurp(path);
    if (round == 1 && now != previous) fail("load and save of a saved file changed it");
    previous = now;
  }
  return 0;
}
