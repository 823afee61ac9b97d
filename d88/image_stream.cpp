#include "d88/image_stream.h"

#include <cstring>

#include "d88/user_path.h"

bool ImageStream::Open(const char* path) {
  Close();
  // The filebuf takes a buffer only while no file is open.
  buffer_.pubsetbuf(storage_, kBufferSize);
  position_ = -1;
  return buffer_.open(UserPath(path), std::ios::in | std::ios::binary) != nullptr;
}

void ImageStream::Close() {
  if (buffer_.is_open()) buffer_.close();
  position_ = -1;
}

void ImageStream::SeekTo(std::int64_t offset) {
  if (position_ >= 0) {
    const std::int64_t delta = offset - position_;
    if (delta >= -buffer_.Behind() && delta <= buffer_.Ahead()) {
      buffer_.Move(delta);
      position_ = offset;
      return;
    }
  }
  const auto reached = buffer_.pubseekpos(static_cast<std::streamoff>(offset), std::ios::in);
  position_ = reached == std::streampos(std::streamoff(-1)) ? -1 : offset;
}

bool ImageStream::Refill() {
  // Refills only through underflow, which reads into the buffer's start the
  // bytes that follow it. The filebuf's bulk read path for long reads would
  // leave stale bytes behind the read position.
  try {
    return buffer_.sgetc() != std::filebuf::traits_type::eof();
  } catch (...) {
    // A read error is raised as an exception; to the reader it is the end of
    // the data, as for a stream's bad state.
    return false;
  }
}

int ImageStream::Read(void* out, int length) {
  if (position_ < 0) return 0;
  auto* to = static_cast<char*>(out);
  int got = 0;
  while (got < length) {
    if (buffer_.Ahead() == 0 && !Refill()) break;
    const std::int64_t ahead = buffer_.Ahead();
    const int step = length - got < ahead ? length - got : static_cast<int>(ahead);
    std::memcpy(to + got, buffer_.Next(), static_cast<std::size_t>(step));
    buffer_.Move(step);
    got += step;
  }
  position_ += got;
  return got;
}

void ImageStream::Skip(int bytes) {
  if (position_ < 0) return;
  // Reading on through the buffer costs at most one refill; the data between
  // two records is far shorter than the buffer.
  while (bytes > 0) {
    if (buffer_.Ahead() == 0 && !Refill()) return;
    const std::int64_t ahead = buffer_.Ahead();
    const int step = bytes < ahead ? bytes : static_cast<int>(ahead);
    buffer_.Move(step);
    position_ += step;
    bytes -= step;
  }
}
