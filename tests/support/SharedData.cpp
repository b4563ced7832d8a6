/*
 * Builds test data paths from environment variables; only the shared path is checked on disk.
 */
#include "support/SharedData.h"

#include <sys/stat.h>

#include <cstdlib>

namespace kvtest {

std::string sharedDataPath(const std::string& relative) {
  const char* dir = std::getenv("KV_SHARED_DATADIR");
  // An empty value would otherwise make the path start at the root folder.
  if (!dir || !*dir) return "";
  const std::string path = std::string(dir) + "/" + relative;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  return path;
}

std::string projectDataPath(const std::string& relative) {
  const char* dir = std::getenv("KV_PROJECT_DATADIR");
  return std::string(dir ? dir : "tests/data") + "/" + relative;
}

}  // namespace kvtest
