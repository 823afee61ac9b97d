// Writes an image of COPIES identical synthetic Disk A copies back to back,
// or with n88 of COPIES 2D disks of the N88-BASIC file system filled with
// random files (each its own), to time the tools over many disks.
//   make-bench-image [n88] COPIES OUT.d88

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <vector>

#include "tests/support/image_builder.h"
#include "tests/support/n88_disk_builder.h"

namespace {

// The directory lists at most this many disks.
constexpr long kMaxCopies = 64;

// A full 2D disk of the file system, its files drawn from `seed`.
d88test::Disk FullN88Disk(int seed) {
  d88test::N88DiskBuilder builder(d88test::N88Media::k2D, seed);
  std::mt19937 random(static_cast<unsigned>(seed));
  builder.AddRandomFiles(random, 150);
  return builder.Build();
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "make-bench-image";
  const bool n88 = argc == 4 && std::strcmp(argv[1], "n88") == 0;
  const int first = n88 ? 2 : 1;
  char* end = nullptr;
  const long copies = argc == first + 2 ? std::strtol(argv[first], &end, 10) : 0;
  if (argc != first + 2 || *end != '\0' || copies < 1 || copies > kMaxCopies) {
    std::fprintf(stderr, "usage: %s [n88] COPIES(1-%ld) OUT.d88\n", program, kMaxCopies);
    return 2;
  }
  try {
    d88test::Bytes image;
    if (n88) {
      std::vector<d88test::Disk> disks;
      for (long i = 0; i < copies; ++i) disks.push_back(FullN88Disk(static_cast<int>(i) + 1));
      image = d88test::BuildImage(disks);
    } else {
      const d88test::Bytes disk = d88test::BuildDisk(d88test::MakeDiskA(1));
      image.reserve(disk.size() * static_cast<std::size_t>(copies));
      for (long i = 0; i < copies; ++i) image.insert(image.end(), disk.begin(), disk.end());
    }
    d88test::WriteFile(argv[first + 1], image);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  return 0;
}
