#include "whole_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "d88/user_path.h"

namespace {

// Room first made for a file whose size is not known (a pipe); each later
// read makes as much room again as has come so far, so the reads stay few.
constexpr std::int64_t kFirstChunk = 64 * 1024;
constexpr std::int64_t kLargestLimit = std::int64_t{1} << 62;

bool AtEnd(std::filebuf& in) {
  return std::filebuf::traits_type::eq_int_type(in.sgetc(), std::filebuf::traits_type::eof());
}

enum class Step { kMore, kEnd, kNoMemory };

// Reads up to `want` more bytes into the buffer's end; kEnd when fewer came,
// which for a stream buffer means the end of the file.
Step ReadMore(std::filebuf& in, std::int64_t want, ImageBytes* bytes) {
  if (!bytes->Reserve(bytes->size() + want)) return Step::kNoMemory;
  const std::streamsize got =
      in.sgetn(reinterpret_cast<char*>(bytes->end()), static_cast<std::streamsize>(want));
  bytes->Grow(got > 0 ? got : 0);
  return got == want ? Step::kMore : Step::kEnd;
}

}  // namespace

WholeFile ReadWholeFile(const char* path, std::int64_t limit, ImageBytes* bytes,
                        int* error) {
  bytes->Release();
  *error = 0;
  // Keeps the limit within range; no image comes near either bound.
  limit = std::min<std::int64_t>(std::max<std::int64_t>(limit, 0), kLargestLimit);
  const std::filesystem::path name = UserPath(path);
  std::error_code ec;
  const bool isRegular = std::filesystem::is_regular_file(name, ec);

  std::filebuf in;
  errno = 0;
  if (in.open(name, std::ios::in | std::ios::binary) == nullptr) {
    *error = errno != 0 ? errno : EIO;
    return WholeFile::kCannotOpen;
  }

  // A regular file states its size, so its bytes take one allocation of that
  // size and one read; it may still have grown or shrunk meanwhile.
  std::int64_t expected = 0;
  if (isRegular) {
    const std::uintmax_t size = std::filesystem::file_size(name, ec);
    if (!ec) {
      if (size > static_cast<std::uintmax_t>(limit)) return WholeFile::kTooLarge;
      expected = static_cast<std::int64_t>(size);
    }
  }

  Step step = Step::kMore;
  bool beyondLimit = false;
  try {
    if (expected > 0) step = ReadMore(in, expected, bytes);
    // Looks ahead before each further read, so that a file that ends where
    // a read ended costs no larger buffer, and one that goes on past the
    // limit is known by the byte the look ahead fetched, without room made
    // for it.
    while (step == Step::kMore && !AtEnd(in)) {
      const std::int64_t total = bytes->size();
      if (total >= limit) {
        beyondLimit = true;
        break;
      }
      step = ReadMore(in, std::min(std::max(total, kFirstChunk), limit - total), bytes);
    }
  } catch (...) {
    // A read error is raised as an exception; the bytes so far stand, as
    // after a short read.
  }
  if (step == Step::kNoMemory) {
    // Opening the image short would pass for an image that ends early.
    bytes->Release();
    *error = ENOMEM;
    return WholeFile::kCannotOpen;
  }
  if (beyondLimit || bytes->size() > limit) {
    bytes->Release();
    return WholeFile::kTooLarge;
  }
  return WholeFile::kRead;
}
