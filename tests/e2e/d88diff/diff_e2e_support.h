#ifndef TESTS_E2E_D88DIFF_DIFF_E2E_SUPPORT_H_
#define TESTS_E2E_D88DIFF_DIFF_E2E_SUPPORT_H_

// Shared pieces of the end-to-end tests of the built d88diff.

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace d88test {

// Writes the images into `dir` as one.d88 and two.d88 and runs d88diff on
// them there, the options first.
inline RunResult RunDiff(const TempDir& dir, const Bytes& one, const Bytes& two,
                         std::vector<std::string> options = {}) {
  WriteFile(dir.File("one.d88"), one);
  WriteFile(dir.File("two.d88"), two);
  options.push_back("one.d88");
  options.push_back("two.d88");
  return RunProgram(D88DIFF_PATH, options, {dir.path()});
}

// The sample image: a Disk A, then a Disk B.
inline const Bytes& DiffSample() {
  static const Bytes kImage = BuildImage({MakeDiskA(1), MakeDiskB(2)});
  return kImage;
}

// The first lines of every comparison of one.d88 and two.d88.
inline std::string DiffStart(int disksOne, int disksTwo) {
  const auto disks = [](int n) { return std::to_string(n) + (n == 1 ? " disk" : " disks"); };
  return "image 1:    \"one.d88\", " + disks(disksOne) + "\nimage 2:    \"two.d88\", " +
         disks(disksTwo) + "\n";
}

// d88diff's whole text for the sample image against a byte-identical copy:
// nothing is walked.
inline const std::string kSampleSameText =
    DiffStart(2, 2) +
    "\n"
    "disk 0: same\n"
    "  sectors:    not counted: the disks are the same bytes in both images\n"
    "\n"
    "disk 1: same\n"
    "  sectors:    not counted: the disks are the same bytes in both images\n"
    "\n"
    "summary:    2 disk pairs, 0 differing; sectors 0 compared, 0 differing, 0 in one "
    "image only (2 disk pairs the same bytes, not counted)\n"
    "the images are the same\n";

// d88diff's whole text for the sample image against an image that holds the
// same records in other bytes.
inline const std::string kSampleSameRecordsText =
    DiffStart(2, 2) +
    "\n"
    "disk 0: same\n"
    "  files, as d88cut would cut them:\n"
    "    PROG1    same\n"
    "    PROG2    same\n"
    "    NORMAL   same\n"
    "    SASURAI  same\n"
    "    POCO     same\n"
    "  sectors:    1280 compared, 0 differing, 0 in one image only\n"
    "\n"
    "disk 1: same\n"
    "  sectors:    1280 compared, 0 differing, 0 in one image only\n"
    "\n"
    "stored differently: the same records at other places in the file\n"
    "\n"
    "summary:    2 disk pairs, 0 differing; sectors 2560 compared, 0 differing, 0 in one "
    "image only\n"
    "the images are the same\n";

}  // namespace d88test

#endif  // TESTS_E2E_D88DIFF_DIFF_E2E_SUPPORT_H_
