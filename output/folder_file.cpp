/*
 * Joins a folder and a file name, and reads the start of a file into memory with failures returned
 * as errno values.
 */
#include "output/folder_file.h"

#include <cerrno>
#include <fstream>

std::string FilePath(const char* directory, const std::string& name) {
  if (directory == nullptr) return name;
  std::string path = directory;
  if (path.back() != '/') path += '/';
  return path + name;
}

int ReadUpTo(const std::filesystem::path& path, std::size_t limit,
             std::vector<unsigned char>* bytes) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno != 0 ? errno : EIO;
  bytes->resize(limit);
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(limit));
  // A file shorter than `limit` sets eof and fail but not bad, so it is no error; gcount then
  // gives the bytes read.
  if (in.bad()) return errno != 0 ? errno : EIO;
  bytes->resize(static_cast<std::size_t>(in.gcount()));
  return 0;
}
