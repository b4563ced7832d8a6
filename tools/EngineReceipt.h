#pragma once
// The second library's raster engine, linked into the demo: ESC/POS in, the
// bytes its worker thread streamed to a fake printer on a pseudo-terminal out.
#include <cstdint>
#include <string>
#include <vector>

struct EngineRun {
  bool drained = false;           // the ring emptied before the time-out
  std::vector<uint8_t> received;  // what the printer got after its set-up
  bool saved = false;             // the job was also saved as an image file
};

// Every wait is bounded (a few seconds at most). With savePath, the same job
// then goes through the engine again, saved as a 1-bit BMP there instead of
// printed.
EngineRun renderThroughEngine(const std::vector<uint8_t>& escpos, const std::string& savePath = "");
