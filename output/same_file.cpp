/*
 * Both questions go to std::filesystem with an error code in place of exceptions, and a lookup
 * that fails, for whatever reason, answers false.
 */
#include "output/same_file.h"

#include <filesystem>
#include <system_error>

#include "d88/user_path.h"

bool IsSameFile(const char* a, const char* b) {
  std::error_code ec;
  return std::filesystem::equivalent(UserPath(a), UserPath(b), ec) && !ec;
}

bool WouldReplace(const char* path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(UserPath(path), ec);
  return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}
