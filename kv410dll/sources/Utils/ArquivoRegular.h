#pragma once
// The one way this library opens an outside file for reading: without
// blocking, and only when it is a regular file. A FIFO, socket or device node
// named like a data file (or a link to one) is refused at once instead of
// hanging the caller or feeding it without end.
#include <cstdio>

namespace ArquivoRegular {

// A stream open for binary reading, or null when the path names no regular
// file that can be read. The caller closes it with fclose.
FILE* abrirLeitura(const char* path);

}  // namespace ArquivoRegular
