#ifndef D88_USER_PATH_H_
#define D88_USER_PATH_H_

#include <filesystem>

// The std::filesystem::path of a path as the tools keep it. On Windows the
// tools take their arguments from the wide command line and keep them as
// UTF-8 (the narrow, ANSI code page one cannot carry every name), so the
// path is made from UTF-8 and every open and stat goes through the wide
// API; text that is not UTF-8 gives an empty path, which names no file.
// Elsewhere the bytes are the path.
std::filesystem::path UserPath(const char* path);

#endif  // D88_USER_PATH_H_
