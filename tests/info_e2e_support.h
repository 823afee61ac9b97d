#ifndef TESTS_INFO_E2E_SUPPORT_H_
#define TESTS_INFO_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88info.

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e_support.h"

namespace d88test {

// Writes the image into `dir` as image.d88 and runs d88info there.
inline RunResult RunInfo(const TempDir& dir, const Bytes& image,
                         std::vector<std::string> options = {}) {
  WriteFile(dir.File("image.d88"), image);
  options.push_back("image.d88");
  return RunProgram(D88INFO_PATH, options, {dir.path()});
}

// The summary lines every disk starts with.
inline std::string DiskBlock(int index, std::size_t offset, const std::string& name,
                             const std::string& media, std::size_t size, int tracks,
                             const std::string& recognised) {
  char text[512];
  std::snprintf(text, sizeof text,
                "\ndisk %d\n"
                "  offset:     %zu (0x%zX)\n"
                "  name:       \"%s\"\n"
                "  media:      %s\n"
                "  size:       %zu (0x%zX)\n"
                "  tracks:     %d present\n"
                "  recognised: %s\n",
                index, offset, offset, name.c_str(), media.c_str(), size, size, tracks,
                recognised.c_str());
  return text;
}

// d88info's whole output for the sample image: Disk A, then Disk B.
inline const char kSampleSummary[] =
    "disks: 2\n"
    "\n"
    "disk 0\n"
    "  offset:     0 (0x0)\n"
    "  name:       \"SYNTH1\"\n"
    "  media:      2D (0x00)\n"
    "  size:       348848 (0x552B0)\n"
    "  tracks:     80 present\n"
    "  recognised: Disk A\n"
    "  cut rows, as d88cut reads them:\n"
    "    PROG1    from track  0 R  2:  55 of  55 sectors\n"
    "    PROG2    from track 67 R  5:  48 of  48 sectors\n"
    "    NORMAL   from track  3 R  9:  48 of  48 sectors\n"
    "    SASURAI  from track 42 R  1:  48 of  48 sectors\n"
    "    POCO     from track 70 R  5: 136 of 136 sectors\n"
    "\n"
    "disk 1\n"
    "  offset:     348848 (0x552B0)\n"
    "  name:       \"SYNTH2\"\n"
    "  media:      2D (0x00)\n"
    "  size:       348848 (0x552B0)\n"
    "  tracks:     80 present\n"
    "  recognised: Disk B\n";

inline const Bytes& SampleImage() {
  static const Bytes kImage = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  return kImage;
}

}  // namespace d88test

#endif  // TESTS_INFO_E2E_SUPPORT_H_
