#include "d88/user_path.h"

#ifdef _WIN32
std::filesystem::path UserPath(const char* path) {
  try {
    return std::filesystem::u8path(path);
  } catch (...) {
    // The conversion refuses bytes that are not UTF-8.
    return std::filesystem::path();
  }
}
#else
std::filesystem::path UserPath(const char* path) { return std::filesystem::path(path); }
#endif
