#include "compared_image.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "d88/user_path.h"

bool ComparedImage::Open(const char* path, int* error) {
  if (!image.Open(path)) {
    *error = image.GetOpenError();
    return false;
  }
  // Records' data are compared where they stand in the snapshot, which an
  // open image holds.
  image.GetImageBytes(&file.data, &file.size);
  return true;
}

namespace {

// Reads the regular file at `path`, which states `first`'s size, comparing
// it with `first` as it comes; the bytes stay in *own from the first
// differing read on, those before taken from `first`. False when the file
// is no regular file of that size, or a read comes short or goes on past
// that size.
bool ReadAgainst(const char* path, const ByteView& first, ImageBytes* own,
                 std::int64_t* samePrefix) {
  constexpr std::int64_t kChunk = std::int64_t{1} << 20;
  const std::filesystem::path name = UserPath(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec) ||
      std::filesystem::file_size(name, ec) != static_cast<std::uintmax_t>(first.size) || ec) {
    return false;
  }
  std::filebuf in;
  if (in.open(name, std::ios::in | std::ios::binary) == nullptr) return false;
  // Left as it comes: each read fills it before it is compared.
  const std::unique_ptr<char[]> chunk(new char[static_cast<std::size_t>(kChunk)]);
  bool same = true;
  *samePrefix = first.size;
  try {
    for (std::int64_t at = 0; at < first.size;) {
      const std::int64_t want = std::min(kChunk, first.size - at);
      char* to = same ? chunk.get() : reinterpret_cast<char*>(own->end());
      if (in.sgetn(to, static_cast<std::streamsize>(want)) != want) return false;
      if (same && std::memcmp(to, first.data + at, static_cast<std::size_t>(want)) != 0) {
        same = false;
        std::int64_t differs = 0;
        while (to[differs] == static_cast<char>(first.data[at + differs])) ++differs;
        *samePrefix = at + differs;
        if (!own->Reserve(first.size)) return false;
        std::memcpy(own->end(), first.data, static_cast<std::size_t>(at));
        own->Grow(at);
        std::memcpy(own->end(), to, static_cast<std::size_t>(want));
      }
      if (!same) own->Grow(want);
      at += want;
    }
    return std::filebuf::traits_type::eq_int_type(in.sgetc(),
                                                  std::filebuf::traits_type::eof());
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ComparedImage::OpenAgainst(const char* path, const ComparedImage& first, int* error) {
  if (!ReadAgainst(path, first.file, &own_, &samePrefix)) {
    own_.Release();
    samePrefix = -1;
    return Open(path, error);
  }
  if (samePrefix == first.file.size) {
    image.OpenBytes(first.file.data, first.file.size);
  } else {
    image.OpenBytes(own_.data(), own_.size());
  }
  image.GetImageBytes(&file.data, &file.size);
  return true;
}

namespace {

// Blocks compared with one memcmp each before the bytes of the block that
// differs are looked at one by one.
constexpr std::int64_t kBlock = 4096;

}  // namespace

ByteMatch::ByteMatch(const ByteView& first, const ByteView& second, std::int64_t samePrefix)
    : size_{first.size, second.size} {
  const std::int64_t most = std::min(first.size, second.size);
  if (samePrefix < 0) {
    samePrefix = 0;
    while (most - samePrefix >= kBlock &&
           std::memcmp(first.data + samePrefix, second.data + samePrefix, kBlock) == 0) {
      samePrefix += kBlock;
    }
    while (samePrefix < most && first.data[samePrefix] == second.data[samePrefix]) ++samePrefix;
  }
  samePrefix_ = samePrefix;
  identical_ = first.size == second.size && samePrefix == first.size;
  if (identical_) {
    commonTail_ = first.size;
    return;
  }
  const unsigned char* a = first.data + first.size;
  const unsigned char* b = second.data + second.size;
  std::int64_t tail = 0;
  while (most - tail >= kBlock &&
         std::memcmp(a - tail - kBlock, b - tail - kBlock, kBlock) == 0) {
    tail += kBlock;
  }
  while (tail < most && a[-tail - 1] == b[-tail - 1]) ++tail;
  commonTail_ = tail;
}

bool ByteMatch::SameTails(std::int64_t first, std::int64_t second) const {
  const std::int64_t left = std::max<std::int64_t>(0, size_[0] - first);
  return left == std::max<std::int64_t>(0, size_[1] - second) && left <= commonTail_;
}
