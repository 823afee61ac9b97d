#ifndef D88_IMAGE_BYTES_H_
#define D88_IMAGE_BYTES_H_

// The bytes of an image read whole into memory.

#include <memory>
#include <new>
#include <utility>
#include <vector>

// An allocator whose resize leaves new bytes as they come, since every byte
// of the image is written by the read that follows: zeroing them first would
// cost a pass over the whole image.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using ImageBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

#endif  // D88_IMAGE_BYTES_H_
