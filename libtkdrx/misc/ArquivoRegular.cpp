/*
 * Opens a path read-only, then tests the open descriptor, so the type checked is the opened file's
 * own.
 */
#include "misc/ArquivoRegular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Misc {

int abrirArquivoRegular(const std::string& caminho) {
  const int fd = open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace Misc
