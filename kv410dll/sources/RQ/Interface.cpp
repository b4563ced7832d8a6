// Exported entries of the first library: the call lock and the reader of the
// status file.
#include <cstdio>

#include "KV410DLL.h"
#include "Utils/Log.h"

namespace {
const char* const kSource = "sources/RQ/Interface";
}

extern "C" {

int openMutex(void) {
  try {
    // Logged before waiting, so a caller that blocks has already said so.
    log(LogLevel::INFO, kSource, "openMutex", __LINE__, "ThreadSafe()Abrindo Mutex.");
  } catch (...) {
  }
  return pthread_mutex_lock(&lockKV410);
}

int closeMutex(void) {
  try {
    log(LogLevel::INFO, kSource, "closeMutex", __LINE__, "ThreadSafe()Fechando Mutex.");
  } catch (...) {
  }
  return pthread_mutex_unlock(&lockKV410);
}

int KV410_Consulta_UltimaImpressao(void) {
  openMutex();
  int result = -1;
  // "r+" although it is only read: a status file that can't be written reads
  // as missing, as it always has.
  FILE* f = std::fopen("./status", "r+");
  if (f) {
    char line[100];
    if (std::fgets(line, sizeof line, f)) {
      if (line[0] == '0')
        result = 0;
      else if (line[0] == '1')
        result = 1;
    }
    std::fclose(f);
  }
  closeMutex();
  return result;
}

}  // extern "C"
