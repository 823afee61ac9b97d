#include "d88/image_bytes.h"

#include <cstring>
#include <new>

bool ImageBytes::Reserve(std::int64_t capacity) {
  if (capacity <= capacity_) return true;
  // Default-initialised: the bytes stay as they come until a read fills them.
  std::unique_ptr<unsigned char[]> grown(
      new (std::nothrow) unsigned char[static_cast<std::size_t>(capacity)]);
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
