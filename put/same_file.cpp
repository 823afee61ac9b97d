/*
 * Asks the filesystem whether two paths lead to one file; an error gives false.
 */
#include "same_file.h"

#include <filesystem>
#include <system_error>

#include "d88/user_path.h"

bool IsSameFile(const char* a, const char* b) {
  std::error_code ec;
  return std::filesystem::equivalent(UserPath(a), UserPath(b), ec) && !ec;
}
