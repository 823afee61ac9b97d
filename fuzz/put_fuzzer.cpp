// libFuzzer target for the put: image bytes and edits of the files from the
// input, put into the image's first Disk A in memory. Checks that the put
// either refuses, leaving no image, or gives an image of the old one's size
// whose cut gives every given file back and every other file unchanged, and
// which differs from the old one only inside the sectors planned.
//
// Input: IMAGE, then EDITS (L bytes), then three bytes: which files are given
// (bit k for table row k), which of them are one byte off (bit k; bit 7 makes
// them longer, else shorter), and L. The trailer sits at the end so that a
// plain image seeds it too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "d88/d88_image.h"
#include "fuzz/fuzz_check.h"
#include "diskfiles/put.h"
#include "gamedisk/game_table.h"
#include "gamedisk/recognition.h"

namespace {

constexpr std::size_t kTrailer = 3;

struct Input {
  const std::uint8_t* image = nullptr;
  std::size_t imageSize = 0;
  const std::uint8_t* edits = nullptr;
  std::size_t editSize = 0;
  unsigned given = 0;   // bit k: row k is given
  unsigned resize = 0;  // bit k: row k's file is one byte off; bit 7: longer, else shorter
};

bool Split(const std::uint8_t* data, std::size_t size, Input* in) {
  if (size < kTrailer) return false;
  const std::size_t editSize = data[size - 1];
  if (size < kTrailer + editSize) return false;
  in->given = data[size - 3];
  in->resize = data[size - 2];
  in->editSize = editSize;
  in->edits = data + size - kTrailer - editSize;
  in->image = data;
  in->imageSize = size - kTrailer - editSize;
  return true;
}

std::vector<unsigned char> CutBytes(D88Image& image, const DiskFile& row) {
  return ReadDiskFile(image, row).bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in;
  if (!Split(data, size, &in)) return 0;
  D88Image image;
  image.OpenBytes(in.image, static_cast<std::int64_t>(in.imageSize));
  const std::vector<int> diskAs = FindDiskAs(image);
  const int disk = diskAs.empty() ? 0 : diskAs[0];

  // The files: each given row's bytes as cut, XORed with the edits; a row of
  // which nothing is cut gets the edits themselves.
  std::vector<GivenFile> files;
  std::vector<std::vector<unsigned char>> before;
  image.SelectDisk(disk);
  bool anyResized = false;
  for (const DiskFile& known : GameDiskA().files) {
    const DiskFile* row = &known;
    const int rowIndex = static_cast<int>(row - GameDiskA().files.data());
    before.push_back(CutBytes(image, *row));
    if (!(in.given & (1u << rowIndex))) continue;
    GivenFile file;
    file.row = row;
    file.bytes = before.back();
    if (file.bytes.empty()) {
      file.bytes.assign(in.edits, in.edits + in.editSize);
    } else if (in.editSize > 0) {
      for (std::size_t i = 0; i < file.bytes.size(); ++i) {
        file.bytes[i] ^= in.edits[(i + 7 * static_cast<std::size_t>(rowIndex)) % in.editSize];
      }
    }
    if (in.resize & (1u << rowIndex)) {
      anyResized = true;
      if (in.resize & 0x80) {
        file.bytes.push_back(0);
      } else if (!file.bytes.empty()) {
        file.bytes.pop_back();
      }
    }
    files.push_back(std::move(file));
  }

  ImageBytes made;
  const PutResult put = PutFiles(image, disk, GameDiskA(), files, &made);
  if (put.refusal != PutRefusal::kNone) {
    FUZZ_CHECK(made.size() == 0);
    // The disk is refused only when it is no Disk A; a Disk A only by the
    // checks of the files and of the new image.
    const bool diskRefused =
        put.refusal == PutRefusal::kNotDiskA || put.refusal == PutRefusal::kNoSuchDisk;
    FUZZ_CHECK(diskRefused == diskAs.empty());
    FUZZ_CHECK(put.refusal != PutRefusal::kNoImage && put.refusal != PutRefusal::kNoMemory);
    return 0;
  }
  // A file one byte off never fits.
  FUZZ_CHECK(!diskAs.empty() && !anyResized);
  FUZZ_CHECK(put.changes.size() == files.size());
  FUZZ_CHECK(made.size() == static_cast<std::int64_t>(in.imageSize));

  // Bytes may differ only where the plan writes.
  std::vector<bool> planned(in.imageSize, false);
  image.SelectDisk(disk);
  for (const GivenFile& file : files) {
    for (const SectorWrite& write : PlanWrites(ReadDiskFile(image, *file.row))) {
      FUZZ_CHECK(write.imageOffset >= 0 &&
                 write.imageOffset + write.length <= static_cast<std::int64_t>(in.imageSize));
      for (int i = 0; i < write.length; ++i) {
        planned[static_cast<std::size_t>(write.imageOffset) + static_cast<std::size_t>(i)] = true;
      }
    }
  }
  for (std::size_t i = 0; i < in.imageSize; ++i) {
    if (made.data()[i] != in.image[i]) FUZZ_CHECK(planned[i]);
  }

  // The new image cuts back to the files.
  D88Image check;
  check.OpenBytes(made.data(), made.size());
  FUZZ_CHECK(check.SelectDisk(disk));
  FUZZ_CHECK(IdentifySelectedDisk(check) == DiskKind::kDiskA);
  for (const DiskFile& known : GameDiskA().files) {
    const DiskFile* row = &known;
    const auto rowIndex = static_cast<std::size_t>(row - GameDiskA().files.data());
    const std::vector<unsigned char> after = CutBytes(check, *row);
    const GivenFile* given = nullptr;
    for (const GivenFile& file : files) {
      if (file.row == row) given = &file;
    }
    FUZZ_CHECK(after == (given != nullptr ? given->bytes : before[rowIndex]));
  }
  return 0;
}
