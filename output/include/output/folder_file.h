#ifndef OUTPUT_FOLDER_FILE_H_
#define OUTPUT_FOLDER_FILE_H_

// A file of a disk's in the folder a tool reads it from or writes it to.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The path of the file `name` (one plain file name) in `directory` as the
// user gave it (null: the current directory), as messages show it.
std::string FilePath(const char* directory, const std::string& name);

// Reads up to `limit` bytes of the file at `path` into `bytes`; 0, or the
// system's reason.
int ReadUpTo(const std::filesystem::path& path, std::size_t limit,
             std::vector<unsigned char>* bytes);

#endif  // OUTPUT_FOLDER_FILE_H_
