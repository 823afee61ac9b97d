#ifndef TESTS_E2E_D88INFO_INFO_E2E_SUPPORT_H_
#define TESTS_E2E_D88INFO_INFO_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88info.

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/e2e_support.h"

namespace d88test {

// Writes the image into `dir` as image.d88 and runs d88info there.
inline RunResult RunInfo(const TempDir& dir, const Bytes& image,
                         std::vector<std::string> options = {}) {
  WriteFile(dir.File("image.d88"), image);
  options.push_back("image.d88");
  return RunProgram(D88INFO_PATH, options, {dir.path()});
}

// The listing with every set of digests replaced by "<digests>": the texts
// around them are compared here, the digests themselves against independent
// tools in info_digests_test.cpp.
inline const std::regex& DigestsPattern() {
  static const std::regex kDigests(
      "  crc32 [0-9a-f]{8}  md5 [0-9a-f]{32}  sha1 [0-9a-f]{40}");
  return kDigests;
}
inline std::string WithoutDigests(const std::string& listing) {
  return std::regex_replace(listing, DigestsPattern(), "  <digests>");
}

// A Disk A whose PROG2 stops after 14 sectors (track 68 R 3 missing), whose
// NORMAL stops at a short sector (track 4 R 7 holds 100 bytes) and whose POCO
// writes nothing (its first sector, track 70 R 5, missing).
inline Disk DamagedDiskA() {
  Disk disk = MakeDiskA(1);
  RemoveRecord(disk, 68, 3);
  FindRecord(disk, 4, 7)->data.resize(100);
  RemoveRecord(disk, 70, 5);
  return disk;
}

// The summary lines every disk starts with, for a disk whose stored bytes
// are all in the file and whose write protection is off.
inline std::string DiskBlock(int index, std::size_t offset, const std::string& name,
                             const std::string& media, std::size_t size, int tracks,
                             const std::string& recognised, int payloadRecords = 0,
                             std::size_t payloadBytes = 0) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "\ndisk %d\n"
                "  offset:     %zu (0x%zX)\n"
                "  name:       \"%s\"\n"
                "  media:      %s\n"
                "  protected:  no (0x00)\n"
                "  size:       %zu (0x%zX)\n"
                "  tracks:     %d present\n"
                "  stored:     %zu bytes  <digests>\n"
                "  payload:    %d records, %zu bytes  <digests>\n"
                "  recognised: %s\n",
                index, offset, offset, name.c_str(), media.c_str(), size, size, tracks,
                size, payloadRecords, payloadBytes, recognised.c_str());
  return text;
}

// A formatted disk of 80 tracks: its records and their data bytes.
constexpr int kFormattedRecords = 80 * kSectorsPerSide;
constexpr std::size_t kFormattedPayload = std::size_t{kFormattedRecords} * kSectorSize;

// A cut row that reads whole, and the line under it.
inline std::string WholeRow(const char* head, int bytes) {
  return std::string(head) + "\n             writes " + std::to_string(bytes) +
         " bytes  <digests>\n";
}

// d88info's whole output for the sample image, digests left out: Disk A,
// then Disk B.
inline const std::string kSampleSummary =
    "disks: 2\n" +
    DiskBlock(0, 0, "SYNTH1", "2D (0x00)", 348848, 80, "Disk A", kFormattedRecords,
              kFormattedPayload) +
    "  cut rows, as d88cut reads them:\n" +
    WholeRow("    PROG1    from track  0 R  2:  55 of  55 sectors", 14080) +
    WholeRow("    PROG2    from track 67 R  5:  48 of  48 sectors", 12288) +
    WholeRow("    NORMAL   from track  3 R  9:  48 of  48 sectors", 12288) +
    WholeRow("    SASURAI  from track 42 R  1:  48 of  48 sectors", 12288) +
    WholeRow("    POCO     from track 70 R  5: 136 of 136 sectors", 34816) +
    DiskBlock(1, 348848, "SYNTH2", "2D (0x00)", 348848, 80, "Disk B", kFormattedRecords,
              kFormattedPayload);

inline const Bytes& SampleImage() {
  static const Bytes kImage = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  return kImage;
}

}  // namespace d88test

#endif  // TESTS_E2E_D88INFO_INFO_E2E_SUPPORT_H_
