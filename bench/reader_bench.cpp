// Costs of the reader's lookups: ReadSectors over each row of the cut table,
// and a lookup walking a long run of small records beside the same bytes read
// with plain std::istream::read calls, so that a walked record's cost reads
// as a ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "d88/d88_image.h"
#include "tests/support/image_builder.h"
#include "gamedisk/game_table.h"
#include "tablefile/table_file.h"

namespace {

using d88test::Bytes;

// Records of the long run, each with this much data.
constexpr int kRunRecords = 8192;
constexpr int kRunDataLength = 16;
// The wanted sector is the run's last record; the others differ in R.
constexpr int kWantedR = 2;

// An image file in the temporary directory, removed at exit.
class ImageFile {
 public:
  explicit ImageFile(const Bytes& bytes) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/d88bench.XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd < 0) {
      std::perror("mkstemp");
      std::exit(1);
    }
    close(fd);
    d88test::WriteFile(path_, bytes);
  }
  ~ImageFile() { std::remove(path_.c_str()); }
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
};

const ImageFile& DiskAImage() {
  static const ImageFile image(d88test::BuildDisk(d88test::MakeDiskA(1)));
  return image;
}

// One track of kRunRecords records of kRunDataLength bytes.
const ImageFile& LongRunImage() {
  static const ImageFile image([] {
    d88test::Disk disk;
    auto& records = disk.tracks[0].records;
    for (int i = 0; i < kRunRecords; ++i) {
      d88test::SectorRecord s;
      s.r = static_cast<std::uint8_t>(i + 1 == kRunRecords ? kWantedR : 1);
      s.count = kRunRecords;
      s.data = d88test::SectorPattern(3, 0, i, kRunDataLength);
      records.push_back(s);
    }
    // A track elsewhere, which a lookup walks to make the next walk start
    // afresh: the reader keeps the walk of the start it walked last.
    d88test::SectorRecord other;
    other.r = 1;
    disk.tracks[1].records.push_back(other);
    return d88test::BuildDisk(disk);
  }());
  return image;
}

void OpenDisk(benchmark::State& state, D88Image& image, const char* path) {
  if (!image.Open(path) || !image.SelectDisk(0)) state.SkipWithError("cannot open the image");
  image.SetSectorRange(1, 16);
}

void BM_ReadSectors(benchmark::State& state) {
  const DiskFile& row = GameDiskA().files[static_cast<std::size_t>(state.range(0))];
  const SectorAddress at = row.Start();
  D88Image image;
  OpenDisk(state, image, DiskAImage().path());
  static unsigned char buffer[0x10000];
  for (auto _ : state) {
    const int got = image.ReadSectors(at.track, at.c, at.h, at.r, row.layout.sizeCode, buffer,
                                      row.size);
    if (got != row.size) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer);
  }
  state.SetLabel(row.name.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * row.size);
  // Time per sector lookup: each 256-byte sector is one walk from its
  // track's first record.
  state.counters["per_lookup"] = benchmark::Counter(
      row.size / d88test::kSectorSize,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// One case per file of Disk A.
void CutRows(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < GameDiskA().files.size(); ++i) b->Arg(static_cast<int>(i));
}
BENCHMARK(BM_ReadSectors)->Apply(CutRows);

void PerRecord(benchmark::State& state) {
  state.counters["per_record"] = benchmark::Counter(
      kRunRecords,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A lookup that walks every record of the run to find the last one.
void BM_LookupWalk(benchmark::State& state) {
  D88Image image;
  OpenDisk(state, image, LongRunImage().path());
  unsigned char data[kRunDataLength];
  for (auto _ : state) {
    image.ReadSector(1, 0, 1, 1, 1, data, 0);
    if (image.ReadSector(0, 0, 0, kWantedR, 1, data, kRunDataLength) != kRunDataLength) {
      state.SkipWithError("lookup failed");
    }
    benchmark::DoNotOptimize(data);
  }
  PerRecord(state);
}
BENCHMARK(BM_LookupWalk);

// The same bytes from the track's start, read with one std::istream::read
// per record header and per record data, through a 64 KiB stream buffer.
void BM_PlainReadBaseline(benchmark::State& state) {
  static char streamBuffer[64 * 1024 + 1];
  std::ifstream in;
  in.rdbuf()->pubsetbuf(streamBuffer, sizeof streamBuffer);
  in.open(LongRunImage().path(), std::ios::binary);
  if (!in) state.SkipWithError("cannot open the image");
  char header[d88test::kRecordHeaderSize];
  char data[kRunDataLength];
  for (auto _ : state) {
    in.seekg(d88test::kHeaderSize);
    for (int i = 0; i < kRunRecords; ++i) {
      in.read(header, sizeof header);
      in.read(data, sizeof data);
    }
    if (!in) state.SkipWithError("short read");
    benchmark::DoNotOptimize(header);
    benchmark::DoNotOptimize(data);
  }
  PerRecord(state);
}
BENCHMARK(BM_PlainReadBaseline);

}  // namespace

// A table of one disk with 1,000 files, read and checked
// whole, as a tool does before it reads an image.
void BM_ReadTable1000(benchmark::State& state) {
  std::string text = "format = 1\ngame = \"bench\"\nsectors = { first = 1, last = 16, n = 1 }\n"
                     "[[disk]]\nname = \"Disk\"\nmatch = { track = 0, sector = 3, bytes = \"3e03d3e6\" }\n";
  for (int i = 0; i < 1000; ++i) {
    text += "[[disk.file]]\nname = \"FILE" + std::to_string(i) + "\"\ntrack = " +
            std::to_string(i % 164) + "\nsector = " + std::to_string(1 + i % 16) +
            "\nsize = " + std::to_string(256 + i) + "\n";
  }
  for (auto _ : state) {
    FileTable table;
    std::string problem;
    if (!ReadTableText(text, "bench.toml", &table, &problem)) state.SkipWithError(problem.c_str());
    benchmark::DoNotOptimize(table);
  }
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ReadTable1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
