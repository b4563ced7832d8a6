#include "Utils/ArquivoRegular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArquivoRegular {

FILE* abrirLeitura(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Reads of a regular file never wait; the flag only mattered for the open.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FILE* f = fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return f;
}

}  // namespace ArquivoRegular
