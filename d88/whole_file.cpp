#include "whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "d88/user_path.h"

namespace {

// Room first made for a file whose size is not known (a pipe); each later
// step makes as much room again as has come so far, so the reads stay few.
constexpr std::int64_t kFirstChunk = 64 * 1024;
constexpr std::int64_t kLargestLimit = std::int64_t{1} << 62;
// What one look ahead past the bytes held asks for.
constexpr std::int64_t kLookAhead = 16 * 1024;
// No read asks for more; every system takes that much in one call.
constexpr std::int64_t kLargestRead = std::int64_t{1} << 30;

// The file, through the system's own calls: a read error must be told from
// the end of the file, which a stream buffer does not do.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& name) {
#ifdef _WIN32
    fd_ = _wopen(name.c_str(), _O_RDONLY | _O_BINARY);
#else
    fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  }
  ~InputFile() {
    if (fd_ < 0) return;
#ifdef _WIN32
    _close(fd_);
#else
    close(fd_);
#endif
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // The size of a regular file; false for anything else (a pipe, a
  // terminal), whose size says nothing of what a read gives.
  bool RegularSize(std::int64_t* size) const {
#ifdef _WIN32
    struct _stat64 status;
    if (_fstat64(fd_, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
#else
    struct stat status;
    if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return false;
#endif
    *size = static_cast<std::int64_t>(status.st_size);
    return true;
  }

  // Reads up to `want` bytes (above 0) into `into`: how many came, 0 at the
  // end of the file, -1 with errno set on an error. A read that a signal cut
  // short is made again.
  std::int64_t Read(unsigned char* into, std::int64_t want) const {
    want = std::min(want, kLargestRead);
    for (;;) {
#ifdef _WIN32
      const int got = _read(fd_, into, static_cast<unsigned>(want));
#else
      const ssize_t got = read(fd_, into, static_cast<std::size_t>(want));
      if (got < 0 && errno == EINTR) continue;
#endif
      return static_cast<std::int64_t>(got);
    }
  }

 private:
  int fd_ = -1;
};

int ErrorOrEio() { return errno != 0 ? errno : EIO; }

}  // namespace

WholeFile ReadWholeFile(const char* path, std::int64_t limit, ImageBytes* bytes,
                        int* error) {
  bytes->Release();
  *error = 0;
  // Keeps the limit within range; no image comes near either bound.
  limit = std::min<std::int64_t>(std::max<std::int64_t>(limit, 0), kLargestLimit);

  errno = 0;
  const InputFile file(UserPath(path));
  if (!file.IsOpen()) {
    *error = ErrorOrEio();
    return WholeFile::kCannotOpen;
  }

  // A regular file states its size, so its bytes take one allocation of that
  // size and one read; it may still have grown or shrunk meanwhile.
  std::int64_t expected = 0;
  if (file.RegularSize(&expected) && expected > limit) return WholeFile::kTooLarge;
  if (expected > 0 && !bytes->Reserve(expected)) {
    *error = ENOMEM;
    return WholeFile::kCannotOpen;
  }

  for (;;) {
    const std::int64_t total = bytes->size();
    const std::int64_t room = std::min(bytes->room(), limit - total);
    std::int64_t got = 0;
    if (room > 0) {
      // Short reads (a pipe hands over what it holds) go on to fill the room.
      errno = 0;
      got = file.Read(bytes->end(), room);
      if (got > 0) bytes->Grow(got);
    } else {
      // The room is full: a look ahead shows whether the file ends here
      // without room made for more, and past the limit one byte beyond it
      // shows that the file is too large, without reading any further.
      unsigned char ahead[kLookAhead];
      errno = 0;
      got = file.Read(ahead, std::min(kLookAhead, limit - total + 1));
      if (got > 0) {
        if (got > limit - total) {
          bytes->Release();
          return WholeFile::kTooLarge;
        }
        const std::int64_t grown =
            std::min(limit, total + std::max({total, kFirstChunk, got}));
        if (!bytes->Reserve(grown)) {
          // Opening the image short would pass for an image that ends early.
          bytes->Release();
          *error = ENOMEM;
          return WholeFile::kCannotOpen;
        }
        std::memcpy(bytes->end(), ahead, static_cast<std::size_t>(got));
        bytes->Grow(got);
      }
    }
    if (got == 0) return WholeFile::kRead;
    if (got < 0) {
      // The bytes so far are not the file: a failing disk or a share that
      // drops must not pass for an image that ends early.
      bytes->Release();
      *error = ErrorOrEio();
      return WholeFile::kCannotRead;
    }
  }
}
