#pragma once
// Byte strings written as hex ("1B 40 1D 49 01") and shown as dumps.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kvtest {

using Bytes = std::vector<uint8_t>;

// "1B 40", "1b40" and "1B-40" all give {0x1B, 0x40}; other characters are skipped.
Bytes hex(const std::string& text);
Bytes bytes(const std::string& raw);
Bytes concat(std::initializer_list<Bytes> parts);
std::string dump(const Bytes& b, size_t from = 0, size_t max = 64);
// Reads a whole file; empty when it can't be read.
Bytes readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

}  // namespace kvtest
