#include "fuzz/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include "fuzz/fuzz_check.h"

MemoryFile::MemoryFile() {
  fd_ = memfd_create("d88-fuzz-image", MFD_CLOEXEC);
  if (fd_ < 0) FuzzFailure("memfd_create", __FILE__, __LINE__);
  // Opening this path gives a new description of the same memory, with its
  // own offset at 0.
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }

void MemoryFile::Store(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(fd_, 0) != 0) FuzzFailure("ftruncate", __FILE__, __LINE__);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) FuzzFailure("pwrite", __FILE__, __LINE__);
    done += static_cast<std::size_t>(n);
  }
}
