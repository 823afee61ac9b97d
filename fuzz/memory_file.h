#ifndef FUZZ_MEMORY_FILE_H_
#define FUZZ_MEMORY_FILE_H_

// A file in memory with a path that opens it, so that an API taking a path
// can read a fuzz input without touching the disk.

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the whole contents; aborts when they cannot be stored, since a
  // run on anything else would judge the wrong bytes.
  void Store(const std::uint8_t* data, std::size_t size);
  // Opens the current contents from offset 0, independently of other opens.
  const char* path() const { return path_.c_str(); }

 private:
  int fd_ = -1;
  std::string path_;
};

#endif  // FUZZ_MEMORY_FILE_H_
