// An image that cannot be positioned (a pipe, a FIFO) is read whole into
// memory, up to the reader's limit, and then gives exactly the results of the
// same bytes in a file; above the limit it does not open.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "tests/support/pipe_writer.h"
#include "tests/support/test_support.h"

namespace d88test {
namespace {

struct PipeKind {
  const char* name;
  bool fifo;
};
const PipeKind kPipeKinds[] = {{"pipe", false}, {"FIFO", true}};

// Everything a caller can learn of the image, as one text to compare.
std::string Describe(D88Image& image) {
  std::string text = std::to_string(image.GetDiskCount()) + " disks, more " +
                     std::to_string(image.HasMoreDisks()) + "\n";
  std::vector<unsigned char> buffer(1 << 16);
  for (int d = 0; d < image.GetDiskCount(); ++d) {
    if (!image.SelectDisk(d)) {
      text += "disk " + std::to_string(d) + " not selected\n";
      continue;
    }
    text += std::string(image.GetDiskName()) + " " + std::to_string(image.GetMediaType()) + "\n";
    for (int t = 0; t < D88Image::kMaxTracks; ++t) {
      const int listed = image.ReadTrackHeaders(t, buffer.data(), static_cast<int>(buffer.size()));
      text += std::to_string(t) + ": " + std::to_string(listed) + " listed, ";
      text.append(buffer.begin(), buffer.begin() + listed);
      std::vector<SectorRecordHeader> matched;
      const int got =
          image.ReadSectors(t, t / 2, t % 2, 1, 1, buffer.data(), 16 * kSectorSize, &matched);
      text += std::to_string(got) + " read, " + std::to_string(matched.size()) + " matched ";
      text.append(buffer.begin(), buffer.begin() + got);
      text += "\n";
    }
  }
  return text;
}

TEST(PipeInput, GivesTheResultsOfTheSameBytesInAFile) {
  // Over 1 MiB, so that the read grows its buffer beyond the first chunk, and
  // more than a pipe holds at once.
  Disk cut = MakeDiskB(4);
  cut.tracks.erase(79);
  Bytes bytes = BuildImage({MakeDiskA(1), MakeDiskB(2), MakeDiskA(3), cut});
  bytes.resize(bytes.size() - 100);  // the last sector cut by the end
  ASSERT_GT(bytes.size(), 1u << 20);
  TempDir dir;
  const std::string file = dir.File("image.d88");
  WriteFile(file, bytes);
  D88Image fromFile;
  ASSERT_TRUE(fromFile.Open(file.c_str()));
  const std::string want = Describe(fromFile);

  for (const PipeKind& kind : kPipeKinds) {
    SCOPED_TRACE(kind.name);
    TempDir fifoDir;
    PipeWriter feed(bytes, kind.fifo ? fifoDir.File("image.fifo") : "");
    ASSERT_TRUE(feed.ok());
    D88Image image;
    ASSERT_TRUE(image.Open(feed.path()));
    EXPECT_EQ(image.GetOpenError(), 0);
    EXPECT_EQ(image.GetDiskCount(), 4);
    EXPECT_TRUE(Describe(image) == want);
  }
}

// The limit holds for a pipe as for a file. What is not above it, to the
// byte, is read whole into memory.
TEST(PipeInput, MoreThanTheMemoryLimitDoesNotOpen) {
  const Bytes bytes = BuildImage({MakeFormattedDisk(1, 2), MakeFormattedDisk(2, 2)});
  const auto size = static_cast<std::int64_t>(bytes.size());
  struct LimitCase {
    const char* what;
    bool pipe;
    std::int64_t limit;
    bool opens;
    bool inMemory;
  };
  const LimitCase cases[] = {
      {"pipe at the limit", true, size, true, true},
      {"pipe one byte over", true, size - 1, false, false},
      {"pipe far over", true, 0, false, false},
      {"file at the limit", false, size, true, true},
      {"file one byte over", false, size - 1, false, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch;
    const std::string file = scratch.File("image.d88");
    WriteFile(file, bytes);
    std::unique_ptr<PipeWriter> feed;
    if (c.pipe) feed = std::make_unique<PipeWriter>(bytes);
    D88Image image(c.limit);
    EXPECT_EQ(image.Open(c.pipe ? feed->path() : file.c_str()), c.opens);
    EXPECT_EQ(image.GetOpenError(), c.opens ? 0 : EFBIG);
    EXPECT_EQ(image.GetDiskCount(), c.opens ? 2 : 0);
    EXPECT_EQ(image.SelectDisk(1), c.opens);
    const unsigned char* data = nullptr;
    std::int64_t held = 0;
    const bool inMemory = image.GetImageBytes(&data, &held);
    EXPECT_EQ(inMemory, c.inMemory);
    if (inMemory) {
      EXPECT_TRUE(SameBytes(bytes, Bytes(data, data + held)));
    }
  }
}

TEST(PipeInput, EmptyPipeIsAnImageWithoutDisks) {
  PipeWriter feed({});
  D88Image image;
  ASSERT_TRUE(image.Open(feed.path()));
  EXPECT_EQ(image.GetDiskCount(), 0);
  EXPECT_FALSE(image.HasMoreDisks());
}

}  // namespace
}  // namespace d88test
