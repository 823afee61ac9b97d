#ifndef D88_IMAGE_BYTES_H_
#define D88_IMAGE_BYTES_H_

// The bytes of an image read whole into memory: a buffer that grows as a
// read fills it, without zeroing what the read then overwrites. On Linux a
// large one is asked for in 2 MiB pages, so that filling it costs few faults.

#include <cstdint>
#include <memory>

class ImageBytes {
 public:
  const unsigned char* data() const { return data_.get(); }
  // For a copy its owner changes; the reader never writes through it.
  unsigned char* data() { return data_.get(); }
  std::int64_t size() const { return size_; }

  // Makes room for at least `capacity` bytes in all, keeping the bytes held;
  // false when memory runs out (the bytes held stay).
  bool Reserve(std::int64_t capacity);
  // Where the next bytes go, with room for capacity - size() of them.
  unsigned char* end() { return data_.get() + size_; }
  std::int64_t room() const { return capacity_ - size_; }
  // Counts `bytes` more, just written at end().
  void Grow(std::int64_t bytes) { size_ += bytes; }
  // Gives the memory back.
  void Release();

 private:
  struct Free {
    void operator()(unsigned char* p) const;
  };
  std::unique_ptr<unsigned char[], Free> data_;
  std::int64_t size_ = 0;
  std::int64_t capacity_ = 0;
};

#endif  // D88_IMAGE_BYTES_H_
