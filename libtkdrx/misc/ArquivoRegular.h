#pragma once
// Opening outside files the library reads: a FIFO in a file's place would
// hold the open until a writer came, and a device could feed bytes without
// end, so only regular files are taken, opened without blocking.
#include <string>

namespace Misc {

// A read-only descriptor (close-on-exec) of the regular file at `caminho`,
// or -1 when it can't be opened or is not a regular file.
int abrirArquivoRegular(const std::string& caminho);

}  // namespace Misc
