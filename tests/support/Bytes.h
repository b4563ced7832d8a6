#pragma once
// Byte strings for tests: written as hex ("1B 40 1D 49 01"), compared as dumps
// that name the first offset where they differ.
#include <gtest/gtest.h>

#include <cstdint>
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

::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual);
// True when needle occurs in haystack; reports both when not.
::testing::AssertionResult BytesContain(const Bytes& haystack, const Bytes& needle);

}  // namespace kvtest

#define EXPECT_BYTES(expected, actual) EXPECT_TRUE(::kvtest::BytesEqual((expected), (actual)))
#define ASSERT_BYTES(expected, actual) ASSERT_TRUE(::kvtest::BytesEqual((expected), (actual)))
