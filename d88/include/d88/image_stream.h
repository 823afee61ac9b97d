#ifndef D88_IMAGE_STREAM_H_
#define D88_IMAGE_STREAM_H_

// The image file as the reader reads it: a std::filebuf over a buffer of its
// own, read and positioned so that the common walk costs no system call.
//
// A lookup returns to the start of a track it has just walked, and a seek on a
// std::filebuf always drops the buffer and fetches it again. This stream
// knows the file offset of its read position, so a move to bytes the buffer
// still holds only moves the read position; any other move is a real seek.
// Nothing is kept beyond the filebuf's one buffer.

#include <cstdint>
#include <fstream>

class ImageStream {
 public:
  // The filebuf fills all but one byte of its buffer per read: 64 KiB, more
  // than a record's data can be (a 16-bit length), so a skip costs at most one
  // refill, and a few tracks of a disk stay in it at once.
  static constexpr int kBufferSize = 64 * 1024 + 1;

  ImageStream() = default;
  ImageStream(const ImageStream&) = delete;
  ImageStream& operator=(const ImageStream&) = delete;

  // Opens `path` (see UserPath) for binary reading; false when it cannot be
  // opened.
  bool Open(const char* path);
  void Close();
  bool IsOpen() const { return buffer_.is_open(); }

  // Sets the read position to an absolute file offset. When the file cannot
  // be positioned there, reads deliver nothing until the next SeekTo.
  void SeekTo(std::int64_t offset);
  // Reads up to `length` bytes; returns the bytes delivered, fewer at the
  // end of the file.
  int Read(void* out, int length);
  // Moves forward over `bytes`, reading through the buffer; stops at the end
  // of the file.
  void Skip(int bytes);

 private:
  // Opens the filebuf's get area to the stream: the bytes it holds before
  // and after the read position, and moving within them.
  class Buffer : public std::filebuf {
   public:
    std::int64_t Behind() const { return gptr() - eback(); }
    std::int64_t Ahead() const { return egptr() - gptr(); }
    const char* Next() const { return gptr(); }
    // Moves the read position by `delta`, which must lie within
    // [-Behind(), Ahead()].
    void Move(std::int64_t delta) { setg(eback(), gptr() + delta, egptr()); }
  };

  // Fetches the bytes that follow the buffer; false at the end of the file or
  // on a read error.
  bool Refill();

  Buffer buffer_;
  // File offset of the read position; -1 when unknown (before the first seek,
  // or after one that failed).
  std::int64_t position_ = -1;
  char storage_[kBufferSize];
};

#endif  // D88_IMAGE_STREAM_H_
