#pragma once
// Byte comparisons for tests: dumps that name the first offset where two
// byte strings differ.
#include <gtest/gtest.h>

#include "support/ByteText.h"

namespace kvtest {

::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual);
// True when needle occurs in haystack; reports both when not.
::testing::AssertionResult BytesContain(const Bytes& haystack, const Bytes& needle);

}  // namespace kvtest

#define EXPECT_BYTES(expected, actual) EXPECT_TRUE(::kvtest::BytesEqual((expected), (actual)))
#define ASSERT_BYTES(expected, actual) ASSERT_TRUE(::kvtest::BytesEqual((expected), (actual)))
