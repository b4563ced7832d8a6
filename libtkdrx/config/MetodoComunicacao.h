#pragma once

namespace TARVIK_DRX {

// How the printer is reached; only stored and written back ("USB", "SERIAL",
// "ETHERNET").
enum MetodoComunicacao { USB = 0, SERIAL = 1, ETHERNET = 2 };

}  // namespace TARVIK_DRX
