#include "diskfiles/disk_choice.h"

#include <vector>

#include "d88/d88_image.h"
#include "diskfiles/recognise.h"

namespace {

std::string JoinIndexes(const std::vector<int>& indexes) {
  std::string joined;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    if (i > 0) joined += i + 1 == indexes.size() ? " and " : ", ";
    joined += std::to_string(indexes[i]);
  }
  return joined;
}

// Why a disk past the reader's limit is not found: d88cut's words for an
// image that lists more disks than are read.
std::string MoreDisksClause() {
  const std::string limit = std::to_string(D88Image::kMaxDisks);
  return "the image lists more than " + limit + " disks; only the first " + limit + " are read";
}

DiskChoice Problem(std::string problem) {
  DiskChoice none;
  none.problem = std::move(problem);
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
  if (requested >= 0) {
    const std::string no = "no disk " + std::to_string(requested) + ": ";
    if (requested >= count) {
      if (image.HasMoreDisks()) return Problem(no + MoreDisksClause());
      if (count == 0) return Problem(no + "the image holds no disk");
      if (count == 1) return Problem(no + "the image holds disk 0 only");
      return Problem(no + "the image holds disks 0 to " + std::to_string(count - 1));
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
    return Problem("disk " + std::to_string(requested) + " is not a " + word);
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
                   " disks: " + MoreDisksClause());
  }
  if (diskAs.empty()) return Problem("no " + word + " in the image");
  return Problem(std::to_string(diskAs.size()) + " " + word + " in the image, disks " +
                 JoinIndexes(diskAs) + ": choose one with --disk N");
}
