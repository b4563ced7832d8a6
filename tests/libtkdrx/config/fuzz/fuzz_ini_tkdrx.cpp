// The second library's typed INI reader under libFuzzer: any file loads
// without fault, and once saved, loading
// and saving again gives the same text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/Parametros.h"

namespace {

std::string slurp(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // On a memory file system when there is one: every save is flushed to disk.
  char shm[] = "/dev/shm/kvfuzz-ini2.XXXXXX";
  char tmp[] = "/tmp/kvfuzz-ini2.XXXXXX";
  char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a configuration file is a few hundred bytes
  const char* path = "CONVERSOR.ini";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    TARVIK_DRX::ArquivoConfiguracao a(path);  // loads
    if (!a.salvar()) return 0;
  }
  std::string previous;
  for (int round = 0; round < 2; ++round) {
    {
      TARVIK_DRX::ArquivoConfiguracao b(path);
      if (!b.salvar()) fail("a saved file does not save");
    }
    const std::string now = slurp(path);
    if (round == 1 && now != previous) fail("load and save of a saved file changed it");
    previous = now;
  }
  return 0;
}
