#ifndef TESTS_PIPE_FEED_H_
#define TESTS_PIPE_FEED_H_

// Feeding an image through a pipe or a FIFO, for the tests that read one
// (POSIX only).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace d88test {

// Writes all of `bytes` to `fd`, or as much as the reader takes before it
// goes.
inline void WriteAll(int fd, const Bytes& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // the reader is gone
    done += static_cast<std::size_t>(n);
  }
}

// Writes bytes from a thread into a pipe whose read end `path()` opens anew
// (a FIFO named image.fifo in `dir`, or an anonymous pipe through
// /proc/self/fd).
class PipeFeed {
 public:
  PipeFeed(const TempDir& dir, bool fifo, Bytes bytes) {
    // A reader that stops early closes its end; the writer then gets EPIPE,
    // not a signal that would end the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (fifo) {
      path_ = dir.File("image.fifo");
      EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
      writer_ = std::thread([this, b = std::move(bytes)] {
        // Blocks until the reader opens the FIFO.
        const int fd = open(path_.c_str(), O_WRONLY);
        if (fd < 0) return;
        WriteAll(fd, b);
        close(fd);
      });
    } else {
      int fds[2];
      EXPECT_EQ(pipe(fds), 0);
      readEnd_ = fds[0];
      path_ = "/proc/self/fd/" + std::to_string(readEnd_);
      writer_ = std::thread([fd = fds[1], b = std::move(bytes)] {
        WriteAll(fd, b);
        close(fd);
      });
    }
  }
  ~PipeFeed() {
    if (readEnd_ >= 0) close(readEnd_);
    writer_.join();
  }
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  int readEnd_ = -1;
  std::thread writer_;
};

}  // namespace d88test

#endif  // TESTS_PIPE_FEED_H_
