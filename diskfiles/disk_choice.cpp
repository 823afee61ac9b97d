/*
 * Settles which disk of an image to read files from, or words the reason why none can be settled.
 * The disks that hold files by the given table are gathered first; a requested index must be among
 * them, and without a request there must be exactly one. Success leaves the image switched to that
 * disk, while failure returns a problem text built from the table's own disk name where it has a
 * single one.
 */
#include "diskfiles/disk_choice.h"

#include <vector>

#include "d88/d88_image.h"
#include "diskfiles/recognise.h"
#include "usertext/option_parser.h"

namespace {

// Indexes 0, 2 and 5 become "0, 2 and 5": only the last of several is preceded by "and".
std::string JoinIndexes(const std::vector<int>& indexes) {
  std::string joined;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) joined += i + 1 == indexes.size() ? " and " : ", ";
    joined += std::to_string(indexes[i]);
  }
  return joined;
}

// The count of candidates is set on failures only; a successful choice leaves it at its default.
DiskChoice Problem(std::string problem, std::size_t found) {
  DiskChoice none;
  none.problem = std::move(problem);
  none.found = static_cast<int>(found);
  return none;
}

}  // namespace

const DiskFiles* FirstDiskWithFiles(const FileTable& table) {
  for (const DiskFiles& disk : table.disks) {
    if (!disk.files.empty()) return &disk;
  }
  return nullptr;
}

std::string DiskWithFilesWord(const FileTable& table) {
  const DiskFiles* only = nullptr;
  for (const DiskFiles& disk : table.disks) {
    if (disk.files.empty()) continue;
    if (only != nullptr) return "disk with files";
    only = &disk;
  }
  return only != nullptr ? only->name : "disk with files";
}

DiskChoice ChooseDisk(D88Image& image, const FileTable& table, int requested) {
  const std::vector<FoundDisk> found = FindDisksWithFiles(image, table);
  std::vector<int> diskAs;
  for (const FoundDisk& disk : found) diskAs.push_back(disk.index);
  const std::string word = DiskWithFilesWord(table);
  const int count = image.GetDiskCount();
  // A negative request means that no disk was asked for.
  if (requested >= 0) {
    if (requested >= count) {
      return Problem(NoDiskText(requested, count, image.HasMoreDisks()), found.size());
    }
    for (const FoundDisk& disk : found) {
      if (disk.index == requested) {
        image.SelectDisk(disk.index);
        DiskChoice chosen;
        chosen.disk = disk.index;
        chosen.files = disk.files;
        return chosen;
      }
    }
    return Problem("disk " + std::to_string(requested) + " is not a " + word, found.size());
  }
  if (found.size() == 1) {
    image.SelectDisk(found[0].index);
    DiskChoice chosen;
    chosen.disk = found[0].index;
    chosen.files = found[0].files;
    return chosen;
  }
  if (diskAs.empty() && image.HasMoreDisks()) {
    return Problem("no " + word + " in the first " + std::to_string(count) +
                   " disks: " + MoreDisksText(D88Image::kMaxDisks), 0);
  }
  if (diskAs.empty()) return Problem("no " + word + " in the image", 0);
  // Two or more candidates remain here, as one and none have returned above.
  return Problem(std::to_string(diskAs.size()) + " " + word + " in the image, disks " +
                     JoinIndexes(diskAs) + ": choose one with --disk N",
                 found.size());
}
