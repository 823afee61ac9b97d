// Writes the fuzzers' seed corpus, made with the project's image builder: a
// normal Disk A, Disk A followed by Disk B, and broken variants of them.
//   make-seed-corpus DIR

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/support/n88_disk_builder.h"

namespace {

// An N88-BASIC disk of `media` with a few files on its first clusters, kept
// to the tracks they and the directory use so that the seed stays small;
// `fault` (0: none) breaks it: 1 a looping chain, 2 a shared cluster, 3 FAT
// copies that differ.
d88test::Bytes N88Seed(d88test::N88Media media, int fault) {
  using namespace d88test;
  N88DiskBuilder builder(media, 40 + fault);
  const std::vector<int> free = builder.FreeClusters();
  const std::size_t clusterBytes = static_cast<std::size_t>(builder.Shape().clusterSectors) * 256;
  const Bytes program = SectorPattern(fault, 0, 0, 2 * clusterBytes + 700);
  const std::vector<int> chain =
      builder.AddFile(N88Name("PROG", "BAS"), 0x80, program, {free[3], free[1], free[2]}).chain;
  builder.AddDeletedEntry(N88Name("OLD", ""), free[0]);
  builder.AddAsciiFile(Bytes{0xB1, 0xB2, '%', '/', 0x20, 0x20, 'T', 'X', 'T'}, "10 PRINT\r\n",
                       {free[0]});
  builder.AddFile(N88Name("CODE", ""), 0x01, Bytes(100, 0xC9), {free[4]});
  const auto setFat = [&builder](int cluster, int value) {
    for (int copy = 0; copy < 3; ++copy) {
      builder.Fat(copy)[static_cast<std::size_t>(cluster)] = static_cast<std::uint8_t>(value);
    }
  };
  if (fault == 1) setFat(chain[1], chain[0]);
  if (fault == 2) setFat(free[4], chain[2]);
  if (fault == 3) builder.Fat(2)[static_cast<std::size_t>(chain[0])] = 0xFF;
  Disk disk = builder.Build(media == N88Media::k2HD);
  std::set<int> used = {builder.SystemTrack()};
  for (std::size_t k = 0; k <= 4; ++k) {
    for (const N88PlacedSector& s : builder.ClusterSectors(free[k])) used.insert(s.track);
  }
  for (auto it = disk.tracks.begin(); it != disk.tracks.end();) {
    it = used.count(it->first) != 0 ? std::next(it) : disk.tracks.erase(it);
  }
  return BuildDisk(disk);
}

std::vector<std::pair<std::string, d88test::Bytes>> Seeds() {
  using namespace d88test;
  std::vector<std::pair<std::string, Bytes>> seeds;
  const Disk a = MakeCompactDiskA(1);
  const Disk b = MakeTinyDisk(2, DiskBBanner());
  seeds.emplace_back("disk-a", BuildDisk(a));
  seeds.emplace_back("disk-a-b", BuildImage({a, b}));

  Disk zeroSize = a;
  zeroSize.sizeOverride = 0;
  seeds.emplace_back("size-zero", BuildDisk(zeroSize));

  seeds.emplace_back("cycle", MakeCyclingImage(MakeTinyDisk(3, DiskASignature())));

  // Track 70 starts at the disk's end, where Disk B's header is read as
  // records; PROG2's first track has records whose counts run on.
  Disk atEnd = a;
  atEnd.trackOffsetOverride[70] = static_cast<std::int32_t>(BuildDisk(a).size());
  for (SectorRecord& s : atEnd.tracks.at(67).records) s.count = 0xFFFF;
  seeds.emplace_back("track-at-size", BuildImage({atEnd, b}));

  Bytes cut = BuildImage({a, b});
  cut.resize(cut.size() - 100);  // Disk B's sector cut by the end of the file
  seeds.emplace_back("short-data", cut);

  Bytes halfHeader = BuildDisk(MakeTinyDisk(4, DiskBBanner()));
  halfHeader.resize(halfHeader.size() + 300, 0);  // a second header cut short
  seeds.emplace_back("short-header", halfHeader);

  std::vector<Disk> many;
  for (int i = 0; i < 65; ++i) many.push_back(MakeTinyDisk(i, DiskBBanner()));
  seeds.emplace_back("65-disks", BuildImage(many));

  seeds.emplace_back("long-walk", MakeLongWalkImage(16 * 1024));

  // For the put: an image, then edits and the put's three trailer bytes
  // (given files, files one byte off, the edits' length), which the reader
  // and the tool see as bytes after the last disk.
  const auto withPut = [](Bytes image, const Bytes& edits, std::uint8_t given,
                          std::uint8_t resize) {
    image.insert(image.end(), edits.begin(), edits.end());
    image.push_back(given);
    image.push_back(resize);
    image.push_back(static_cast<std::uint8_t>(edits.size()));
    return image;
  };
  seeds.emplace_back("put-all-unchanged", withPut(BuildImage({a, b}), {}, 0x1F, 0));
  seeds.emplace_back("put-edited", withPut(BuildDisk(a), {0, 0, 0x5A, 0, 0, 0, 0, 1}, 0x16, 0));
  seeds.emplace_back("put-one-long", withPut(BuildDisk(a), {0x11}, 0x02, 0x82));
  seeds.emplace_back("put-overlap",
                     withPut(BuildDisk(MakeOverlappingDiskA(67, 5)), {0, 0x55}, 0x0A, 0));
  // For the conversions: a regular 2D disk, which a raw image takes, and a
  // few tracks with every mark HFE keeps, one of them in FM.
  seeds.emplace_back("conv-regular-2d", BuildDisk(MakeFormattedDisk(5)));
  Disk marked = MakeFormattedDisk(6, 6);
  const std::uint8_t marks[] = {0x10, 0xA0, 0xB0, 0xF0, 0xE0};
  for (int i = 0; i < 5; ++i) FindRecord(marked, i, i + 1)->status = marks[i];
  FindRecord(marked, 1, 9)->deleted = 0x10;
  std::vector<SectorRecord>& fm = marked.tracks.at(5).records;
  fm.resize(8);  // as many as one revolution holds in FM
  for (SectorRecord& s : fm) {
    s.density = 0x40;
    s.count = 8;
  }
  seeds.emplace_back("conv-marked", BuildDisk(marked));
  // For the patch reader: a document of format 1, which the image readers
  // see as a file that is no image.
  const std::string patch =
      R"({"format": 1, "files": [{"name": "PROG2", "size": 12288,)"
      R"( "before": {"crc32": "7ba89fa9", "sha1": "b1256e4a72f9a63f0d3c34a0e80a8b66f74a358e"},)"
      R"( "after": {"crc32": "6ceadfef", "sha1": "05d877bf5c714ab1cd5d09cb25bc3e9918cef536"},)"
      R"( "runs": [{"offset": 100, "bytes": "48454c4c4f"}, {"offset": 12287, "bytes": "00"}]}]})";
  seeds.emplace_back("patch", Bytes(patch.begin(), patch.end()));
  // For the table reader: a table of two disks, with a disk's own sectors, a
  // file inside a sector, a digest, and letters beyond ASCII in texts and a
  // comment.
  const std::string table =
      "format = 1\ngame = \"seed \xE3\x81\x82\xC3\xA9\" # \xE3\x81\x82\xC3\xA9\n"
      "sectors = { first = 1, last = 16, n = 1 }\n"
      "[[disk]]\nname = \"Disk A\"\nmatch = { track = 0, sector = 3, bytes = \"3e 03 d3 e6\" }\n"
      "[[disk.file]]\nname = \"PROG1\"\ntrack = 0\nsector = 2\nsize = 14080\n"
      "[[disk]]\nname = 'Data \xE3\x81\x82\\'\nsectors = { first = 0, last = 8, n = 2 }\n"
      "match = { track = 1, sector = 0, offset = 8, bytes = \"474d\" }\n"
      "[[disk.file]]\nname = \"MAP.DAT\"\ntrack = 2\nsector = 8\noffset = 100\nsize = 1000\n"
      "sha1 = \"0123456789abcdef0123456789abcdef01234567\"\n";
  seeds.emplace_back("table", Bytes(table.begin(), table.end()));
  // For the N88-BASIC reader: a disk of each media, and faults.
  seeds.emplace_back("n88-1d", N88Seed(N88Media::k1D, 0));
  seeds.emplace_back("n88-2d", N88Seed(N88Media::k2D, 0));
  seeds.emplace_back("n88-2dd-shared", N88Seed(N88Media::k2DD, 2));
  seeds.emplace_back("n88-2hd", N88Seed(N88Media::k2HD, 0));
  seeds.emplace_back("n88-2d-loop", N88Seed(N88Media::k2D, 1));
  seeds.emplace_back("n88-1d-copies", N88Seed(N88Media::k1D, 3));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "make-seed-corpus");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[1]);
    for (const auto& [name, bytes] : Seeds()) {
      d88test::WriteFile(std::string(argv[1]) + "/" + name, bytes);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-seed-corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
