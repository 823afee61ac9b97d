#include "d88/image_bytes.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
// A walk that passes over a large image touches a page per record it skips;
// in 2 MiB pages a 16 MiB image needs 8 entries of the address cache instead
// of 4096. The kernel grants them to an aligned region it is advised of.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
#endif

unsigned char* Allocate(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kHugePage) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, rounded) != 0) return nullptr;
    madvise(p, rounded, MADV_HUGEPAGE);  // advice only: fine if refused
    return static_cast<unsigned char*>(p);
  }
#endif
  return static_cast<unsigned char*>(std::malloc(bytes));
}

}  // namespace

void ImageBytes::Free::operator()(unsigned char* p) const { std::free(p); }

bool ImageBytes::Reserve(std::int64_t capacity) {
  if (capacity <= capacity_) return true;
  // Left as it comes: a read fills the bytes before anything reads them.
  std::unique_ptr<unsigned char[], Free> grown(Allocate(static_cast<std::size_t>(capacity)));
  if (!grown) return false;
  if (size_ > 0) std::memcpy(grown.get(), data_.get(), static_cast<std::size_t>(size_));
  data_ = std::move(grown);
  capacity_ = capacity;
  return true;
}

void ImageBytes::Release() {
  data_.reset();
  size_ = 0;
  capacity_ = 0;
}
