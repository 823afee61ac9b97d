// libFuzzer target for the N88-BASIC directory and FAT reader: any bytes as
// an image, every disk of it read as a file system. What it gives must hold
// together whatever the bytes: a disk without the file system lists no file;
// chains name clusters of the media once each; a whole file's sectors are
// its chain's, the last cluster to its count, and every one of them reads
// whole; each host name leads back to its entry's bytes; every fault has
// its words.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>

#include "d88/d88_image.h"
#include "fuzz/fuzz_check.h"
#include "n88/ascii_text.h"
#include "n88/attribute.h"
#include "n88/fault_text.h"
#include "n88/file_system.h"
#include "n88/host_name.h"

namespace {

void CheckFile(D88Image& image, const N88Layout& layout, const N88File& file) {
  FUZZ_CHECK(file.entry >= 0 && file.entry < layout.DirectoryEntries());
  unsigned char back[kN88EntryNameBytes];
  FUZZ_CHECK(N88NameOfHostName(file.hostName, back));
  FUZZ_CHECK(std::memcmp(back, file.name, sizeof back) == 0);
  std::set<int> seen;
  for (int k : file.chain) {
    FUZZ_CHECK(k >= 0 && k < layout.clusters);
    FUZZ_CHECK(!layout.IsReserved(k));
    FUZZ_CHECK(seen.insert(k).second);
  }
  FUZZ_CHECK(N88AttributeWords(file.attribute).size() >= 1);
  if (!file.whole) return;
  FUZZ_CHECK(!file.chain.empty() && file.chain.front() == file.startCluster);
  FUZZ_CHECK(file.lastSectors >= 0 && file.lastSectors <= layout.clusterSectors);
  const std::size_t count =
      (file.chain.size() - 1) * static_cast<std::size_t>(layout.clusterSectors) +
      static_cast<std::size_t>(file.lastSectors);
  FUZZ_CHECK(file.sectors.size() == count);
  std::size_t at = 0;
  for (std::size_t i = 0; i < file.chain.size(); ++i) {
    const std::vector<N88Sector> cluster = layout.ClusterSectors(file.chain[i]);
    const std::size_t used =
        i + 1 < file.chain.size() ? cluster.size() : static_cast<std::size_t>(file.lastSectors);
    for (std::size_t s = 0; s < used; ++s) FUZZ_CHECK(file.sectors[at++] == cluster[s]);
  }
  unsigned char sector[N88Layout::kSectorBytes];
  for (const N88Sector& s : file.sectors) {
    FUZZ_CHECK(s.r >= 1 && s.r <= layout.geometry->sectors);
    FUZZ_CHECK(image.ReadSector(s.track, s.c, s.h, s.r, s.n, sector, sizeof sector) ==
               N88Layout::kSectorBytes);
    FUZZ_CHECK(N88TextLength(sector, sizeof sector) <= sizeof sector);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  D88Image image;
  image.OpenBytes(data, static_cast<std::int64_t>(size));
  for (int disk = 0; disk < image.GetDiskCount(); ++disk) {
    FUZZ_CHECK(image.SelectDisk(disk));
    const N88FileSystem fs = ReadN88FileSystem(image);
    FUZZ_CHECK(std::strlen(N88AbsenceText(fs.absence)) > 0);
    if (!fs.Present()) {
      FUZZ_CHECK(fs.files.empty() && fs.faults.empty());
      continue;
    }
    FUZZ_CHECK(fs.layout != nullptr);
    FUZZ_CHECK(fs.fat.size() == static_cast<std::size_t>(fs.layout->clusters));
    for (const N88File& file : fs.files) CheckFile(image, *fs.layout, file);
    for (const N88Fault& fault : fs.faults) FUZZ_CHECK(!N88FaultText(fault, fs).empty());
  }
  return 0;
}
