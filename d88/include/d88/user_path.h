#ifndef D88_USER_PATH_H_
#define D88_USER_PATH_H_

#include <filesystem>

// The std::filesystem::path of a path as the command line and the C library
// take it. On Windows that narrow text is in the ANSI code page, which
// libstdc++'s narrow constructor does not use there (it widens byte by byte),
// so it is widened through that code page; elsewhere the bytes are the path.
std::filesystem::path UserPath(const char* path);

#endif  // D88_USER_PATH_H_
