/*
 * Pairs the disks of image 1 with those of image 2 when both images hold the same ones in
 * different places. Each disk takes the first untaken match, sought by raw bytes and then, for few
 * disks, by a record comparison through DiskComparer. One disk without a match, or every disk
 * matched at its own place, gives an empty order, which the caller takes as no reordering.
 */
#include "disk_order.h"

#include <cstring>

#include "disk_compare.h"

namespace {

// Disk `disk`'s bytes, from its header to where its size field ends it;
// false when they do not lie whole in the file.
bool DiskBytes(ComparedImage& side, int disk, ByteView* bytes) {
  if (!side.image.SelectDisk(disk)) return false;
  const std::int64_t from = side.image.GetDiskOffset();
  const std::int64_t size = side.image.GetDiskSize();
  // Subtracting from the file size also rejects a disk larger than the file, since the right side
  // is then negative.
  if (from < 0 || size < D88Image::kHeaderSize || from > side.file.size - size) return false;
  *bytes = {side.file.data + from, size};
  return true;
}

bool SameBytes(ComparedImage* images, const ByteMatch& match, int first, int second) {
  ByteView a;
  ByteView b;
  if (!DiskBytes(images[0], first, &a) || !DiskBytes(images[1], second, &b) || a.size != b.size) {
    return false;
  }
  // At one offset in both, within the bytes known to match: no compare.
  const std::int64_t at = a.data - images[0].file.data;
  if (at == b.data - images[1].file.data &&
      (match.SameAtStart(at + a.size) || match.SameTails(at, at))) {
    return true;
  }
  return std::memcmp(a.data, b.data, static_cast<std::size_t>(a.size)) == 0;
}

}  // namespace

std::vector<int> FindDiskOrder(ComparedImage* images, const ByteMatch& match, bool ignoreHeader,
                               const FileTable& table) {
  const int count = images[0].image.GetDiskCount();
  if (match.Identical() || count < 2 || count != images[1].image.GetDiskCount() ||
      images[0].image.HasMoreDisks() || images[1].image.HasMoreDisks()) {
    return {};
  }
  std::vector<int> order(static_cast<std::size_t>(count), -1);
  std::vector<bool> taken(static_cast<std::size_t>(count), false);
  // One comparer serves all candidates, so its kept findings and its budget are shared between
  // them.
  DiskComparer comparer(images, &match, table);
  bool moved = false;
  for (int first = 0; first < count; ++first) {
    // The same place first, then the others; the same bytes before the same
    // records.
    for (int pass = 0; pass < 2 && order[static_cast<std::size_t>(first)] < 0; ++pass) {
      if (pass == 1 && count > kRecordsMatchedDisks) break;
      for (int k = 0; k < count; ++k) {
        // With 3 disks and `first` 1 this tries 1, 2, 0, so twin disks stay at their own places
        // where those are free.
        const int second = (first + k) % count;
        if (taken[static_cast<std::size_t>(second)]) continue;
        if (pass == 0 ? !SameBytes(images, match, first, second)
                      : !comparer.Compare(first, second).Same(ignoreHeader)) {
          continue;
        }
        order[static_cast<std::size_t>(first)] = second;
        taken[static_cast<std::size_t>(second)] = true;
        moved = moved || second != first;
        break;
      }
    }
    if (order[static_cast<std::size_t>(first)] < 0) return {};
  }
  if (!moved) return {};
  return order;
}

std::string DiskOrderText(const std::vector<int>& order) {
  std::string ones;
  std::string twos;
  // Position i of both lists is one pair: {2, 0, 1} puts 2 under 0, 0 under 1 and 1 under 2.
  for (std::size_t i = 0; i < order.size(); ++i) {
    ones += (i == 0 ? "" : ", ") + std::to_string(i);
    twos += (i == 0 ? "" : ", ") + std::to_string(order[i]);
  }
  return "the same disks in another order: image 1's " + ones + " are image 2's " + twos;
}
