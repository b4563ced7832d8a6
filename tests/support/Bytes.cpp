/*
 * Compares byte strings for the test macros and, on failure, builds a message with hex dumps of
 * both sides.
 */
#include "support/Bytes.h"

#include <algorithm>

namespace kvtest {

::testing::AssertionResult BytesEqual(const Bytes& expected, const Bytes& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  // Both dumps start up to eight bytes before the difference, to show context: a difference at 20
  // dumps from 12, one at 5 from 0. When one string is a prefix of the other, the offset is the
  // shorter length.
  size_t from = i > 8 ? i - 8 : 0;
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << i << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n  expected[" << from << "..]: " << dump(expected, from)
         << "\n  actual  [" << from << "..]: " << dump(actual, from);
}

::testing::AssertionResult BytesContain(const Bytes& haystack, const Bytes& needle) {
  if (std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing " << dump(needle) << "\n  in " << dump(haystack, 0, 256);
}

}  // namespace kvtest
