#pragma once
// Points where the test rig stands in for the machine: the pauses, the
// monotonic clock behind every time-out, and the fixed device names. The
// shipped library never changes them, so it behaves as the defaults below.
#include <cstdint>
#include <functional>
#include <string>
#include <time.h>

namespace Seams {

// Pauses ms milliseconds (the library expresses pauses in units of 10 ms).
void sleepMs(unsigned long ms);
// Milliseconds of a monotonic clock.
int64_t monotonicMs();
// The node to open for a fixed device name such as "/dev/ttyS0".
std::string devicePath(const std::string& name);
// Seconds of the wall clock (time()), behind the log's dates and weekday.
time_t wallTime();
// Milliseconds of the wall clock (the time of day to the millisecond).
int64_t wallMs();
// The file to load for a library named by its bare file name, such as
// "libTKDRX.so"; by default the name itself, found by the loader's search.
std::string libraryPath(const std::string& name);

// Test rig only.
void setSleep(std::function<void(unsigned long)> fn);
void setClock(std::function<int64_t()> fn);
void setDeviceMap(std::function<std::string(const std::string&)> fn);
void setWallTime(std::function<time_t()> fn);
void setWallMs(std::function<int64_t()> fn);
void setLibraryMap(std::function<std::string(const std::string&)> fn);
void reset();

}  // namespace Seams
