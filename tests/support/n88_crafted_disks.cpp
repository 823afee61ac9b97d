/*
 * Builds an N88 disk with a requested fault and reports where the fault sits. Files A, B and C go
 * into directory entries 0 to 2; the switch then changes the FAT or the directory through the
 * builder, or picks a change to the sector records. Builder changes have to come before Build, and
 * record changes after it, because they edit the built disk.
 */
#include "tests/support/n88_crafted_disks.h"

#include <stdexcept>

namespace d88test {

namespace {

Bytes Content(std::size_t size, std::uint8_t first) {
  Bytes b(size);
  // i / 256 shifts each 256-byte block by one; without it the blocks would be alike, since 7 x 256
  // wraps to 0. With first = 1, byte 0 is 1 and byte 256 is 2.
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(first + i * 7 + i / 256);
  return b;
}

}  // namespace

const std::vector<N88Craft>& OneFaultCrafts() {
  // A new fault has to be added here as well as to the switch in CraftN88Disk. kNone and
  // kFatCopiesDiffer are left out.
  static const std::vector<N88Craft> kCrafts = {
      N88Craft::kLoop,
      N88Craft::kPastClusterCount,
      N88Craft::kStartPastClusterCount,
      N88Craft::kIntoFree,
      N88Craft::kStartInFree,
      N88Craft::kIntoReserved,
      N88Craft::kLastCodeTooLarge,
      N88Craft::kStartIsLastCode,
      N88Craft::kSharedCluster,
      N88Craft::kMissingSector,
      N88Craft::kShortSector,
      N88Craft::kEntryAfterEnd,
      N88Craft::kSameName,
      N88Craft::kNamesByCase,
      N88Craft::kDirectorySectorMissing,
  };
  return kCrafts;
}

N88CraftedDisk CraftN88Disk(N88Media media, N88Craft craft) {
  N88DiskBuilder builder(media, 21);
  const N88Shape& shape = builder.Shape();
  // Taken before any file is added. The indexes used below all differ, so no two files share a
  // cluster and free[12] is left for the crafts; the media must offer at least 13.
  const std::vector<int> free = builder.FreeClusters();
  const std::size_t clusterBytes = static_cast<std::size_t>(shape.clusterSectors) * 256;
  // A fills two clusters and puts its last 300 bytes, two sectors, in a third.
  const N88PlacedFile a = builder.AddFile(
      N88Name("A", "BIN"), 0x01, Content(2 * clusterBytes + 300, 1), {free[9], free[3], free[6]});
  const N88PlacedFile b =
      builder.AddFile(N88Name("B", "BAS"), 0x80, Content(clusterBytes + 1, 2), {free[1], free[7]});
  const N88PlacedFile c = builder.AddAsciiFile(N88Name("C", "TXT"), "10 END\r\n", {free[2]});
  const int spare = free[12];

  N88CraftedDisk out;
  out.files = {a, b, c};
  out.system = builder.SystemTrack();
  // A change the three copies agree on.
  const auto setFat = [&builder](int cluster, int value) {
    for (int copy = 0; copy < 3; ++copy) {
      builder.Fat(copy)[static_cast<std::size_t>(cluster)] = static_cast<std::uint8_t>(value);
    }
  };
  const auto setStart = [&builder](int entry, int value) {
    builder.Directory()[static_cast<std::size_t>(entry) * 16 + 10] =
        static_cast<std::uint8_t>(value);
  };
  // entry and broken hold directory indexes; -1 marks a part that doesn't apply, such as the
  // cluster when the start itself is bad.
  const auto at = [&out](int entry, int cluster, int value, std::vector<int> broken) {
    out.entry = entry;
    out.cluster = cluster;
    out.value = value;
    out.broken = std::move(broken);
  };
  // Edits of the built disk's records, after Build.
  enum { kKeep, kRemoveASixth, kShortenBLast, kRemoveDirectory } recordEdit = kKeep;

  switch (craft) {
    case N88Craft::kNone:
      out.what = "no fault";
      break;
    case N88Craft::kFatCopiesDiffer:
      out.what = "FAT copies that differ";
      // Only one copy changes, so A's chain is still intact in the other two and broken stays
      // empty.
      builder.Fat(2)[static_cast<std::size_t>(a.chain[0])] = 0xFF;
      out.cluster = a.chain[0];
      break;
    case N88Craft::kLoop:
      out.what = "loop";
      // The chain was free[9], free[3], free[6]; the last now leads back to free[3] and never
      // reaches a last code.
      setFat(a.chain[2], a.chain[1]);
      at(0, a.chain[2], a.chain[1], {0});
      break;
    case N88Craft::kPastClusterCount:
      out.what = "past the cluster count";
      setFat(a.chain[1], shape.clusters);
      at(0, a.chain[1], shape.clusters, {0});
      break;
    case N88Craft::kStartPastClusterCount:
      out.what = "start past the cluster count";
      setStart(1, 0xB0);
      at(1, -1, 0xB0, {1});
      break;
    case N88Craft::kIntoFree:
      out.what = "into a free cluster";
      setFat(b.chain[0], spare);
      at(1, b.chain[0], spare, {1});
      break;
    case N88Craft::kStartInFree:
      out.what = "start in a free cluster";
      setStart(2, spare);
      at(2, -1, spare, {2});
      break;
    case N88Craft::kIntoReserved:
      out.what = "into a reserved cluster";
      setFat(a.chain[0], shape.reserved.back());
      at(0, a.chain[0], shape.reserved.back(), {0});
      break;
    case N88Craft::kLastCodeTooLarge:
      out.what = "last code above the cluster's sectors";
      // A last code is 0xC0 plus the sectors used, so this claims one more than a cluster has:
      // 0xC9 with 8 sectors.
      setFat(c.chain[0], 0xC1 + shape.clusterSectors);
      at(2, c.chain[0], 0xC1 + shape.clusterSectors, {2});
      break;
    case N88Craft::kStartIsLastCode:
      out.what = "start is a last code";
      setStart(0, 0xC3);
      at(0, -1, 0xC3, {0});
      break;
    case N88Craft::kSharedCluster:
      // Both read A's tail, so neither is whole.
      out.what = "shared cluster";
      // B now runs free[1], free[3], free[6]; free[3] is the first cluster both files reach.
      setFat(b.chain[0], a.chain[1]);
      at(0, a.chain[1], -1, {0, 1});
      out.otherEntry = 1;
      break;
    case N88Craft::kMissingSector:
      out.what = "missing sector";
      recordEdit = kRemoveASixth;
      // The sixth sector is reported under A's first cluster, so clusters need six sectors or
      // more.
      at(0, a.chain[0], -1, {0});
      out.sector = a.sectors[5];
      break;
    case N88Craft::kShortSector:
      out.what = "short sector";
      recordEdit = kShortenBLast;
      at(1, b.chain[1], -1, {1});
      out.sector = b.sectors.back();
      out.held = 128;
      break;
    case N88Craft::kEntryAfterEnd:
      // The machine stops at the never-used entry before it.
      out.what = "entry after the directory's end";
      // Skips entry 3, so LATE lands in entry 4. out.files still lists just the first three.
      builder.SetNextEntry(builder.NextEntry() + 1);
      builder.AddFile(N88Name("LATE", ""), 0x01, Content(10, 3), {spare});
      at(4, -1, -1, {});
      break;
    case N88Craft::kSameName:
      out.what = "two entries of one host name";
      builder.AddFile(N88Name("A", "BIN"), 0x01, Content(10, 4), {spare});
      at(0, -1, -1, {});
      out.otherEntry = 3;
      break;
    case N88Craft::kNamesByCase:
      out.what = "names told apart by case alone";
      builder.AddFile(N88Name("b", "bas"), 0x01, Content(10, 5), {spare});
      at(1, -1, -1, {});
      out.otherEntry = 3;
      break;
    case N88Craft::kDirectorySectorMissing:
      out.what = "directory sector missing";
      recordEdit = kRemoveDirectory;
      out.sector = {builder.SystemTrack(), shape.systemCylinder, shape.systemHead, 1, 1};
      break;
  }
  out.disk = builder.Build();
  switch (recordEdit) {
    case kKeep:
      break;
    case kRemoveASixth:
      RemoveRecord(out.disk, a.sectors[5].track, a.sectors[5].r);
      break;
    case kShortenBLast:
      // Only the data shrinks; the record's ID keeps its size code.
      FindRecord(out.disk, b.sectors.back().track, b.sectors.back().r)->data.resize(128);
      break;
    case kRemoveDirectory:
      RemoveRecord(out.disk, builder.SystemTrack(), 1);
      break;
  }
  return out;
}

}  // namespace d88test
