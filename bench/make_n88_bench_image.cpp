// Writes 64 full N88-BASIC 2D disks, every cluster used by files (random
// types, sizes and fragmented chains from the N88 disk builder, distinct
// bytes in every sector of every disk), into DIR: each disk as an image of
// its own, N.d88, and all of them back to back in all.d88; and for each the
// list of the disk's files for the floor (bench/n88_floor.c), N.txt for
// N.d88 and all-N.txt for disk N of all.d88: a line per file,
//   SECTORS OFFSET... NAME
// the file offsets of its sectors' data in order and its host name as d88get
// names it. Each sector's bytes at its offset are checked against what the
// builder placed there, so that the floor writes the files the disks hold.
//   make-n88-bench-image DIR

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "d88/d88_image.h"
#include "n88/host_name.h"
#include "tests/support/image_builder.h"
#include "tests/support/n88_disk_builder.h"

namespace {

using d88test::Bytes;

constexpr int kDisks = D88Image::kMaxDisks;
// More than a disk's directory holds: the builder stops when the disk is full.
constexpr int kFilesAsked = 1000;

// The file offset, from the disk's header, of each record's data, as BuildDisk
// lays the tracks out (in key order, each track's records in order).
std::map<std::pair<int, int>, std::size_t> DataOffsets(const d88test::Disk& disk) {
  std::map<std::pair<int, int>, std::size_t> out;
  std::size_t at = d88test::kHeaderSize;
  for (const auto& [index, track] : disk.tracks) {
    for (const d88test::SectorRecord& record : track.records) {
      out[{index, record.r}] = at + d88test::kRecordHeaderSize;
      at += d88test::kRecordHeaderSize + record.data.size();
    }
    at += track.trailing.size();
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make-n88-bench-image";
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", program);
    return 2;
  }
  const std::string dir = argv[1];
  try {
    Bytes image;
    for (int d = 0; d < kDisks; ++d) {
      d88test::N88DiskBuilder builder(d88test::N88Media::k2D, d + 1);
      std::mt19937 random(static_cast<unsigned>(d + 1));
      builder.AddRandomFiles(random, kFilesAsked);
      if (!builder.FreeClusters().empty()) throw std::runtime_error("a disk is not full");
      const d88test::Disk disk = builder.Build();
      const Bytes bytes = d88test::BuildDisk(disk);
      const auto offsets = DataOffsets(disk);
      std::string own;  // offsets in N.d88
      std::string all;  // in all.d88
      for (const d88test::N88PlacedFile& file : builder.Files()) {
        const std::string count = std::to_string(file.sectors.size());
        std::string ownLine = count;
        std::string allLine = count;
        for (std::size_t s = 0; s < file.sectors.size(); ++s) {
          const std::size_t at = offsets.at({file.sectors[s].track, file.sectors[s].r});
          if (!std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + 256),
                          file.bytes.begin() + static_cast<std::ptrdiff_t>(s * 256))) {
            throw std::runtime_error("a sector's offset does not hold its bytes");
          }
          ownLine += " " + std::to_string(at);
          allLine += " " + std::to_string(image.size() + at);
        }
        const std::string name = " " + N88HostName(file.name.data()) + "\n";
        own += ownLine + name;
        all += allLine + name;
      }
      const std::string n = std::to_string(d);
      d88test::WriteFile(dir + "/" + n + ".d88", bytes);
      d88test::WriteFile(dir + "/" + n + ".txt", Bytes(own.begin(), own.end()));
      d88test::WriteFile(dir + "/all-" + n + ".txt", Bytes(all.begin(), all.end()));
      image.insert(image.end(), bytes.begin(), bytes.end());
    }
    d88test::WriteFile(dir + "/all.d88", image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  return 0;
}
