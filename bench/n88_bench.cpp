// The N88-BASIC file system's read on a 2D disk filled with random files
// beside reading the same files' sectors alone, so that the cost of
// the directory, the chains and the checks reads as a ratio.

#include <benchmark/benchmark.h>

#include <random>

#include "d88/d88_image.h"
#include "n88/file_system.h"
#include "tests/support/image_builder.h"
#include "tests/support/n88_disk_builder.h"

namespace {

using d88test::Bytes;

const Bytes& FullDisk() {
  static const Bytes bytes = [] {
    d88test::N88DiskBuilder builder(d88test::N88Media::k2D, 1);
    std::mt19937 random(1);
    builder.AddRandomFiles(random, 150);
    return d88test::BuildDisk(builder.Build());
  }();
  return bytes;
}

void OpenFullDisk(D88Image& image) {
  image.OpenBytes(FullDisk().data(), static_cast<std::int64_t>(FullDisk().size()));
  image.SelectDisk(0);
}

// Sectors of every file, counted once for both cases.
void PerSector(benchmark::State& state, std::size_t sectors) {
  state.counters["sectors"] = static_cast<double>(sectors);
  state.counters["per_sector"] = benchmark::Counter(
      static_cast<double>(sectors),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_N88ReadFileSystem(benchmark::State& state) {
  D88Image image;
  OpenFullDisk(image);
  std::size_t sectors = 0;
  for (auto _ : state) {
    const N88FileSystem fs = ReadN88FileSystem(image);
    sectors = 0;
    for (const N88File& file : fs.files) sectors += file.sectors.size();
    benchmark::DoNotOptimize(sectors);
  }
  PerSector(state, sectors);
}
BENCHMARK(BM_N88ReadFileSystem);

// The baseline: the sectors of the files, read one ReadSector each.
void BM_N88FilesSectorsBaseline(benchmark::State& state) {
  D88Image image;
  OpenFullDisk(image);
  const N88FileSystem fs = ReadN88FileSystem(image);
  unsigned char sector[256];
  std::size_t sectors = 0;
  for (auto _ : state) {
    sectors = 0;
    for (const N88File& file : fs.files) {
      for (const N88Sector& at : file.sectors) {
        sectors += image.ReadSector(at.track, at.c, at.h, at.r, at.n, sector, sizeof sector) / 256;
      }
    }
    benchmark::DoNotOptimize(sector);
  }
  PerSector(state, sectors);
}
BENCHMARK(BM_N88FilesSectorsBaseline);

}  // namespace

BENCHMARK_MAIN();
