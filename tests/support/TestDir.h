#pragma once
#include <string>

namespace kvtest {
// The case's own temporary working directory (also the current directory).
const std::string& testDir();
}
