#ifndef TESTS_SUPPORT_PIPE_WRITER_H_
#define TESTS_SUPPORT_PIPE_WRITER_H_

// Feeding an image through a pipe or a FIFO to a reader that opens it by
// name, for the tests and the reader fuzzer (POSIX only).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace d88test {

// Writes all of `bytes` to `fd`, or as much as the reader takes before it
// goes.
inline void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;  // the reader is gone
    done += static_cast<std::size_t>(n);
  }
}

// Writes bytes from a thread into an anonymous pipe, whose read end path()
// opens anew through /proc/self/fd, or into a FIFO made at `fifoPath`, which
// the thread opens once a reader does.
class PipeWriter {
 public:
  explicit PipeWriter(std::vector<std::uint8_t> bytes, const std::string& fifoPath = "") {
    // A reader that stops early closes its end; the writer then gets EPIPE,
    // not a signal that would end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!fifoPath.empty()) {
      path_ = fifoPath;
      ok_ = mkfifo(path_.c_str(), 0600) == 0;
      if (!ok_) return;
      writer_ = std::thread([this, b = std::move(bytes)] {
        const int fd = open(path_.c_str(), O_WRONLY);  // blocks until a reader opens
        if (fd < 0) return;
        WriteAll(fd, b);
        close(fd);
      });
      return;
    }
    int fds[2];
    ok_ = pipe(fds) == 0;
    if (!ok_) return;
    readEnd_ = fds[0];
    path_ = "/proc/self/fd/" + std::to_string(readEnd_);
    writer_ = std::thread([fd = fds[1], b = std::move(bytes)] {
      WriteAll(fd, b);
      close(fd);
    });
  }
  ~PipeWriter() { Finish(); }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // False when the pipe or FIFO could not be made.
  bool ok() const { return ok_; }
  const char* path() const { return path_.c_str(); }
  // Once the reader has opened (and so read) it: closes the read end kept
  // for path(), so that a writer still blocked on a full pipe gives up, and
  // waits for the writer.
  void Finish() {
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
    if (writer_.joinable()) writer_.join();
  }

 private:
  bool ok_ = false;
  std::string path_;
  int readEnd_ = -1;
  std::thread writer_;
};

}  // namespace d88test

#endif  // TESTS_SUPPORT_PIPE_WRITER_H_
