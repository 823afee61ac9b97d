#include "whole_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "d88/user_path.h"

namespace {

// Bytes first asked of a file whose size is not known; each later read asks
// for as much as has come so far, so the reads stay few.
constexpr std::int64_t kFirstChunk = 1 << 20;

bool AtEnd(std::filebuf& in) {
  return std::filebuf::traits_type::eq_int_type(in.sgetc(), std::filebuf::traits_type::eof());
}

// Reads `want` more bytes after the first `total`; false when fewer came,
// which for a stream buffer means the end of the file.
bool ReadMore(std::filebuf& in, std::int64_t want, std::vector<unsigned char>* bytes,
              std::int64_t* total) {
  bytes->resize(static_cast<std::size_t>(*total + want));
  const std::streamsize got =
      in.sgetn(reinterpret_cast<char*>(bytes->data() + *total), static_cast<std::streamsize>(want));
  *total += got > 0 ? got : 0;
  bytes->resize(static_cast<std::size_t>(*total));
  return got == want;
}

}  // namespace

WholeFile ReadWholeFile(const char* path, std::int64_t limit,
                        std::vector<unsigned char>* bytes, bool* isRegular,
                        int* error) {
  bytes->clear();
  *error = 0;
  std::error_code ec;
  *isRegular = std::filesystem::is_regular_file(UserPath(path), ec);

  std::filebuf in;
  errno = 0;
  if (in.open(path, std::ios::in | std::ios::binary) == nullptr) {
    *error = errno != 0 ? errno : EIO;
    return WholeFile::kCannotOpen;
  }

  // A regular file states its size, so its bytes take one allocation of that
  // size and one read; it may still have grown or shrunk meanwhile.
  std::int64_t expected = 0;
  if (*isRegular) {
    const std::uintmax_t size = std::filesystem::file_size(UserPath(path), ec);
    if (!ec) {
      if (size > static_cast<std::uintmax_t>(limit)) return WholeFile::kTooLarge;
      expected = static_cast<std::int64_t>(size);
    }
  }

  std::int64_t total = 0;
  try {
    bool more = expected == 0 || ReadMore(in, expected, bytes, &total);
    // Looks ahead before each further read, so that a file that ends where
    // a read ended costs no larger buffer.
    while (more && total <= limit && !AtEnd(in)) {
      const std::int64_t want = std::min(std::max(total, kFirstChunk), limit + 1 - total);
      more = ReadMore(in, want, bytes, &total);
    }
  } catch (...) {
    // A read error is raised as an exception; the bytes so far stand, as
    // after a short read.
  }
  if (total > limit) {
    std::vector<unsigned char>().swap(*bytes);
    return WholeFile::kTooLarge;
  }
  bytes->resize(static_cast<std::size_t>(total));  // after a read that threw
  return WholeFile::kRead;
}
