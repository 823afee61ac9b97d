#ifndef TESTS_N88_N88_TEST_SUPPORT_H_
#define TESTS_N88_N88_TEST_SUPPORT_H_

// What the file system tests share: an image opened from a built disk, and a
// file read through the reader along the sectors the library names.

#include <gtest/gtest.h>

#include <string>

#include "d88/d88_image.h"
#include "n88/file_system.h"
#include "tests/support/image_builder.h"
#include "tests/support/n88_disk_builder.h"

namespace d88test {

class OpenedDisk {
 public:
  explicit OpenedDisk(const Disk& disk) : bytes_(BuildDisk(disk)) {
    image_.OpenBytes(bytes_.data(), static_cast<std::int64_t>(bytes_.size()));
    image_.SelectDisk(0);
  }
  D88Image& Image() { return image_; }
  N88FileSystem Read() { return ReadN88FileSystem(image_); }
  // The file's bytes as the reader gives them along its sectors.
  Bytes FileBytes(const N88File& file) {
    Bytes out;
    for (const ::N88Sector& at : file.sectors) {
      std::uint8_t sector[256];
      const int got = image_.ReadSector(at.track, at.c, at.h, at.r, at.n, sector, 256);
      out.insert(out.end(), sector, sector + got);
    }
    return out;
  }

 private:
  Bytes bytes_;
  D88Image image_;
};

inline bool SameSector(const ::N88Sector& got, const N88PlacedSector& want) {
  return got.track == want.track && got.c == want.c && got.h == want.h && got.r == want.r &&
         got.n == want.n;
}

inline std::string MediaName(const ::testing::TestParamInfo<N88Media>& info) {
  return ShapeOf(info.param).name;
}

}  // namespace d88test

#endif  // TESTS_N88_N88_TEST_SUPPORT_H_
