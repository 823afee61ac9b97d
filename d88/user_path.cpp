#include "d88/user_path.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

std::filesystem::path UserPath(const char* path) {
  const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (length <= 0) return std::filesystem::path();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
  wide.pop_back();  // the terminator counted above
  return std::filesystem::path(wide);
}
#else
std::filesystem::path UserPath(const char* path) { return std::filesystem::path(path); }
#endif
