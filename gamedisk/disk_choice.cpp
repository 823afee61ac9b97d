/*
 * Settles which disk a writing tool works on, or puts into words why none can be chosen.
 * FindDiskAs moves the image's selection while it searches, so both successful paths select their
 * disk again afterwards; failures go through Problem, which leaves `disk` at -1.
 */
#include "gamedisk/disk_choice.h"

#include <vector>

#include "d88/d88_image.h"
#include "gamedisk/recognition.h"
#include "usertext/option_parser.h"

namespace {

std::string JoinIndexes(const std::vector<int>& indexes) {
  std::string joined;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    // Indexes 0, 2, 5 become "0, 2 and 5": only the last one is joined with " and ".
    if (i > 0) joined += i + 1 == indexes.size() ? " and " : ", ";
    joined += std::to_string(indexes[i]);
  }
  return joined;
}

DiskChoice Problem(std::string problem) {
  DiskChoice none;
  none.problem = std::move(problem);
  return none;
}

}  // namespace

DiskChoice ChooseDiskA(D88Image& image, int requested) {
  const std::vector<int> diskAs = FindDiskAs(image);
  const int count = image.GetDiskCount();
  if (requested >= 0) {
    if (requested >= count) return Problem(NoDiskText(requested, count, image.HasMoreDisks()));
    for (const int index : diskAs) {
      if (index == requested) {
        image.SelectDisk(index);
        DiskChoice chosen;
        chosen.disk = index;
        return chosen;
      }
    }
    return Problem("disk " + std::to_string(requested) + " is not a Disk A");
  }
  if (diskAs.size() == 1) {
    image.SelectDisk(diskAs[0]);
    DiskChoice chosen;
    chosen.disk = diskAs[0];
    return chosen;
  }
  // The search covered only the first `count` disks, so the message must not claim that the whole
  // image has no Disk A.
  if (diskAs.empty() && image.HasMoreDisks()) {
    return Problem("no Disk A in the first " + std::to_string(count) +
                   " disks: " + MoreDisksText(D88Image::kMaxDisks));
  }
  if (diskAs.empty()) return Problem("no Disk A in the image");
  return Problem(std::to_string(diskAs.size()) + " Disk A in the image, disks " +
                 JoinIndexes(diskAs) + ": choose one with --disk N");
}
