#pragma once
// The fiscal samples and the PDF417 tables live beside the project, in
// ../shared/data, when the checkout has them; a clone on its own doesn't.
#include <gtest/gtest.h>

#include <string>

namespace kvtest {
// Full path of `relative` inside the shared data folder, or "" when the folder
// or the file isn't there.
std::string sharedDataPath(const std::string& relative);

// Full path of `relative` inside the project's own test data (tests/data):
// small documents written for the tests, there in every checkout.
std::string projectDataPath(const std::string& relative);
}  // namespace kvtest

// Declares `var` as the path of a shared data file, or skips the case with a
// message naming what is missing.
#define KV_SHARED_FILE_OR_SKIP(var, relative)                                                 \
  const std::string var = ::kvtest::sharedDataPath(relative);                                 \
  if (var.empty())                                                                            \
  GTEST_SKIP() << "shared data file " << (relative) << " not present (../shared/data beside " \
               << "the project); skipped"
