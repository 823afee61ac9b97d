// The reader's stream: every mix of seeks, reads and skips delivers exactly
// the file's bytes, whether it is served from the buffer or from the file.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <random>
#include <string>

#include "d88/image_stream.h"
#include "tests/image_builder.h"
#include "tests/test_support.h"

namespace d88test {
namespace {

constexpr std::int64_t kBuffer = ImageStream::kBufferSize;

TEST(ImageStream, AnyMixOfSeeksReadsAndSkipsDeliversTheFilesBytes) {
  TempDir dir;
  const Bytes content = SectorPattern(7, 0, 0, static_cast<std::size_t>(3 * kBuffer + 1234));
  const auto size = static_cast<std::int64_t>(content.size());
  const std::string path = dir.File("image.d88");
  WriteFile(path, content);

  ImageStream stream;
  ASSERT_TRUE(stream.Open(path.c_str()));
  std::mt19937 random(12345);
  auto below = [&random](std::int64_t n) {
    return std::uniform_int_distribution<std::int64_t>(0, n - 1)(random);
  };
  std::int64_t pos = 0;  // where the file's next byte should come from
  stream.SeekTo(0);
  Bytes got(static_cast<std::size_t>(2 * kBuffer + 16));
  for (int op = 0; op < 20000; ++op) {
    SCOPED_TRACE("operation " + std::to_string(op) + " at " + std::to_string(pos));
    switch (below(4)) {
      case 0: {
        // Mostly back to a place just walked, as a lookup does; sometimes
        // anywhere, or past the end.
        const std::int64_t to = below(3) > 0 ? std::max<std::int64_t>(0, pos - below(2 * kBuffer))
                                             : below(size + 100);
        stream.SeekTo(to);
        pos = to;
        break;
      }
      case 1: {
        const auto length = static_cast<int>(below(4) == 0 ? below(2 * kBuffer) : below(300));
        const int delivered = stream.Read(got.data(), length);
        const std::int64_t wanted =
            pos >= size ? 0 : std::min<std::int64_t>(length, size - pos);
        ASSERT_EQ(delivered, wanted);
        ASSERT_TRUE(SameBytes(Bytes(content.begin() + pos, content.begin() + pos + wanted),
                              Bytes(got.begin(), got.begin() + delivered)));
        pos += delivered;
        break;
      }
      default: {
        const auto bytes = static_cast<int>(below(3 * kBuffer / 2));
        stream.Skip(bytes);
        // A skip stops at the end of the file.
        if (pos < size) pos = std::min<std::int64_t>(pos + bytes, size);
        break;
      }
    }
  }
}

// Not built for Windows: it has no pipe that opens by a path like this, and a
// directory does not open there at all.
#ifndef _WIN32
TEST(ImageStream, FileThatCannotBePositionedOrReadDeliversNothing) {
  // A pipe opens like a file, but every seek on it fails, so no read may
  // pretend to come from the offset asked for. A directory opens too, and
  // every read of it fails with an error that must not escape.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const Bytes header(kHeaderSize, 0x41);
  ASSERT_EQ(write(fds[1], header.data(), header.size()), static_cast<ssize_t>(header.size()));
  TempDir dir;
  for (const std::string& path : {"/proc/self/fd/" + std::to_string(fds[0]), dir.path()}) {
    SCOPED_TRACE(path);
    ImageStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    stream.SeekTo(0);
    unsigned char got[16];
    EXPECT_EQ(stream.Read(got, sizeof got), 0);
    stream.Skip(16);
    EXPECT_EQ(stream.Read(got, sizeof got), 0);
  }
  close(fds[0]);
  close(fds[1]);
}
#endif

}  // namespace
}  // namespace d88test
